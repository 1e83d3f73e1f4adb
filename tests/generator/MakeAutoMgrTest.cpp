#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "generator/DuplicateReport.h"
#include "generator/MakeAutoMgr.h"
#include "rules/Const.h"
#include "support/TestGame.h"

namespace tangrelle {
namespace {

class MakeAutoMgrTest : public ::testing::Test {
protected:
    void open(MakeAutoSettings s) {
        game.director.registerScene("GeneratorScene", makeAutoSceneFactory(s.width, s.oneCount, s.aroundCount, s.blankCount));
        game.start("GeneratorScene");
    }
    MakeAutoMgr& mgr() { return game.screenAs<MakeAutoMgr>(); }
    // Ticks until the search on the worker has been handed back (frames take no time in
    // tests, the worker does).
    void waitForRun() {
        for (int i = 0; i < 5000 && mgr().isRunning(); ++i) {
            game.tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(mgr().isRunning());
    }
    void press(const std::string& button) { game.tapNode(*mgr().root().find(button)); }
    // Presses START until a run finds a board.
    void startUntilResult() {
        for (int i = 0; i < 50 && mgr().addStrForTest().empty(); ++i) {
            press("START");
            waitForRun();
        }
        ASSERT_FALSE(mgr().addStrForTest().empty());
    }
    doubles::TestGame game{42};
};

// The screen opens idle: the duplicate report once, no search, no preview; runs begin with
// START only.
TEST_F(MakeAutoMgrTest, OpensIdleWithTheDuplicateReport) {
    open({6, 2, 2, 1});
    EXPECT_FALSE(mgr().isRunning());
    // Exactly the report of the shipped last level (no lines when it has no duplicates).
    const std::vector<std::string> opened = game.log.lines;
    EXPECT_EQ(opened, DuplicateReport::checkBuiltIn(Const::CATEGORY_COUNT - 1));
    for (int i = 0; i < 30; ++i) game.tick();
    EXPECT_FALSE(mgr().isRunning());
    EXPECT_EQ(game.log.lines, opened) << "nothing searched by itself";
    const auto& cells = mgr().panelImgListForTest();
    EXPECT_TRUE(std::none_of(cells.begin(), cells.end(), [](Node* n) { return n->active; }));
    EXPECT_TRUE(mgr().addStrForTest().empty());

    press("START");
    waitForRun();
    EXPECT_TRUE(game.log.contains("END")) << "a run ends with END";
    for (size_t i = opened.size(); i < game.log.lines.size(); ++i)
        EXPECT_NE(game.log.lines[i].rfind("11:", 0), 0u) << "the report is not repeated";
}

TEST_F(MakeAutoMgrTest, ARunShowsItsPreview) {
    open({6, 2, 2, 1});
    startUntilResult();
    const std::string& line = mgr().addStrForTest();
    EXPECT_EQ(line.rfind("6:", 0), 0u);
    EXPECT_TRUE(game.log.contains(line));
    EXPECT_TRUE(game.log.contains("END"));

    // The preview: 36 cells 50 apart, coloured by what each cell ended as.
    const auto& cells = mgr().panelImgListForTest();
    ASSERT_EQ(cells.size(), 36u);
    const std::string grid = line.substr(line.rfind(':') + 1);
    std::vector<int> values;
    for (std::size_t at = 0; at <= grid.size();) {
        std::size_t end = grid.find(',', at);
        if (end == std::string::npos) end = grid.size();
        values.push_back(std::stoi(grid.substr(at, end - at)));
        at = end + 1;
    }
    ASSERT_EQ(values.size(), 36u);
    for (int i = 0; i < 36; ++i) {
        const Node& cell = *cells[static_cast<std::size_t>(i)];
        EXPECT_TRUE(cell.active);
        EXPECT_EQ(cell.position, (Vec2{50.0f * static_cast<float>(i % 6), -50.0f * static_cast<float>(i / 6)}));
        const Color want = values[static_cast<std::size_t>(i)] == 99   ? Const::ColorConverter("#737373", 1)
                           : values[static_cast<std::size_t>(i)] == 98 ? Const::ColorConverter("#000000", 0)
                                                                       : Const::ColorConverter("#F39C12", 1);
        EXPECT_EQ(cell.color, want) << i;
    }
    const int pieces = static_cast<int>(std::count(line.begin(), line.begin() + static_cast<long>(line.find(':', 2)), ',')) + 1;
    EXPECT_EQ(mgr().tesuTextForTest()->text->value, std::to_string(pieces));
}

TEST_F(MakeAutoMgrTest, AddClearAndStart) {
    open({5, 1, 1, 0});
    startUntilResult();
    const std::string first = mgr().addStrForTest();
    press("ADD");
    press("ADD");
    EXPECT_EQ(mgr().addListForTest(), (std::vector<std::string>{first, first}));
    EXPECT_EQ(game.log.lines.back(), first + "\n" + first + "\n");
    press("CLEAR");
    EXPECT_TRUE(mgr().addListForTest().empty());

    // START hides the preview at once; the new result shows it again.
    press("START");
    const auto& cells = mgr().panelImgListForTest();
    EXPECT_TRUE(std::none_of(cells.begin(), cells.end(), [](Node* n) { return n->active; }) || !mgr().isRunning());
    waitForRun();
    mgr().pushBtn("NOPE");  // not a button name: nothing happens
    EXPECT_TRUE(mgr().addListForTest().empty());
}

TEST_F(MakeAutoMgrTest, StopEndsASearchUnderWay) {
    open({8, 3, 10, 6});
    for (int i = 0; i < 20; ++i) {
        press("START");
        press("STOP");
        waitForRun();
    }
    // A STOP after a run has ended does not spoil the next one.
    press("STOP");
    game.log.lines.clear();
    press("START");
    waitForRun();
    EXPECT_TRUE(game.log.contains("END"));
}

TEST_F(MakeAutoMgrTest, RefusedSettingsAreSaidInTheLog) {
    open({4, 0, 0, 9});
    auto refusals = [&] {
        return std::count_if(game.log.lines.begin(), game.log.lines.end(),
                             [](const std::string& l) { return l.rfind("refused: blankCount 9", 0) == 0; });
    };
    EXPECT_EQ(refusals(), 1) << "said when the screen opens";
    press("START");
    EXPECT_FALSE(mgr().isRunning());
    EXPECT_EQ(refusals(), 2) << "and again for a START that cannot run";
}

}  // namespace
}  // namespace tangrelle
