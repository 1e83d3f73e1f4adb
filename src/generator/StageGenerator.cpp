/*
 * Grows a stage at random: obstacles and a first panel are drawn onto an empty board, then panels
 * are added one by one, each over a free cell that meets a placed panel at a corner, until no free
 * cell is left. The constructor turns the panel shapes into 64-bit cell masks, so the recursive
 * search can test and update a board with a few bit operations. Free and panel masks are passed
 * down by value, while path_, placed_, loopCount and isGoal are shared by all levels, so a
 * generator can do only one run at a time.
 */
#include "generator/StageGenerator.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <type_traits>

#include "generator/FrontMoves.h"
#include "generator/MakeAutoConst.h"
#include "generator/StepBits.h"
#include "platform/SeededBlockStream.h"
#include "platform/SeededRandom.h"
#include "rules/StageInfo.h"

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

// Makes `times` draws of range(n) whose values are not needed.
void skipDraws(Random& random, int n, int times) {
    // The draws cannot be left out: each moves the random state on, and later picks depend on that
    // state.
    for (int k = 0; k < times; ++k) random.range(n);
}
// The same for a SeededRandom or a SeededBlockStream, with the draws inlined.
template <class Seeded>
void skipDraws(Seeded& random, int n, int times) {
    // A SeededRandom argument selects this template, since an exact match beats the conversion to
    // Random&; a plain Random& selects the function above.
    random.skipRange(n, times);
}

// Makes `times` draws of range(n) into out.
void drawMany(Random& random, int n, int* out, int times) {
    for (int k = 0; k < times; ++k) out[k] = random.range(n);
}
template <class Seeded>
void drawMany(Seeded& random, int n, int* out, int times) {
    // The contact lists hold 35 panels, 36 with the single cell.
    if (n == 35) random.template fillRangeOf<35>(out, times);
    else if (n == 36) random.template fillRangeOf<36>(out, times);
    else random.fillRange(n, out, times);
}

// Makes `times` draws of range(n) and moves the followed entries as each pick says.
void followDraws(Random& random, int n, FrontMoves::Follower& follower, int times) {
    for (int k = 0; k < times; ++k) follower.step(random.range(n));
}
template <class Seeded>
void followDraws(Seeded& random, int n, FrontMoves::Follower& follower, int times) {
    auto step = [&follower](int pick) { follower.step(pick); };
    if (n == 35) random.template forEachRangeOf<35>(times, step);
    else if (n == 36) random.template forEachRangeOf<36>(times, step);
    else for (int k = 0; k < times; ++k) follower.step(random.range(n));
}

// Where `entries` end after `times` draws of range(n), n 35 or 36: Follower's steps, or one
// byte permute a step where the processor has it (built for AVX-512 VBMI; the caller asks).
std::array<int8_t, FrontMoves::FOLLOWED> followEntries(Random& random, int n,
                                                       const std::array<int8_t, FrontMoves::FOLLOWED>& entries,
                                                       int times, bool) {
    // The last parameter goes unused here, because the permute path reads its draws from a
    // SeededBlockStream.
    FrontMoves::Follower follower(entries);
    followDraws(random, n, follower, times);
    return follower.positions();
}
#if defined(__x86_64__) && defined(TANGRELLE_TABLE_FOLLOWER)
// The target attribute compiles this for AVX-512 whatever the build flags are, so it may be called
// only on a processor that has those instructions; followEntries tests `permutes` first.
template <int N>
__attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi"))) std::array<int8_t, FrontMoves::FOLLOWED>
followByPermutes(SeededBlockStream& random, const std::array<int8_t, FrontMoves::FOLLOWED>& entries, int times) {
    using Follower = FrontMoves::TableFollower;
    Follower::Row x;
    Follower::start(x, entries);
    // When the stream can hand out all the words at once, draw k is the word at k * LANES, reduced
    // with % N. On null the draws are made one at a time instead.
    if (const uint64_t* lane = random.takeLaneWords(times)) {
        for (int k = 0; k < times; ++k)
            Follower::step(x, static_cast<int>(lane[static_cast<std::size_t>(k) * SeededBlockStream::LANES] % N));
    } else {
        for (int k = 0; k < times; ++k) Follower::step(x, random.range(N));
    }
    return Follower::positions(x);
}
#endif
template <class Seeded>
std::array<int8_t, FrontMoves::FOLLOWED> followEntries(Seeded& random, int n,
                                                       const std::array<int8_t, FrontMoves::FOLLOWED>& entries,
                                                       int times, bool permutes) {
#if defined(__x86_64__) && defined(TANGRELLE_TABLE_FOLLOWER)
    // Must be `if constexpr`: followByPermutes takes a SeededBlockStream, so the calls would not
    // compile for another Seeded type.
    if constexpr (std::is_same_v<Seeded, SeededBlockStream>) {
        if (permutes && n == 35) return followByPermutes<35>(random, entries, times);
        if (permutes && n == 36) return followByPermutes<36>(random, entries, times);
    }
#else
    (void)permutes;
#endif
    FrontMoves::Follower follower(entries);
    followDraws(random, n, follower, times);
    return follower.positions();
}

}  // namespace

