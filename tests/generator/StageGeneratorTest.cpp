#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <thread>

#include "generator/PlayReplay.h"
#include "generator/StageGenerator.h"
#include "platform/SeededRandom.h"
#include "rules/StageRules.h"
#include "support/ServiceDoubles.h"

namespace tangrelle {
namespace {

// Hands out scripted draws first, then seeded ones.
class ScriptedRandom : public Random {
public:
    explicit ScriptedRandom(std::deque<int> script) : script_(std::move(script)) {}
    int range(int n) override {
        if (script_.empty()) return fallback_.range(n);
        const int v = script_.front();
        script_.pop_front();
        EXPECT_LT(v, n) << "scripted draw out of range";
        return v;
    }
    float range(float a, float) override { return a; }
    std::size_t left() const { return script_.size(); }

private:
    std::deque<int> script_;
    SeededRandom fallback_{99};
};

// The marks line follows "IN" and the 4W - 4 edge-cell lines.
std::string marksLine(const doubles::CaptureLog& log, int width) {
    const std::size_t at = 1 + static_cast<std::size_t>(4 * width - 4);
    return log.lines.size() > at ? log.lines[at] : "<missing>";
}

// Edge cells of a 4 x 4 board in list order: 0 1 2 3 4 7 8 11 12 13 14 15.
TEST(StageGenerator, EdgeObstacleDraws) {
    struct Case {
        const char* what;
        int aroundCount;
        std::deque<int> picks;  // positions in the edge list
        std::string marks;
    };
    const Case cases[] = {
        {"a repeated edge cell thickens the band inward", 2, {1, 1}, "1 5 "},
        {"a corner already taken is drawn again without counting", 2, {0, 0, 4}, "0 4 "},
        {"from column 0 the walk goes right", 2, {4, 4}, "4 5 "},
        {"from the last row the walk goes up", 3, {10, 10, 10}, "14 10 6 "},
        {"a walk across a full line ends at the edge without a mark", 5, {1, 1, 1, 1, 1}, "1 5 9 13 "},
    };
    for (const Case& c : cases) {
        std::deque<int> script{0};  // oneCountRan
        script.insert(script.end(), c.picks.begin(), c.picks.end());
        ScriptedRandom random(script);
        doubles::CaptureLog log;
        StageGenerator generator({4, 0, c.aroundCount, 0});
        generator.start(random, &log);
        ASSERT_GE(log.lines.size(), 14u) << c.what;
        EXPECT_EQ(log.lines[0], "IN") << c.what;
        EXPECT_EQ(log.lines[1], "A0") << c.what;
        EXPECT_EQ(log.lines[5], "B4") << c.what;
        EXPECT_EQ(log.lines[6], "B7") << c.what;
        EXPECT_EQ(log.lines[12], "A15") << c.what;
        EXPECT_EQ(marksLine(log, 4), c.marks) << c.what;
    }
}

TEST(StageGenerator, NoEdgeDrawsLogNothingBeforeTheBoard) {
    SeededRandom random(5);
    doubles::CaptureLog log;
    StageGenerator generator({5, 1, 0, 0});
    generator.start(random, &log);
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines[0], "IN");
    EXPECT_EQ(std::count(log.lines[0].begin(), log.lines[0].end(), '\n'), 5);  // the board log
    EXPECT_EQ(log.lines[0].find("-03"), std::string::npos);
}

TEST(StageGenerator, RefusesObstaclesThatCannotFit) {
    // Settings that can never fit are refused before drawing anything; the largest that
    // fit are accepted.
    struct Case { MakeAutoSettings s; bool accepted; };
    const Case cases[] = {
        {{4, 0, 0, 5}, false},  {{4, 0, 0, 4}, true},     // inner cells of a 4x4 board
        {{9, 0, 0, 0}, false},  {{3, 0, 0, 0}, false},    // widths a stage string cannot have
        {{4, 0, 0, 0}, true},   {{8, 0, 0, 0}, true},
        {{6, -1, 0, 0}, false}, {{6, 11, 0, 0}, true}, {{6, 12, 0, 0}, false},
        {{4, 0, 14, 0}, true},  {{4, 0, 15, 0}, false}, {{4, 0, 11, 4}, false},  // 16 cells, 2 stay
        {{8, 0, 62, 0}, true},  {{8, 0, 27, 36}, false}, {{6, 0, 1000, 0}, false},
    };
    for (const Case& c : cases) {
        const std::string error = StageGenerator::checkSettings(c.s);
        EXPECT_EQ(error.empty(), c.accepted) << c.s.width << " " << c.s.oneCount << " " << c.s.aroundCount
                                             << " " << c.s.blankCount << ": " << error;
    }

    // Edge obstacles that grew inward leave fewer free inner cells than asked for.
    ScriptedRandom random({0, 1, 1, 1});  // marks 1, 5, 9: two of the four inner cells
    doubles::CaptureLog log;
    StageGenerator generator({4, 0, 3, 3});
    const MakeAutoResult r = generator.start(random, &log);
    EXPECT_FALSE(r.isGoal);
    EXPECT_NE(r.error.find("exceeds the 2 free inner cells"), std::string::npos) << r.error;
    EXPECT_TRUE(log.contains("refused: " + r.error));
}

TEST(StageGenerator, AFirstPanelThatDoesNotFitRedrawsTheWholeBoard) {
    // Generator number 5 is the horizontal tromino leaving to the right: from cell 3 it
    // sticks out. The second draw, the single cell on cell 0, fits.
    ScriptedRandom random({0, /*edge*/ 2, /*n*/ 5, /*a*/ 3, /*edge*/ 6, /*n*/ 0, /*a*/ 0});
    doubles::CaptureLog log;
    StageGenerator generator({4, 0, 1, 0});
    generator.start(random, &log);
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "IN"), 2);
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "2 "), 1);
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "8 "), 1);
    const std::string& board = log.lines[2 * 14];  // after two blocks of IN, 12 cells, marks
    EXPECT_EQ(board.substr(0, 12), "00 99 -- -- ") << board;
    EXPECT_EQ(board.substr(13, 12), "99 -- -- -- ") << board;
    EXPECT_EQ(board.substr(26, 3), "-03") << board;
}

