// The play and title screens on windows of other shapes than the drawn 9:16 box: anchored
// groups, lists that use the height they get, a drag that survives a resize, the sideways
// pause.
#include <gtest/gtest.h>

#include <cmath>

#include "PlayDriver.h"
#include "TitleFixture.h"
#include "play/GameLayout.h"
#include "play/SolutionDrop.h"
#include "title/TitleLayout.h"

namespace tangrelle::scenario {
using doubles::TestGame;
namespace {

using title_test::TitleFixture;

struct Shape { const char* name; float w, h; };
constexpr Shape SHAPES[] = {
    {"3:4", 768, 1024},  {"tablet", 820, 1180},  {"9:16", 640, 1136},   {"9:19.5", 1170, 2532},
    {"9:21", 900, 2100}, {"taller", 900, 2400},  {"wide desktop", 1920, 1080},
};

// The node's box in layout space.
struct Box { float bottom, top; };
Box boxOf(const Node& n) {
    const Transform t = n.worldTransform();
    const float half = n.size.y * std::abs(t.d) / 2.0f;
    return {t.ty - half, t.ty + half};
}

TEST(ScreenShape, PlayHeaderHugsTheTopAndTheTrayStaysAboveTheBannerStrip) {
    PlayDriver d;
    GameMgr& m = d.open(4, 11);
    const Node& bar = *m.headerObj->find("bar");
    const float drawnGap = 568.0f - (layout::HEADER_Y + layout::HEADER_BAR_SIZE.y / 2);
    for (const Shape& s : SHAPES) {
        d.game->director.setViewport(Viewport{s.w, s.h});
        d.game->tick();
        const Viewport& v = d.game->director.viewport();
        EXPECT_NEAR(v.top() - boxOf(bar).top, drawnGap, 0.01f) << s.name;
        // Board over buttons over both tray rows, all between the header and the banner.
        const Box board = boxOf(*m.stagePanelMgrList[0]->root);
        const Box button = boxOf(*m.undoBtn->btnImg);
        const Box lowSlot = boxOf(*m.selPanelMgrs.back()->root);
        EXPECT_LT(board.top, boxOf(bar).bottom) << s.name;
        EXPECT_LT(button.top, board.bottom) << s.name;
        EXPECT_LT(lowSlot.top, button.bottom) << s.name;
        EXPECT_GT(lowSlot.bottom, v.bottom() + layout::BANNER_STRIP - 0.01f) << s.name;
        // A taller window gives room, it never shrinks what is drawn.
        if (v.layoutHeight() >= Viewport::LAYOUT_HEIGHT) {
            EXPECT_NEAR(button.top - button.bottom, layout::BUTTON_SIZE, 0.01f) << s.name;
        }
        // The fade cover takes the whole window.
        EXPECT_GE(m.fadeImg->size.x, v.windowSize().x) << s.name;
        EXPECT_GE(m.fadeImg->size.y, v.windowSize().y) << s.name;
    }
}

TEST(ScreenShape, ADragSurvivesAResizeAndLandsUnderTheFinger) {
    PlayDriver d;
    GameMgr& m = d.open(0, 1);
    TestGame& g = *d.game;
    const int slot = d.slotOfPiece(0);
    const Vec2 from = d.slotWorld(slot);
    g.press(from);
    g.drag(from + Vec2{0, 40});
    // The pixel under the finger stays; the window turns taller beneath it.
    const Vec2 finger = g.toPixel(from + Vec2{0, 40});
    for (const Shape& s : {SHAPES[5], SHAPES[1], SHAPES[2]}) {
        g.director.setViewport(Viewport{640, s.h * 640 / s.w});
        g.director.queuePointer(PointerPhase::Drag, finger);
        g.tick();
        const Vec2 at = g.director.viewport().toLayout(finger);
        const float trayScale = m.selParentObj->worldTransform().d;
        const Vec2 pick = m.pickPanelMgr->root->worldPosition();
        EXPECT_NEAR(pick.x, at.x, 0.5f) << s.name;
        EXPECT_NEAR(pick.y, at.y + layout::PICK_ABOVE * trayScale, 0.5f) << s.name;
    }
    // Released over the piece's cell in the last frame: it lands.
    const SolutionDrop drop = solutionDrop(m, 0);
    ASSERT_TRUE(drop.fits());
    const Vec2 target = drop.to;
    g.drag(target);
    g.release(target);
    g.runFor(PlayDriver::PLACEMENT);
    EXPECT_EQ(m.historyList.size(), 1u);
}

TEST(ScreenShape, SidewaysPausesUnderANoticeAndUprightGoesOn) {
    PlayDriver d;
    GameMgr& m = d.open(0, 1);
    TestGame& g = *d.game;
    Viewport sideways{2532, 1170};
    sideways.pixelsPerPoint = 3;
    g.director.setViewport(sideways);
    g.tick();
    ASSERT_TRUE(g.director.paused());
    EXPECT_EQ(g.director.turnNotice()->find("text")->text->value, "Turn your phone upright to play");
    // Nothing moves and touches go nowhere while paused.
    const Vec2 slot = d.slotWorld(d.slotOfPiece(0));
    g.press(slot);
    g.drag(slot + Vec2{0, 80});
    g.runFor(1.0f);
    EXPECT_FALSE(m.pickPanelMgr->root->active);
    g.release(slot + Vec2{0, 80});
    Viewport upright{1170, 2532};
    upright.pixelsPerPoint = 3;
    g.director.setViewport(upright);
    g.tick();
    EXPECT_FALSE(g.director.paused());
    EXPECT_EQ(g.director.turnNotice(), nullptr);
    d.placePiece(0);
    EXPECT_EQ(m.historyList.size(), 1u);
    // A tablet turned sideways keeps the portrait layout.
    Viewport tablet{2360, 1640};
    tablet.pixelsPerPoint = 2;
    g.director.setViewport(tablet);
    g.tick();
    EXPECT_FALSE(g.director.paused());
}

TEST_F(TitleFixture, ListsFillTheHeightTheyGetAndHeadersHugTheTop) {
    TitleMgr& t = openTitle();
    t.setStagePanel(4, true);
    t.stageLayer->active = true;
    game.tick();
    const int drawnRows = t.stageScrollView->aliveRowCount();
    const float drawnHeight = t.stageScroll->size.y;
    game.director.setViewport(Viewport{900, 2100});   // 9:21
    game.tick(2);
    EXPECT_GT(t.stageScrollView->aliveRowCount(), drawnRows);
    EXPECT_NEAR(t.stageScroll->size.y - drawnHeight, Viewport::MAX_HEIGHT - Viewport::LAYOUT_HEIGHT, 0.01f);
    EXPECT_NEAR(t.catScroll->size.y, t.stageScroll->size.y, 0.01f);
    const Viewport& v = game.director.viewport();
    EXPECT_NEAR(boxOf(*t.stageHeaderGroup->find("header")).top, v.top(), 0.01f);
    // The logo keeps its distance from the top edge; the buttons stay above the banner.
    const Box logo = boxOf(*t.titleLogoCubeImgs[0]);
    EXPECT_NEAR(v.top() - logo.top, 568.0f - (tangrelle::title_layout::LOGO_Y + tangrelle::title_layout::LOGO_PIECE / 2), 0.01f);
    // Scrolled to the end, the grid's end stays within reach after the window shrinks back.
    t.stageScrollView->scrollTo(1e6f);
    game.director.setViewport(Viewport{640, 1136});
    game.tick(2);
    EXPECT_LE(t.stageScrollView->offset(), t.stageScrollView->maxOffset());
    EXPECT_EQ(t.stageScroll->size.y, drawnHeight);
}

}  // namespace
}  // namespace tangrelle::testing