// The tables build on one another, so their order matters: shapes, panel lists and column masks
// come first, then the masks by panel and cell, then the same masks in list order, and last the
// blocked cells and runs.
StageGenerator::StageGenerator(MakeAutoSettings settings) : settings_(settings) {
    static_assert(PANELS == MakeAutoConst::GENERATOR_PANEL_COUNT);
    const int w = settings_.width;
    cellCount_ = w * w;
    instructions_ = StepBits::available();
    for (int n = 0; n < MakeAutoConst::GENERATOR_PANEL_COUNT; ++n) {
        GenPanel& g = genPanels_[static_cast<std::size_t>(n)];
        g.panel = MakeAutoConst::henkanPanelA(n);
        std::vector<Vec2> route = MakeAutoConst::retPanelKeiro(n);
        // Offset (0, 0) is the entry cell; with it in the shape, the masks and put also cover the
        // cell the panel is placed on.
        route.push_back({0.0f, 0.0f});
        g.count = static_cast<int>(route.size());
        for (int i = 0; i < g.count; ++i) {
            const int dx = static_cast<int>(route[static_cast<std::size_t>(i)].x);
            const int dy = static_cast<int>(route[static_cast<std::size_t>(i)].y);
            // dy counts upward while cell numbers grow downward, hence the minus. On a width of 6,
            // offset (1, 1) gives 1 - 6 = -5, so cell 14 leads to cell 9.
            g.cells[static_cast<std::size_t>(i)] = {dx, dy, dx - w * dy};
        }
    }
    const char* kinds[4] = {"1", "2", "3", "4"};
    for (int k = 0; k < 4; ++k) {
        PanelList& list = targetLists_[static_cast<std::size_t>(k)];
        for (int n : MakeAutoConst::retTargetPanelList(kinds[k]))
            list.panels[static_cast<std::size_t>(list.count++)] = static_cast<int8_t>(n);
    }
    for (int i = 0; i < cellCount_; ++i) {
        colOf_[static_cast<std::size_t>(i)] = static_cast<int8_t>(i % w);
        // These masks keep sideways shifts from running over a row end. On a width of 6, cells 5
        // and 6 are adjacent bits but lie on different rows.
        if (i % w != 0) notFirstCol_ |= uint64_t{1} << i;
        if (i % w != w - 1) notLastCol_ |= uint64_t{1} << i;
    }
    // The entry for cell a and panel n is at a * PANELS + n; 0 means that the panel would leave
    // the board there.
    panelMasks_.assign(static_cast<std::size_t>(64 * PANELS), 0);
    for (int n = 0; n < MakeAutoConst::GENERATOR_PANEL_COUNT; ++n) {
        const GenPanel& g = genPanels_[static_cast<std::size_t>(n)];
        for (int a = 0; a < cellCount_; ++a) {
            const int col = a % w, row = a / w;
            uint64_t mask = 0;
            // The loop ends once the mask falls to 0, or a later cell that is on the board would
            // set bits again and hide the one that was off it. The mask also starts at 0, so i ==
            // 0 is let through.
            for (int i = 0; i < g.count && (i == 0 || mask != 0); ++i) {
                const Offset& o = g.cells[static_cast<std::size_t>(i)];
                const int c = col + o.dx, r = row - o.dy;
                mask = c < 0 || c >= w || r < 0 || r >= w ? 0 : mask | uint64_t{1} << (a + o.delta);
            }
            panelMasks_[static_cast<std::size_t>(a * PANELS + n)] = mask;
        }
    }
    // Rows are laid out by kind, then cell, then list entry. Slots without a panel that stays on
    // the board hold NEVER, because a mask of 0 needs no cell and would pass as fitting
    // everywhere.
    listMasks_.assign(static_cast<std::size_t>(4 * 64 * LIST_STRIDE), StepBits::NEVER);
    for (int k = 0; k < 4; ++k) {
        const PanelList& list = targetLists_[static_cast<std::size_t>(k)];
        for (int a = 0; a < cellCount_; ++a) {
            const std::size_t at = static_cast<std::size_t>((k * 64 + a) * LIST_STRIDE);
            // Runs one past the list on purpose: the extra entry is generator panel 0, the single
            // cell.
            for (int j = 0; j <= list.count; ++j) {
                const int n = j < list.count ? list.panels[static_cast<std::size_t>(j)] : 0;
                const uint64_t need = panelMasks_[static_cast<std::size_t>(a * PANELS + n)];
                listMasks_[at + static_cast<std::size_t>(j)] = need != 0 ? need : StepBits::NEVER;
            }
        }
    }
    listBlocked_.assign(listMasks_.size(), 0);
    for (std::size_t i = 0; i < listMasks_.size(); ++i) {
        const uint64_t need = listMasks_[i];
        if (need == StepBits::NEVER) continue;
        // The panel's cells plus their four side neighbours. The column masks stop cell 6 on a
        // width of 6 from blocking cell 5. Vertical shifts need no such mask: bits beyond the
        // board do no harm, as the result is only used to clear bits of `free`.
        listBlocked_[i] = need | (need >> w) | (need << w) | ((need & notFirstCol_) >> 1) |
                          ((need & notLastCol_) << 1);
    }
    // A run is a stretch of neighbouring list entries that cover the same side neighbours of the
    // entry cell. If one of those neighbours is taken, the search skips the whole stretch with one
    // test.
    listRuns_.assign(static_cast<std::size_t>(4 * 64), Runs{});
    for (int k = 0; k < 4; ++k) {
        const PanelList& list = targetLists_[static_cast<std::size_t>(k)];
        for (int a = 0; a < cellCount_; ++a) {
            Runs& runs = listRuns_[static_cast<std::size_t>(k * 64 + a)];
            const int col = a % w, row = a / w;
            for (int j = 0; j <= list.count;) {
                const int exits = exitsOf(j < list.count ? list.panels[static_cast<std::size_t>(j)] : 0);
                // Stops short of list.count, so the single cell always gets a run of its own and
                // can be left out separately.
                int end = j + 1;
                while (end < list.count && exitsOf(list.panels[static_cast<std::size_t>(end)]) == exits) ++end;
                uint64_t next = 0;
                bool onBoard = true;
                const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
                for (int d = 0; d < 4; ++d) {
                    if (!((exits >> d) & 1)) continue;
                    const int c = col + dx[d], r = row - dy[d];
                    if (c < 0 || c >= w || r < 0 || r >= w) onBoard = false;
                    else next |= uint64_t{1} << (r * w + c);
                }
                // When a shared neighbour lies off the board, no panel of the run can fit on this
                // cell, so the run is not stored.
                if (onBoard) {
                    Run& run = runs.runs[static_cast<std::size_t>(runs.count++)];
                    run.begin = static_cast<int8_t>(j);
                    run.end = static_cast<int8_t>(end);
                    run.next = next;
                }
                j = end;
            }
        }
    }
}