TEST(StageGenerator, BoardAndOutputFormats) {
    const std::vector<int> board{-1, -2, -3, 0, 11, 3, -2, -3, 1};
    EXPECT_EQ(StageGenerator::formatBoard(board, 3, false), "-- 99 -03 \n00 11 03 \n99 -03 01 \n");
    EXPECT_EQ(StageGenerator::formatBoard(board, 3, true), "-01 99 -- \n00 11 03 \n99 -- 01 \n");
    EXPECT_EQ(StageGenerator::formatOutput(3, {5, 14, 0}, {0, -2, -3, 1, -2, 2, -3, -2, 0}),
              "3:5,14,0:0,99,98,1,99,2,98,99,0");
}

// Turns a finished run into a stage record (the generator may reach 12 pieces, one more than
// the stage table holds, so this skips the string's piece-count limit).
StageInfo toStage(int width, const MakeAutoResult& r) {
    StageInfo info;
    info.width = width;
    info.panels = r.goalUsePanelList;
    for (int v : r.goalIndexArray)
        info.grid.push_back(v == StageGenerator::BLOCKED ? 99 : v == StageGenerator::OBSTACLE ? 98 : v);
    return info;
}

// Every finished board of many seeded runs keeps the stage rules and can be played through
// with the game's own placement rules.
TEST(StageGenerator, SeededRunsGiveOnlyValidStages) {
    const MakeAutoSettings settings[] = {
        {4, 1, 0, 0}, {4, 2, 2, 1}, {5, 0, 3, 1}, {5, 3, 1, 0}, {6, 2, 4, 2},
        {6, 0, 0, 0}, {7, 2, 6, 3}, {7, 1, 0, 0}, {8, 2, 8, 6}, {8, 0, 2, 0}, {4, 3, 10, 2},
    };
    int goals = 0, loops = 0;
    for (const MakeAutoSettings& s : settings) {
        for (uint64_t seed = 1; seed <= 40; ++seed) {
            SeededRandom random(seed * 7919 + static_cast<uint64_t>(s.width));
            doubles::CaptureLog log;
            StageGenerator generator(s);
            const MakeAutoResult r = generator.start(random, &log);
            const long loopLines = std::count(log.lines.begin(), log.lines.end(), "LOOP");
            EXPECT_EQ(loopLines, r.loopCount >= StageGenerator::LOOP_LIMIT ? 1 : 0);
            loops += loopLines > 0;
            if (!r.isGoal) {
                // Without a result the run ends with END, or says why it was refused.
                EXPECT_TRUE(log.lines.back() == "END" || log.lines.back() == "refused: " + r.error);
            } else {
                EXPECT_TRUE(r.error.empty());
            }
            if (!r.isGoal) continue;
            ++goals;
            const int pieces = static_cast<int>(r.goalUsePanelList.size());
            ASSERT_GE(pieces, 1);
            ASSERT_LE(pieces, StageGenerator::MAX_PANELS);
            EXPECT_EQ(log.lines.back(), r.addStr);
            EXPECT_EQ(log.lines[log.lines.size() - 2].rfind("USE ", 0), 0u);
            // The search adds at most oneCount single cells; only the first panel, drawn
            // from all 81 numbers, may be one beyond that.
            EXPECT_LE(std::count(r.goalUsePanelList.begin() + 1, r.goalUsePanelList.end(), 0), s.oneCount);
            int obstacles = 0;
            for (int v : r.goalIndexArray) {
                ASSERT_NE(v, StageGenerator::FREE);
                obstacles += v == StageGenerator::OBSTACLE;
            }
            EXPECT_LE(obstacles, s.aroundCount + s.blankCount);
            if (s.width < 4 || pieces < 2) continue;  // not a stage-table board
            const StageInfo info = toStage(s.width, r);
            EXPECT_EQ(StageRules::checkInvariants(info), "") << r.addStr;
            EXPECT_EQ(PlayReplay::replayListedSolution(info), "") << r.addStr;
        }
    }
    EXPECT_GT(goals, 150);
    EXPECT_GT(loops, 0) << "no run reached the placement limit; the LOOP path went untested";
}

