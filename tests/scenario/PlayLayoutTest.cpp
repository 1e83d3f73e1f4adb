// The play screen's layout: everything inside 640 x 1136, nothing overlapping, every button
// and tray slot at least 88 units across.
#include "PlayDriver.h"

namespace tangrelle::scenario {
namespace {

// A node's upright bounds in world units with y pointing up, so y0 is the bottom and y1 the top.
// The name labels failures and is what checkGroup looks up in its touchable list.
struct Box {
    std::string name;
    float x0, y0, x1, y1;
};

// Takes the node's size as centred on its position and scales it by the lengths of the transform's
// two axes, so scaling by parents counts: 100 units under a scale of 0.9 reach 45 to each side.
// Meant for nodes that are not rotated.
Box boxOf(const std::string& name, const Node& n) {
    const Transform t = n.worldTransform();
    const float sx = std::hypot(t.a, t.b), sy = std::hypot(t.c, t.d);
    const float hw = n.size.x * sx / 2, hh = n.size.y * sy / 2;
    return {name, t.tx - hw, t.ty - hh, t.tx + hw, t.ty + hh};
}

// The comparisons are strict, so boxes that only share an edge, such as one ending and one
// starting at x = 100, do not overlap.
bool overlap(const Box& a, const Box& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// Boxes of one group must not lie on each other, so a window and its contents need separate calls.
// The limits are half of 640 and of 1136, as the origin is the middle of the screen. Names in
// `touchable` must equal the box names exactly, or the size check passes them over.
void checkGroup(const std::vector<Box>& boxes, const std::vector<std::string>& touchable) {
    for (const Box& b : boxes) {
        EXPECT_GE(b.x0, -320.0f) << b.name;
        EXPECT_LE(b.x1, 320.0f) << b.name;
        EXPECT_GE(b.y0, -568.0f) << b.name;
        EXPECT_LE(b.y1, 568.0f) << b.name;
    }
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(overlap(boxes[i], boxes[j])) << boxes[i].name << " / " << boxes[j].name;
    for (const Box& b : boxes) {
        if (std::find(touchable.begin(), touchable.end(), b.name) == touchable.end()) continue;
        EXPECT_GE(b.x1 - b.x0, 88.0f) << b.name;
        EXPECT_GE(b.y1 - b.y0, 88.0f) << b.name;
    }
}

// A stage of 8 x 8 with 11 pieces: the fullest board and tray.
std::pair<int, int> fullestStage() {
    for (int cat = 0; cat < Const::CATEGORY_COUNT; ++cat)
        for (int s = 0; s < Const::retMondaiCount(cat); ++s) {
            const std::string info = MondaiConst::retStageInfo(cat, s);
            // Stage text reads "width:pieces:cells". The search from index 2 finds the colon that
            // ends the piece list, and ten commas before it mean eleven pieces. The prefix test
            // must come first, as it makes sure that there is text to search.
            if (info.rfind("8:", 0) == 0 &&
                std::count(info.begin(), info.begin() + static_cast<long>(info.find(':', 2)), ',') == 10)
                return {cat, s};
        }
    // Used when no stage matches; the caller's checks on width and slot count then tell whether it
    // is full enough.
    return {11, 59};
}

TEST(PlayLayout, PlayScreenFitsWithoutOverlaps) {
    PlayDriver d;
    const auto [cat, stage] = fullestStage();
    GameMgr& m = d.open(cat, stage);
    // Cells 0 and 63 are opposite corners only on a board 8 wide, so a different width must stop
    // the test here.
    ASSERT_EQ(m.width, 8);
    std::vector<Box> boxes;
    std::vector<std::string> touchable;
    boxes.push_back(boxOf("header", *m.headerObj->find("bar")));
    // The board: the outer edges of its corner cells.
    const Box first = boxOf("c0", *m.stagePanelMgrList[0]->root);
    const Box last = boxOf("c63", *m.stagePanelMgrList[63]->root);
    // The first cell is at the top left and the last at the bottom right, so left and top come
    // from the first, right and bottom from the last.
    boxes.push_back({"board", first.x0, last.y0, last.x1, first.y1});
    for (const BtnMgr* b : {m.undoBtn.get(), m.refreshBtn.get(), m.hintBtn.get(), m.homeBtn.get(),
                            m.settingBtn.get()}) {
        boxes.push_back(boxOf(b->btnName, *b->btnImg));
        touchable.push_back(b->btnName);
    }
    ASSERT_GE(m.selPanelMgrs.size(), 11u);
    for (size_t j = 0; j < m.selPanelMgrs.size(); ++j) {
        boxes.push_back(boxOf("slot" + std::to_string(j), *m.selPanelMgrs[j]->btnImg));
        touchable.push_back("slot" + std::to_string(j));
    }
    checkGroup(boxes, touchable);
    // The hint badge stays on its button.
    const Box hint = boxOf("hint", *m.hintBtn->btnImg), badge = boxOf("badge", *m.hintBadgeImg);
    // Kept out of checkGroup because it overlaps its button on purpose; it may stick out by up to
    // 10 units at the left, right and top.
    EXPECT_TRUE(badge.x0 >= hint.x0 - 10 && badge.x1 <= hint.x1 + 10 && badge.y1 <= hint.y1 + 10);
    // The cover reaches over the whole window, also a wider one than the layout.
    Box cover = boxOf("fade", *m.fadeImg);
    EXPECT_GE(cover.x1 - cover.x0, 640.0f);
    EXPECT_GE(cover.y1 - cover.y0, 1136.0f);
    // The cover has to follow a window that changes while the screen is open, and gets one frame
    // to do so.
    d.game->director.setViewport(Viewport{1600.0f, 1000.0f});
    d.game->tick();
    cover = boxOf("fade", *m.fadeImg);
    const Vec2 window = d.game->director.viewport().windowSize();
    EXPECT_GE(cover.x1 - cover.x0, window.x);
    EXPECT_GE(cover.y1 - cover.y0, window.y);
    // Makes sure the window really became wide, or the two checks above would show little: 1600 x
    // 1000 is 1.6 times as wide as high, so at least 1.6 x MIN_HEIGHT units. The 0.01 absorbs
    // float rounding.
    EXPECT_GE(window.x, 1600.0f * Viewport::MIN_HEIGHT / 1000.0f - 0.01f);
}

TEST(PlayLayout, LayersFitWithoutOverlaps) {
    PlayDriver d;
    GameMgr& m = d.open(0, 1);
    // The layers are put into their open state by hand, so no slide or pop has to run before they
    // are measured.
    m.settingLayer->active = true;
    checkGroup({boxOf("window", *m.settingLayer->findPath("window")), }, {});
    checkGroup({boxOf("SET_BGM", *m.setBgmBtn->btnImg), boxOf("SET_SE", *m.setSeBtn->btnImg),
                boxOf("SET_CLOSE", *m.setCloseBtn->btnImg),
                boxOf("bgmIcon", *m.settingLayer->findPath("window/bgmIcon")),
                boxOf("seIcon", *m.settingLayer->findPath("window/seIcon"))},
               {"SET_BGM", "SET_SE", "SET_CLOSE"});
    m.settingLayer->active = false;

    // The closed window waits off screen to the left, so it is moved to where its slide would end.
    m.movieWindowObj->position = {0, 0};
    checkGroup({boxOf("window", *m.movieWindowObj->find("window"))}, {});
    checkGroup({boxOf("MOVIE_YES", *m.movieYesBtn->btnImg), boxOf("MOVIE_NO", *m.movieNoBtn->btnImg),
                boxOf("icon", *m.movieWindowObj->findPath("window/icon"))},
               {"MOVIE_YES", "MOVIE_NO"});

    // The logos and the bonus badge are set to their resting height and full size, since the
    // result's entrance has not been played and their boxes depend on both.
    for (Node* logo : m.rLogoObjs) {
        logo->position.y = 0;
        logo->scale = {1, 1};
    }
    m.rBonusHintImg->scale = {1, 1};
    std::vector<Box> result;
    for (size_t i = 0; i < m.rLogoObjs.size(); ++i) result.push_back(boxOf("logo" + std::to_string(i), *m.rLogoObjs[i]));
    result.push_back(boxOf("bonus", *m.rBonusHintImg));
    result.push_back(boxOf("complete", *m.rCompleteObj));
    result.push_back(boxOf("RES_NEXT", *m.rNextBtn->btnImg));
    result.push_back(boxOf("RES_HOME", *m.rHomeBtn->btnImg));
    result.push_back(boxOf("RES_REVIEW", *m.rReviewBtn->btnImg));
    result.push_back(boxOf("RES_TWEET", *m.rTweetBtnImg));
    checkGroup(result, {"RES_NEXT", "RES_HOME", "RES_REVIEW", "RES_TWEET"});

    // The tutorial's plate and button sit between the header, the 4 x 4 board and the buttons.
    checkGroup({boxOf("header", *m.headerObj->find("bar")), boxOf("plate", *m.tDescriptionImg),
                boxOf("board", *m.stagePanelMgrList[0]->root), boxOf("board2", *m.stagePanelMgrList[15]->root),
                boxOf("TUTO", *m.tutoBtn->btnImg), boxOf("UNDO", *m.undoBtn->btnImg)},
               {"TUTO"});
}

// The header marks of each level: the board size (4 x 4 .. 8 x 8) and whether tray panels turn.
TEST(PlayLayout, HeaderMarksTheLevelsBoardSizeAndTurning) {
    // Both tables are indexed by the level counted from 0 and need one entry for each category, so
    // a new level has to be added to both.
    const int widths[] = {4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 7, 8};
    const bool turns[] = {false, true, false, true, false, true, false, true, false, true, true, true};
    for (int cat = 0; cat < Const::CATEGORY_COUNT; ++cat) {
        PlayDriver d;
        GameMgr& m = d.open(cat, 1, false);
        EXPECT_EQ(m.width, widths[cat]) << cat;
        EXPECT_EQ(m.isRotate, turns[cat]) << cat;
        EXPECT_EQ(m.hRotateImg->picture, turns[cat] ? "header/rotate_on" : "header/rotate_off") << cat;
        // The size pictures are numbered from the smallest board: 4 x 4 uses 0 and 8 x 8 uses 4.
        EXPECT_EQ(m.hPanelCountImg->picture, "header/size/" + std::to_string(widths[cat] - 4)) << cat;
    }
}

}  // namespace
}  // namespace tangrelle::scenario