// Which of its entry cell's four neighbours generator panel n covers: bit 0 right, 1 left,
// 2 up, 3 down.
int StageGenerator::exitsOf(int n) const {
    // A panel with cells (0, 0), (1, 0) and (0, 1) gives 1 | 4 = 5. The entry cell itself and
    // cells further away set no bit.
    int exits = 0;
    const GenPanel& g = genPanels_[static_cast<std::size_t>(n)];
    for (int i = 0; i < g.count; ++i) {
        const Offset& o = g.cells[static_cast<std::size_t>(i)];
        if (o.dx == 1 && o.dy == 0) exits |= 1;
        if (o.dx == -1 && o.dy == 0) exits |= 2;
        if (o.dx == 0 && o.dy == 1) exits |= 4;
        if (o.dx == 0 && o.dy == -1) exits |= 8;
    }
    return exits;
}

// Returns the message for the first rule broken, or an empty string if the settings can be used.
// Width comes first because the later limits are worked out from it.
std::string StageGenerator::checkSettings(const MakeAutoSettings& s) {
    if (s.width < StageInfo::MIN_WIDTH || s.width > StageInfo::MAX_WIDTH)
        return "width " + std::to_string(s.width) + " is outside " + std::to_string(StageInfo::MIN_WIDTH) +
               ".." + std::to_string(StageInfo::MAX_WIDTH);
    if (s.oneCount < 0) return "oneCount " + std::to_string(s.oneCount) + " is negative";
    // The search adds at most MAX_PANELS - 1 panels after the first one.
    if (s.oneCount > MAX_PANELS - 1)
        return "oneCount " + std::to_string(s.oneCount) + " is more than the " +
               std::to_string(MAX_PANELS - 1) + " panels the search can add";
    if (s.aroundCount < 0) return "aroundCount " + std::to_string(s.aroundCount) + " is negative";
    if (s.blankCount < 0) return "blankCount " + std::to_string(s.blankCount) + " is negative";
    // The cells not on the edge: a 6x6 board has 4 * 4 = 16.
    const int inner = (s.width - 2) * (s.width - 2);
    if (s.blankCount > inner)
        return "blankCount " + std::to_string(s.blankCount) + " exceeds the " +
               std::to_string(inner) + " inner cells of a " + std::to_string(s.width) + "x" +
               std::to_string(s.width) + " board";
    // Each obstacle draw marks at most one cell; two cells must stay for the smallest stage.
    // More draws than that only fill the board, and a run on a full board redraws it for
    // MAX_BOARD_DRAWS times.
    const int room = s.width * s.width - StageInfo::MIN_PIECES;
    if (s.aroundCount + s.blankCount > room)
        return "aroundCount " + std::to_string(s.aroundCount) + " and blankCount " +
               std::to_string(s.blankCount) + " exceed the " + std::to_string(room) +
               " obstacle cells a " + std::to_string(s.width) + "x" + std::to_string(s.width) +
               " board can hold (two cells stay for pieces)";
    return {};
}