// A Random that hands the stop request over from another thread part-way through a run.
class StoppingRandom : public Random {
public:
    StoppingRandom(StageGenerator& g, int after) : generator_(g), after_(after) {}
    int range(int n) override {
        if (++draws_ == after_) {
            std::thread([this] { generator_.requestStop(); }).join();
        }
        return inner_.range(n);
    }
    float range(float a, float) override { return a; }
    int draws_ = 0;

private:
    StageGenerator& generator_;
    int after_;
    SeededRandom inner_{3};
};

TEST(StageGenerator, AStopRequestEndsTheRunAtTheNextStep) {
    StageGenerator generator({8, 2, 8, 6});
    StoppingRandom random(generator, 40);
    doubles::CaptureLog log;
    const MakeAutoResult r = generator.run(random, &log);
    EXPECT_FALSE(r.isGoal);
    EXPECT_TRUE(r.stopped);
    // No search step draws after the request: the draw that asked for the stop is the
    // last one, give or take the candidate and shuffle draws of the step under way.
    EXPECT_LE(random.draws_, 40 + 101);

    // start() clears an old request; run() keeps it.
    generator.requestStop();
    SeededRandom fresh(1);
    EXPECT_TRUE(generator.run(fresh, nullptr).stopped);
    bool anyGoal = false;
    for (int i = 0; i < 20 && !anyGoal; ++i) anyGoal = generator.start(fresh, nullptr).isGoal;
    EXPECT_TRUE(anyGoal);
}

TEST(StageGenerator, StopFromAnotherThreadWhileSearching) {
    // A slow random source keeps the search busy long enough to be stopped from outside.
    class SlowRandom : public Random {
    public:
        int range(int n) override {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            return inner.range(n);
        }
        float range(float a, float) override { return a; }
        SeededRandom inner{11};
    } random;
    StageGenerator generator({8, 2, 10, 6});
    MakeAutoResult result;
    std::thread worker([&] {
        // Runs that end by themselves before the request are followed by new ones.
        do result = generator.run(random, nullptr);
        while (!generator.stopRequested());
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto asked = std::chrono::steady_clock::now();
    generator.requestStop();
    worker.join();
    const auto took = std::chrono::steady_clock::now() - asked;
    EXPECT_LT(took, std::chrono::milliseconds(500));
    if (!result.isGoal) {
        EXPECT_TRUE(result.stopped);
    }
}

}  // namespace
}  // namespace tangrelle

