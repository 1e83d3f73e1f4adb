#include "generator/StageGenerator.h"

#include <algorithm>
#include <cstdio>

#include "generator/MakeAutoConst.h"

namespace tangrelle {

namespace {

// The value with at least two digits, as the pattern "00" writes it (-3 gives -03).
std::string twoDigits(int v) {
    char buf[16];
    if (v < 0)
        std::snprintf(buf, sizeof buf, "-%02d", -v);
    else
        std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

}  // namespace

StageGenerator::StageGenerator(MakeAutoSettings settings) : settings_(settings) {
    const int w = settings_.width;
    cellCount_ = w * w;
    for (int n = 0; n < MakeAutoConst::GENERATOR_PANEL_COUNT; ++n) {
        GenPanel& g = genPanels_[static_cast<std::size_t>(n)];
        g.panel = MakeAutoConst::henkanPanelA(n);
        std::vector<Vec2> route = MakeAutoConst::retPanelKeiro(n);
        route.push_back({0.0f, 0.0f});
        g.count = static_cast<int>(route.size());
        for (int i = 0; i < g.count; ++i) {
            const int dx = static_cast<int>(route[static_cast<std::size_t>(i)].x);
            const int dy = static_cast<int>(route[static_cast<std::size_t>(i)].y);
            g.cells[static_cast<std::size_t>(i)] = {dx, dy, dx - w * dy};
        }
    }
    const char* kinds[4] = {"1", "2", "3", "4"};
    for (int k = 0; k < 4; ++k) targetLists_[static_cast<std::size_t>(k)] = MakeAutoConst::retTargetPanelList(kinds[k]);
}

std::string StageGenerator::checkSettings(const MakeAutoSettings& s) {
    if (s.width < 3 || s.width > 8)
        return "width " + std::to_string(s.width) + " is outside 3..8";
    if (s.oneCount < 0) return "oneCount " + std::to_string(s.oneCount) + " is negative";
    if (s.aroundCount < 0) return "aroundCount " + std::to_string(s.aroundCount) + " is negative";
    if (s.blankCount < 0) return "blankCount " + std::to_string(s.blankCount) + " is negative";
    const int inner = (s.width - 2) * (s.width - 2);
    if (s.blankCount > inner)
        return "blankCount " + std::to_string(s.blankCount) + " exceeds the " +
               std::to_string(inner) + " inner cells of a " + std::to_string(s.width) + "x" +
               std::to_string(s.width) + " board";
    return {};
}

MakeAutoResult StageGenerator::start(Random& random, Log* log) {
    clearStop();
    return run(random, log);
}

MakeAutoResult StageGenerator::run(Random& random, Log* log) {
    MakeAutoResult out;
    out.error = checkSettings(settings_);
    if (!out.error.empty()) {
        if (log) log->write("refused: " + out.error);
        return out;
    }
    random_ = &random;
    log_ = log;
    const int w = settings_.width;

    goalUsePanelList = UseList{};
    loopCount = 0;
    oneCountRan = random.range(settings_.oneCount + 1);

    Board board{};
    int firstCell = 0;
    if (!drawBoard(board, firstCell, random, log, out)) {
        out.stopped = stopRequested();
        random_ = nullptr;
        log_ = nullptr;
        return out;
    }

    if (log) log->write(formatBoard(toVector(board), w, false));

    isGoal = false;
    makeRoot(board, 0, goalUsePanelList, 1);
    if (log) log->write("END");

    out.loopCount = loopCount;
    out.stopped = stopRequested() && !isGoal;
    if (isGoal) {
        out.isGoal = true;
        out.goalIndexArray = toVector(goalIndexArray);
        out.goalUsePanelList.assign(goalUsePanelList.panels.begin(),
                                    goalUsePanelList.panels.begin() + goalUsePanelList.count);
        if (log) {
            log->write(formatBoard(out.goalIndexArray, w, true));
            std::string use = "USE ";
            for (int p : out.goalUsePanelList) use += std::to_string(p) + " ";
            log->write(use);
        }
        out.addStr = formatOutput(w, out.goalUsePanelList, out.goalIndexArray);
        if (log) log->write(out.addStr);
    }
    random_ = nullptr;
    log_ = nullptr;
    return out;
}

bool StageGenerator::drawBoard(Board& board, int& firstCell, Random& random, Log* log,
                               MakeAutoResult& out) {
    const int w = settings_.width;
    const int cells = cellCount_;
    for (int draw = 0; draw < MAX_BOARD_DRAWS; ++draw) {
        if (stopRequested()) return false;
        goalUsePanelList = UseList{};
        board.fill(FREE);

        if (settings_.aroundCount != 0) {
            if (log) log->write("IN");
            std::vector<int> edge;
            for (int r = 0; r < w; ++r) {
                for (int c = 0; c < w; ++c) {
                    const int i = r * w + c;
                    if (r == 0 || r == w - 1) {
                        edge.push_back(i);
                        if (log) log->write("A" + std::to_string(i));
                    } else if (c == 0 || c == w - 1) {
                        edge.push_back(i);
                        if (log) log->write("B" + std::to_string(i));
                    }
                }
            }
            std::string marks;
            for (int pick = 0; pick < settings_.aroundCount;) {
                const int e = edge[static_cast<std::size_t>(random.range(static_cast<int>(edge.size())))];
                const int r = e / w, c = e % w;
                int target = -1;
                if (board[static_cast<std::size_t>(e)] != OBSTACLE) {
                    target = e;
                } else {
                    const bool corner = (r == 0 || r == w - 1) && (c == 0 || c == w - 1);
                    if (corner) continue;  // does not count; pick again
                    int step = 0;
                    if (r == 0) step = w;
                    else if (r == w - 1) step = -w;
                    else if (c == 0) step = 1;
                    else step = -1;
                    // Walk inward across the board; a walk that reaches the far edge with
                    // every cell already an obstacle ends there without a mark.
                    int t = e;
                    for (int k = 1; k < w; ++k) {
                        t += step;
                        if (board[static_cast<std::size_t>(t)] != OBSTACLE) {
                            target = t;
                            break;
                        }
                    }
                }
                ++pick;
                if (target >= 0) {
                    board[static_cast<std::size_t>(target)] = OBSTACLE;
                    marks += std::to_string(target) + " ";
                }
            }
            if (log) log->write(marks);
        }

        if (settings_.blankCount > 0) {
            int freeInner = 0;
            for (int r = 1; r < w - 1; ++r)
                for (int c = 1; c < w - 1; ++c)
                    if (board[static_cast<std::size_t>(r * w + c)] == FREE) ++freeInner;
            if (settings_.blankCount > freeInner) {
                out.error = "blankCount " + std::to_string(settings_.blankCount) +
                            " exceeds the " + std::to_string(freeInner) +
                            " free inner cells left by the edge obstacles";
                if (log) log->write("refused: " + out.error);
                return false;
            }
            for (int k = 0; k < settings_.blankCount; ++k) {
                for (;;) {
                    const int i = random.range(cells);
                    const int r = i / w, c = i % w;
                    if (r == 0 || r == w - 1 || c == 0 || c == w - 1) continue;
                    if (board[static_cast<std::size_t>(i)] != FREE) continue;
                    board[static_cast<std::size_t>(i)] = OBSTACLE;
                    break;
                }
            }
        }

        const int n = random.range(MakeAutoConst::GENERATOR_PANEL_COUNT);
        goalUsePanelList.panels[0] = static_cast<int8_t>(MakeAutoConst::henkanPanelA(n));
        goalUsePanelList.count = 1;
        const int a = random.range(cells);
        std::array<int, 5> covered{};
        int coveredCount = 0;
        Board copy = board;
        if (!place(copy, n, a, 0, covered, coveredCount)) continue;
        block(copy, covered, coveredCount);
        board = copy;
        firstCell = a;
        return true;
    }
    out.error = "no first panel fitted in " + std::to_string(MAX_BOARD_DRAWS) +
                " board draws; lower aroundCount or blankCount";
    if (log) log->write("refused: " + out.error);
    return false;
}

bool StageGenerator::place(Board& board, int n, int a, int value, std::array<int, 5>& covered,
                           int& coveredCount) const {
    const int w = settings_.width;
    const GenPanel& g = genPanels_[static_cast<std::size_t>(n)];
    const int col = a % w, row = a / w;
    for (int i = 0; i < g.count; ++i) {
        const Offset& o = g.cells[static_cast<std::size_t>(i)];
        const int c = col + o.dx, r = row - o.dy;
        if (c < 0 || c >= w || r < 0 || r >= w) return false;
        if (board[static_cast<std::size_t>(a + o.delta)] != FREE) return false;
    }
    coveredCount = g.count;
    for (int i = 0; i < g.count; ++i) {
        const int t = a + g.cells[static_cast<std::size_t>(i)].delta;
        board[static_cast<std::size_t>(t)] = static_cast<int8_t>(value);
        covered[static_cast<std::size_t>(i)] = t;
    }
    return true;
}

void StageGenerator::block(Board& board, const std::array<int, 5>& covered,
                           int coveredCount) const {
    const int w = settings_.width;
    const int cells = cellCount_;
    auto mark = [&board](int i) {
        if (board[static_cast<std::size_t>(i)] == FREE) board[static_cast<std::size_t>(i)] = BLOCKED;
    };
    for (int k = 0; k < coveredCount; ++k) {
        const int e = covered[static_cast<std::size_t>(k)];
        if (e - w >= 0) mark(e - w);
        if (e + w < cells) mark(e + w);
        if (e % w != 0) mark(e - 1);
        if (e % w != w - 1) mark(e + 1);
    }
}

void StageGenerator::makeRoot(const Board& array, int oneUse, const UseList& useList, int loopNo) {
    if (stopRequested() || isGoal) return;
    const int w = settings_.width;
    const int cells = cellCount_;

    int candCell[64];
    int candKind[64];
    int candCount = 0;
    bool anyFree = false;
    for (int i = 0; i < cells; ++i) {
        if (array[static_cast<std::size_t>(i)] != FREE) continue;
        anyFree = true;
        const int r = i / w, c = i % w;
        const bool up = r > 0, down = r < w - 1, left = c > 0, right = c < w - 1;
        int kind = 0;
        if (up && left && array[static_cast<std::size_t>(i - w - 1)] >= 0) kind = 1;
        else if (up && right && array[static_cast<std::size_t>(i - w + 1)] >= 0) kind = 2;
        else if (down && left && array[static_cast<std::size_t>(i + w - 1)] >= 0) kind = 3;
        else if (down && right && array[static_cast<std::size_t>(i + w + 1)] >= 0) kind = 4;
        if (kind != 0) {
            candCell[candCount] = i;
            candKind[candCount] = kind;
            ++candCount;
        }
    }
    if (candCount == 0) {
        if (anyFree) return;  // dead end: free cells that touch no panel at a corner
        if (log_) log_->write("GOAL");
        goalIndexArray = array;
        isGoal = true;
        goalUsePanelList = useList;
        return;
    }
    if (useList.count >= MAX_PANELS) return;

    const int pick = random_->range(candCount);
    const int a = candCell[pick];
    const std::vector<int>& offered = targetLists_[static_cast<std::size_t>(candKind[pick] - 1)];
    int list[40];
    int count = static_cast<int>(offered.size());
    std::copy(offered.begin(), offered.end(), list);
    if (oneUse < oneCountRan) list[count++] = 0;
    for (int k = 0; k < 100; ++k) {
        // Move entry p to the front; a plain loop beats a library move on lists this short.
        const int p = random_->range(count);
        const int moved = list[p];
        for (int j = p; j > 0; --j) list[j] = list[j - 1];
        list[0] = moved;
    }

    for (int k = 0; k < count; ++k) {
        const int n = list[k];
        Board copy = array;
        std::array<int, 5> covered{};
        int coveredCount = 0;
        if (!place(copy, n, a, loopNo, covered, coveredCount)) continue;
        block(copy, covered, coveredCount);
        UseList next = useList;
        next.panels[static_cast<std::size_t>(next.count++)] =
            static_cast<int8_t>(genPanels_[static_cast<std::size_t>(n)].panel);
        ++loopCount;
        if (loopCount <= LOOP_LIMIT - 1) {
            makeRoot(copy, n == 0 ? oneUse + 1 : oneUse, next, loopNo + 1);
        } else if (loopCount == LOOP_LIMIT) {
            if (log_) log_->write("LOOP");
        }
    }
}

std::vector<int> StageGenerator::toVector(const Board& board) const {
    return std::vector<int>(board.begin(), board.begin() + cellCount_);
}

std::string StageGenerator::formatBoard(const std::vector<int>& board, int width, bool finished) {
    std::string s;
    for (std::size_t i = 0; i < board.size(); ++i) {
        const int v = board[i];
        if (!finished && v == FREE) s += "-- ";
        else if (finished && v == OBSTACLE) s += "-- ";
        else if (v == BLOCKED) s += "99 ";
        else s += twoDigits(v) + " ";
        if (width > 0 && (i + 1) % static_cast<std::size_t>(width) == 0) s += "\n";
    }
    return s;
}

std::string StageGenerator::formatOutput(int width, const std::vector<int>& usePanels,
                                         const std::vector<int>& board) {
    std::string s = std::to_string(width) + ":";
    for (std::size_t i = 0; i < usePanels.size(); ++i) {
        if (i) s += ",";
        s += std::to_string(usePanels[i]);
    }
    s += ":";
    for (std::size_t i = 0; i < board.size(); ++i) {
        if (i) s += ",";
        const int v = board[i];
        if (v == BLOCKED) s += "99";
        else if (v == OBSTACLE) s += "98";
        else s += std::to_string(v);
    }
    return s;
}

}  // namespace tangrelle