// Drops any stop requested before the call, whereas run called directly still obeys it.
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
    // Kept only for the length of the run; the exits below reset it to null so that no pointer to
    // the caller's log stays behind.
    log_ = log;
    const int w = settings_.width;

    goalUsePanelList = UseList{};
    loopCount = 0;
    // The cap on single cells for this run, from 0 to oneCount inclusive. Drawn before the board,
    // so moving this line would change the stage a given seed produces.
    oneCountRan = random.range(settings_.oneCount + 1);

    Board board{};
    int firstCell = 0;
    if (!drawBoard(board, firstCell, random, log, out)) {
        out.stopped = stopRequested();
        log_ = nullptr;
        return out;
    }

    if (log) log->write(formatBoard(toVector(board), w, false));

    isGoal = false;
    // The search makes nearly all of the draws: a SeededRandom's reach it without a virtual
    // call, made ahead in blocks where the processor has the vector instructions for that
    // (same draws, same state after them; without them the blocks cost more than they save).
    searchBoard_ = board;
    // Slot 0 already holds the first panel. The search writes from slot 1 on, and a panel's slot
    // is also its piece number on the finished board.
    path_ = goalUsePanelList;
    obstacles_ = 0;
    for (int i = 0; i < cellCount_; ++i)
        if (board[static_cast<std::size_t>(i)] == OBSTACLE) obstacles_ |= uint64_t{1} << i;
    const uint64_t free = freeCells(board), panels = panelCells(board);
    // Null for any other Random, which then takes the virtual calls in the last branch.
    auto* seeded = dynamic_cast<SeededRandom*>(&random);
    if (seeded && !SeededBlockStream::vectorized()) {
        makeRoot(*seeded, free, panels, 0, 1);
    } else if (seeded) {
        // The stream object is kept between runs and only restarted from the caller's current
        // state, which saves an allocation per run.
        if (stream_) stream_->restart(seeded->state());
        else stream_ = std::make_unique<SeededBlockStream>(seeded->state());
        makeRoot(*stream_, free, panels, 0, 1);
        *seeded = SeededRandom(stream_->state());
    } else {
        makeRoot(random, free, panels, 0, 1);
    }
    if (log) log->write("END");

    out.loopCount = loopCount;
    // A stop that arrives after the goal was found does not spoil the result.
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
                    // Corners fall under the row test, so each edge cell is listed once, in cell
                    // order: 4 * (w - 1) cells, or 20 for a width of 6.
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
            // The loop header has no increment because a pick of a corner that is already an
            // obstacle is drawn again without being counted.
            for (int pick = 0; pick < settings_.aroundCount;) {
                const int e = edge[static_cast<std::size_t>(random.range(static_cast<int>(edge.size())))];
                const int r = e / w, c = e % w;
                int target = -1;
                if (board[static_cast<std::size_t>(e)] != OBSTACLE) {
                    target = e;
                } else {
                    const bool corner = (r == 0 || r == w - 1) && (c == 0 || c == w - 1);
                    if (corner) continue;  // does not count; pick again
                    // Corners are gone by now, so exactly one of the four cases holds and the step
                    // leads away from the cell's own edge.
                    int step = 0;
                    if (r == 0) step = w;
                    else if (r == w - 1) step = -w;
                    else if (c == 0) step = 1;
                    else step = -1;
                    // Walk inward across the board; a walk that reaches the far edge with
                    // every cell already an obstacle ends there without a mark.
                    int t = e;
                    // w - 1 steps end on the opposite edge. On a width of 6, a pick of marked cell
                    // 3 tries 9, 15, 21, 27 and 33 and takes the first that is not an obstacle.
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
            // The walk above can mark inner cells too, so checkSettings alone cannot promise
            // enough room. Without this count, the loop below would never end once the inner cells
            // ran out.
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
                // Edge cells and taken cells are drawn again, so each pass marks exactly one new
                // inner cell.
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
        // Redraws the obstacles as well, not just the panel and its cell.
        if (!fits(freeCells(board), n, a)) continue;
        std::array<int, 5> covered{};
        // The first panel is piece 0, so its cells get the value 0.
        const int coveredCount = put(board, n, a, 0, covered);
        block(board, covered, coveredCount);
        firstCell = a;
        return true;
    }
    out.error = "no first panel fitted in " + std::to_string(MAX_BOARD_DRAWS) +
                " board draws; lower aroundCount or blankCount";
    if (log) log->write("refused: " + out.error);
    return false;
}