namespace tangrelle {
namespace {

// Any Random other than SeededRandom takes the generic search; a SeededRandom takes the one
// with the draws inlined. Both must grow the same stage, write the same log and leave the
// source at the same point.
TEST(StageGenerator, SeededAndGenericRandomRunAlike) {
    class Forwarding : public Random {
    public:
        explicit Forwarding(uint64_t seed) : inner(seed) {}
        int range(int n) override { return inner.range(n); }
        float range(float a, float b) override { return inner.range(a, b); }
        SeededRandom inner;
    };
    const MakeAutoSettings settings[] = {{8, 2, 0, 0}, {8, 2, 3, 3}, {7, 1, 5, 2}, {6, 2, 2, 1}, {4, 3, 1, 0}};
    int loopLimitHits = 0;
    for (const MakeAutoSettings& s : settings) {
        StageGenerator generator(s);
        for (uint64_t seed = 1; seed <= 12; ++seed) {
            SeededRandom seeded(seed);
            Forwarding generic(seed);
            doubles::CaptureLog seededLog, genericLog;
            const MakeAutoResult a = generator.start(seeded, &seededLog);
            const MakeAutoResult b = generator.start(generic, &genericLog);
            SCOPED_TRACE("width " + std::to_string(s.width) + " seed " + std::to_string(seed));
            EXPECT_EQ(a.isGoal, b.isGoal);
            EXPECT_EQ(a.loopCount, b.loopCount);
            EXPECT_EQ(a.addStr, b.addStr);
            EXPECT_EQ(a.goalIndexArray, b.goalIndexArray);
            EXPECT_EQ(seededLog.lines, genericLog.lines);
            EXPECT_EQ(seeded.next(), generic.inner.next());
            loopLimitHits += a.loopCount >= StageGenerator::LOOP_LIMIT;
        }
    }
    EXPECT_GT(loopLimitHits, 0) << "no run reached the placement limit";
}

// A seed's log and output are what the stage author reruns to get a stage back, so they
// must never drift while the search is made faster. One short run word for word, and the
// logs, output lines, placement counts and the random state left behind of 40 seeds for
// four settings through a digest (FNV-1a of the joined text) taken from the first search.
TEST(StageGenerator, ASeedGivesTheSameLogAndOutputAsEver) {
    {
        StageGenerator generator(MakeAutoSettings{5, 1, 1, 0});
        SeededRandom random(2);
        doubles::CaptureLog log;
        const MakeAutoResult r = generator.start(random, &log);
        std::vector<std::string> expected = {"IN"};
        for (const char* e : {"A0", "A1", "A2", "A3", "A4", "B5", "B9", "B10", "B14", "B15", "B19",
                              "A20", "A21", "A22", "A23", "A24"})
            expected.push_back(e);
        const std::vector<std::string> rest = {
            "19 ",
            "-- -- -- -- -- \n-- -- -- 99 99 \n-- -- 99 00 00 \n-- -- 99 00 -03 \n-- -- 99 00 99 \n",
            "GOAL",
            "END",
            "99 01 99 03 99 \n01 01 01 99 99 \n99 01 99 00 00 \n02 99 99 00 -- \n02 99 99 00 99 \n",
            "USE 20 5 2 0 ",
            "5:20,5,2,0:99,1,99,3,99,1,1,1,99,99,99,1,99,0,0,2,99,99,0,98,2,99,99,0,99",
        };
        expected.insert(expected.end(), rest.begin(), rest.end());
        EXPECT_EQ(log.lines, expected);
        EXPECT_EQ(r.loopCount, 26);
    }
    struct Pinned {
        MakeAutoSettings settings;
        uint64_t digest;
        int goals;
    };
    const Pinned pinned[] = {
        {{8, 2, 3, 3}, 0xa3fec0d77c632d4eull, 33},
        {{6, 2, 2, 1}, 0x0a409e83cb5521bbull, 29},
        {{5, 3, 4, 0}, 0x0536886b2143e359ull, 20},
        {{7, 1, 0, 2}, 0x674679dc7de289ffull, 37},
    };
    auto fnv = [](uint64_t h, const std::string& text) {
        for (unsigned char c : text) h = (h ^ c) * 0x100000001b3ull;
        return h;
    };
    for (const Pinned& p : pinned) {
        StageGenerator generator(p.settings);
        uint64_t h = 0xcbf29ce484222325ull;
        int goals = 0;
        for (uint64_t seed = 1; seed <= 40; ++seed) {
            SeededRandom random(seed);
            doubles::CaptureLog log;
            const MakeAutoResult r = generator.start(random, &log);
            goals += r.isGoal;
            std::string text;
            for (const std::string& line : log.lines) text += line + "\n";
            h = fnv(h, text + "|" + r.addStr + "|" + std::to_string(r.loopCount) + "|" +
                           std::to_string(random.next()) + "\n");
        }
        SCOPED_TRACE("width " + std::to_string(p.settings.width));
        EXPECT_EQ(goals, p.goals);
        EXPECT_EQ(h, p.digest);
    }
}

}  // namespace
}  // namespace tangrelle