// Bit i stands for cell i, as in every mask of the search. Blocked cells, obstacles and panel
// cells all give 0.
uint64_t StageGenerator::freeCells(const Board& board) const {
    uint64_t bits = 0;
    for (int i = 0; i < cellCount_; ++i)
        bits |= static_cast<uint64_t>(board[static_cast<std::size_t>(i)] == FREE) << i;
    return bits;
}

// Piece numbers start at 0, so this relies on the markers for free, blocked and obstacle cells
// being negative.
uint64_t StageGenerator::panelCells(const Board& board) const {
    uint64_t bits = 0;
    for (int i = 0; i < cellCount_; ++i)
        bits |= static_cast<uint64_t>(board[static_cast<std::size_t>(i)] >= 0) << i;
    return bits;
}

// Writes without any bounds or overlap test, so the caller must have checked that the panel fits.
// Returns how many entries of `covered` were filled.
int StageGenerator::put(Board& board, int n, int a, int value, std::array<int, 5>& covered) const {
    const GenPanel& g = genPanels_[static_cast<std::size_t>(n)];
    for (int i = 0; i < g.count; ++i) {
        const int t = a + g.cells[static_cast<std::size_t>(i)].delta;
        board[static_cast<std::size_t>(t)] = static_cast<int8_t>(value);
        covered[static_cast<std::size_t>(i)] = t;
    }
    return g.count;
}

// Only FREE cells change, so obstacles and panel cells next to the new panel keep their values.
// The index tests guard the top and bottom rows, the column tests the row ends.
void StageGenerator::block(Board& board, const std::array<int, 5>& covered,
                           int coveredCount) const {
    const int w = settings_.width;
    const int cells = cellCount_;
    auto mark = [&board](int i) {
        if (board[static_cast<std::size_t>(i)] == FREE) board[static_cast<std::size_t>(i)] = BLOCKED;
    };
    for (int k = 0; k < coveredCount; ++k) {
        const int e = covered[static_cast<std::size_t>(k)];
        const int col = colOf_[static_cast<std::size_t>(e)];
        if (e - w >= 0) mark(e - w);
        if (e + w < cells) mark(e + w);
        if (col != 0) mark(e - 1);
        if (col != w - 1) mark(e + 1);
    }
}

// Places one more panel and calls itself for the next. loopNo is the number of panels already on
// the board and so also the number of the piece placed here; oneUse counts the single cells added
// by the search, not the first panel.
template <class R>
void StageGenerator::makeRoot(R& random, uint64_t free, uint64_t panels, int oneUse,
                              int loopNo) {
    // After a goal, the loops of the levels above still run on, but each call they make returns
    // here before drawing anything.
    if (stopRequested() || isGoal) return;
    const int w = settings_.width;

    // Free cells that meet a panel at a corner, by the first corner that does: up-left (kind
    // 1), up-right (2), down-left (3), down-right (4).
    const uint64_t kind1 = free & (panels << (w + 1)) & notFirstCol_;
    const uint64_t kind2 = free & (panels << (w - 1)) & notLastCol_ & ~kind1;
    const uint64_t kind3 = free & (panels >> (w - 1)) & notFirstCol_ & ~(kind1 | kind2);
    const uint64_t kind4 = free & (panels >> (w + 1)) & notLastCol_ & ~(kind1 | kind2 | kind3);
    uint64_t candidates = kind1 | kind2 | kind3 | kind4;
    if (candidates == 0) {
        if (free != 0) return;  // dead end: free cells that touch no panel at a corner
        if (log_) log_->write("GOAL");
        goalIndexArray.fill(FREE);
        // Only the first panel's cells take their final value from searchBoard_, which was saved
        // before the search. The cells of later panels get a passing value here and their piece
        // number in the next loop.
        for (int i = 0; i < cellCount_; ++i) {
            const uint64_t bit = uint64_t{1} << i;
            goalIndexArray[static_cast<std::size_t>(i)] = (panels & bit)      ? searchBoard_[static_cast<std::size_t>(i)]
                                                          : (obstacles_ & bit) ? OBSTACLE
                                                                               : BLOCKED;
        }
        // Starts at 1 because the first panel has no entry in placed_. Clearing the lowest bit
        // each time visits every cell of piece k once.
        for (int k = 1; k < loopNo; ++k)
            for (uint64_t bits = placed_[static_cast<std::size_t>(k)]; bits != 0; bits &= bits - 1)
                goalIndexArray[static_cast<std::size_t>(std::countr_zero(bits))] = static_cast<int8_t>(k);
        isGoal = true;
        // Copied now because the levels above may still overwrite slots of path_. Its own count
        // stayed at 1 during the search, so the real number of panels is set on the next line.
        goalUsePanelList = path_;
        goalUsePanelList.count = loopNo;
        return;
    }
    // Slot loopNo is about to be written and must exist. The goal test comes first, so a board
    // completed by exactly MAX_PANELS panels still counts.
    if (loopNo >= MAX_PANELS) return;

    // The candidates in cell order; take the pick-th.
    const int a = instructions_.bits
                      ? StepBits::nthByInstruction(candidates, random.range(StepBits::countByInstruction(candidates)))
                      : StepBits::nth(candidates, random.range(StepBits::count(candidates)));
    // The kinds are disjoint: cell a's kind is one more than the later kinds that hold it.
    const int kind = 1 + static_cast<int>(((kind2 | kind3 | kind4) >> a) & 1) +
                     static_cast<int>(((kind3 | kind4) >> a) & 1) + static_cast<int>((kind4 >> a) & 1);
    // Entry `count` of every list is 0 (the single cell), offered while fewer than oneCountRan
    // single cells are placed.
    const PanelList& list = targetLists_[static_cast<std::size_t>(kind - 1)];
    // `count` is also the range of the reordering draws, so allowing the single cell changes the
    // draws as well as the choices.
    const int count = list.count + (oneUse < oneCountRan ? 1 : 0);
    uint64_t fitting = 0;  // bit j: entry j of the list fits on cell a
    const uint64_t* masks = &listMasks_[static_cast<std::size_t>(((kind - 1) * 64 + a) * LIST_STRIDE)];
    if (instructions_.vectors) {
        // The vector test covers the row beyond `count`, so the mask cuts off the single cell when
        // it is not allowed, along with the unused slots.
        fitting = StepBits::fittingByVector(masks, free) & ((uint64_t{1} << count) - 1);
    } else {
        const Runs& runs = listRuns_[static_cast<std::size_t>((kind - 1) * 64 + a)];
        for (int r = 0; r < runs.count; ++r) {
            const Run& run = runs.runs[static_cast<std::size_t>(r)];
            if ((run.next & ~free) != 0) continue;  // a cell the whole run needs is taken
            // Cuts off the single cell's run when it is not allowed: with 35 panels that run is 35
            // to 36, and a count of 35 leaves it empty.
            const int end = std::min<int>(run.end, count);
            for (int j = run.begin; j < end; ++j)
                fitting |= static_cast<uint64_t>(fitsIn(masks[j], free)) << j;
        }
    }

    // Entry j of the list: its cells are masks[j], and with the cells next to them blocked[j].
    const uint64_t* blocked = &listBlocked_[static_cast<std::size_t>(((kind - 1) * 64 + a) * LIST_STRIDE)];
    // Needs no undo: the masks go down as changed copies, and the next entry overwrites the same
    // slots of placed_ and path_.
    auto tryEntry = [&](int j) {
        const uint64_t need = masks[j];
        const int n = list.panels[static_cast<std::size_t>(j)];
        placed_[static_cast<std::size_t>(loopNo)] = need;
        path_.panels[static_cast<std::size_t>(loopNo)] =
            static_cast<int8_t>(genPanels_[static_cast<std::size_t>(n)].panel);
        ++loopCount;
        // From LOOP_LIMIT on, placements are counted but not followed any deeper, so the search
        // runs out by itself. The log line is written once, when the count hits the limit exactly.
        if (loopCount <= LOOP_LIMIT - 1) {
            // Side neighbours of the new panel leave `free` together with its own cells, so later
            // panels can meet it only at corners.
            makeRoot(random, free & ~blocked[j], panels | need,
                     n == 0 ? oneUse + 1 : oneUse, loopNo + 1);
        } else if (loopCount == LOOP_LIMIT) {
            if (log_) log_->write("LOOP");
        }
    };

    // 100 times: move entry range(count) to the front. Only the order of the entries that fit
    // matters, so with at most one of them the draws are just made and the list left alone.
    if ((fitting & (fitting - 1)) == 0) {
        skipDraws(random, count, 100);
        if (fitting != 0) tryEntry(std::countr_zero(fitting));
        return;
    }
    // entryAt[k]: the list entry that ends at position k; `ends` marks the entries that fit.
    std::array<int8_t, FrontMoves::CAPACITY> entryAt;
    // Bit k is set when the entry at position k fits, so the last loop can skip the others.
    uint64_t ends = 0;
    // With few fitting entries it is enough to follow those through the moves; the order of the
    // rest has no effect.
    if (StepBits::count(fitting) <= FrontMoves::FOLLOWED) {
        std::array<int8_t, FrontMoves::FOLLOWED> entries{};
        int m = 0;
        for (uint64_t bits = fitting; bits != 0; bits &= bits - 1, ++m)
            entries[static_cast<std::size_t>(m)] = static_cast<int8_t>(std::countr_zero(bits));
        const std::array<int8_t, FrontMoves::FOLLOWED> positions =
            followEntries(random, count, entries, 100, instructions_.permutes);
        // Only positions marked in `ends` are filled in. The others stay uninitialised and must
        // not be read.
        for (int i = 0; i < m; ++i) {
            const int at = positions[static_cast<std::size_t>(i)];
            entryAt[static_cast<std::size_t>(at)] = entries[static_cast<std::size_t>(i)];
            ends |= uint64_t{1} << at;
        }
    } else {
        int picks[100];
        drawMany(random, count, picks, 100);
        // Too many entries to follow, so the whole order is worked out from the stored picks and
        // then checked against `fitting`.
        entryAt = FrontMoves::trace(picks, 100);
        for (int k = 0; k < count; ++k)
            if ((fitting >> entryAt[static_cast<std::size_t>(k)]) & 1) ends |= uint64_t{1} << k;
    }
    // The lowest position goes first, which tries the fitting entries in their shuffled order.
    for (; ends != 0; ends &= ends - 1)
        tryEntry(entryAt[static_cast<std::size_t>(std::countr_zero(ends))]);
}

// Board has a fixed size, so only the cells that belong to this width are copied.
std::vector<int> StageGenerator::toVector(const Board& board) const {
    return std::vector<int>(board.begin(), board.begin() + cellCount_);
}

// Dashes stand for free cells while the board is unfinished and for obstacles once it is finished;
// the other values print as numbers.
std::string StageGenerator::formatBoard(const std::vector<int>& board, int width, bool finished) {
    std::string s;
    for (std::size_t i = 0; i < board.size(); ++i) {
        const int v = board[i];
        if (!finished && v == FREE) s += "-- ";
        else if (finished && v == OBSTACLE) s += "-- ";
        else if (v == BLOCKED) s += std::to_string(StageInfo::EMPTY) + " ";
        else s += twoDigits(v) + " ";
        // A width of 0 or less puts everything on one line.
        if (width > 0 && (i + 1) % static_cast<std::size_t>(width) == 0) s += "\n";
    }
    return s;
}

// Writes width, panels and cells, parted by colons. Width 2, panels 3 and 5 and cells 0, BLOCKED,
// OBSTACLE, 1 give "2:3,5:0,E,H,1", where E and H stand for the numbers StageInfo::EMPTY and
// StageInfo::HOLE.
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
        // The generator's own markers are swapped for those of StageInfo; piece numbers go out
        // unchanged and match the positions in the panel list.
        if (v == BLOCKED) s += std::to_string(StageInfo::EMPTY);
        else if (v == OBSTACLE) s += std::to_string(StageInfo::HOLE);
        else s += std::to_string(v);
    }
    return s;
}

}  // namespace tangrelle
