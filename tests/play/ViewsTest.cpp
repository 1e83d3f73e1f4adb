/*
 * Drives the board cell, tray slot and dragged panel views without a renderer, by calling their
 * setters and reading the public image nodes they change. Each view hangs its nodes under a root
 * Node and takes its picture names from one PanelPictures. Animated looks also need the
 * TweenRunner: a setter puts the starting look in place at once, and the final one appears after
 * run has advanced the tweens.
 */
#include <gtest/gtest.h>

#include "platform/Tween.h"
#include "play/views/PickPanelMgr.h"
#include "play/views/SelPanelMgr.h"
#include "play/views/StagePanelMgr.h"
#include "rules/Const.h"

namespace tangrelle {
namespace {

// Each name ends in its index, so a check such as "base7" proves which entry a view picked.
PanelPictures pictures() {
    PanelPictures p;
    for (int c = 0; c < 11; ++c) {
        p.panelBaseSps.push_back("base" + std::to_string(c));
        p.panelSelFaceSps.push_back("face" + std::to_string(c));
        p.panelMouthSps.push_back("mouth" + std::to_string(c));
        p.panelEyeOpenSps.push_back("eye" + std::to_string(c));
    }
    p.panelBlockBaseSp = "bbase";
    p.panelBlockMouthSp = "bmouth";
    p.panelBlockEyeOpenSp = "beyeopen";
    p.panelBlockEyeCloseSp = "beyeclose";
    return p;
}

// The cast cuts off a part frame and the extra step makes up for it: 0.25 s gives 15 + 1 = 16
// steps, about 0.267 s, so a tween of exactly that length has ended.
void run(TweenRunner& t, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) + 1; ++i) t.advance(1.0f / 60.0f);
}

TEST(StagePanelView, LineCodesShowTheirSides) {
    const PanelPictures pics = pictures();
    TweenRunner tweens;
    Node root;
    StagePanelMgr v(root, pics, tweens);
    // The decimal digits stand for up, down, left and right, from thousands to ones: 1010 shows up
    // and left, and 101 is read as 0101, down and right.
    struct Case { int code; bool u, d, l, r; };
    for (const Case& c : {Case{1111, true, true, true, true}, Case{0, false, false, false, false},
                          Case{1010, true, false, true, false}, Case{101, false, true, false, true}}) {
        // One view takes the codes in turn, so 0 after 1111 also proves that sides shown earlier
        // are switched off.
        v.setLine(c.code);
        EXPECT_EQ(v.lineUImg->active, c.u) << c.code;
        EXPECT_EQ(v.lineDImg->active, c.d) << c.code;
        EXPECT_EQ(v.lineLImg->active, c.l) << c.code;
        EXPECT_EQ(v.lineRImg->active, c.r) << c.code;
    }
}

TEST(StagePanelView, PlacedHintAndBlockedLooks) {
    const PanelPictures pics = pictures();
    TweenRunner tweens;
    Node root;
    StagePanelMgr v(root, pics, tweens);
    v.setInit();
    EXPECT_FALSE(v.stagePanelBaseImg->active);
    EXPECT_TRUE(v.colObj->active);

    v.setHaiti(Const::PANEL_KBN_PANEL, 7);
    EXPECT_EQ(v.flashImg->color, (Color{1, 1, 1, 0.6f}));
    EXPECT_EQ(v.stagePanelBaseImg->picture, "base7");
    EXPECT_FLOAT_EQ(v.stagePanelBaseImg->scale.x, 1.2f);  // lands slightly too large
    EXPECT_FALSE(v.colObj->active);
    run(tweens, 0.25f);
    EXPECT_NEAR(v.stagePanelBaseImg->scale.x, 1.0f, 1e-4);

    // A hint differs from a placed panel in its flash, yellow instead of white.
    v.setHaiti(Const::PANEL_KBN_HINT, 3);
    EXPECT_EQ(v.flashImg->color, (Color{1, 1, 0, 0.6f}));
    EXPECT_EQ(v.panelKbn, Const::PANEL_KBN_PANEL);  // a hint is remembered as a panel

    v.setHaiti(Const::PANEL_KBN_BLOCK, 0);
    EXPECT_EQ(v.stagePanelShiroEyeRImg->picture, "beyeclose");
    EXPECT_FLOAT_EQ(v.stagePanelBaseImg->scale.x, 0.0f);  // grows from nothing
    v.clearAnime();
    // Checked before any tween step: the eyes open at once, while the scales below need time to
    // settle.
    EXPECT_EQ(v.stagePanelShiroEyeLImg->picture, "beyeopen");
    run(tweens, 0.8f);
    EXPECT_NEAR(v.stagePanelShiroEyeRImg->scale.x, 1.0f, 1e-4);
    EXPECT_NEAR(v.stagePanelShiroEyeLImg->scale.x, -1.0f, 1e-4);  // mirrored left eye
}

TEST(StagePanelView, CornerFlashLoopsAndStopsWhereItStands) {
    const PanelPictures pics = pictures();
    TweenRunner tweens;
    Node root;
    StagePanelMgr v(root, pics, tweens);
    v.setCorner(false);  // never flashed: only hides
    EXPECT_FALSE(v.cornerFlashImg->active);
    v.setCorner(true);
    EXPECT_TRUE(v.cornerFlashImg->active);
    run(tweens, 0.3f);
    // The tolerance leaves room for sampling whole frames, which need not land on the peak.
    EXPECT_NEAR(v.cornerFlashImg->color.a, 1.0f, 0.06f);
    run(tweens, 1.0f);  // a second round has begun
    EXPECT_TRUE(v.cornerFlashSeq->isPlaying());
    v.setCorner(false);
    EXPECT_FALSE(v.cornerFlashImg->active);
    EXPECT_FALSE(v.cornerFlashSeq->isPlaying());
}

// Collects the indexes in rising order, so a result can be compared with a plain list. Of the
// nine, 4 is the middle image and 1, 3, 4, 5, 7 form a plus.
std::vector<int> shownImages(const SelPanelMgr& s) {
    std::vector<int> out;
    for (int i = 0; i < 9; ++i)
        if (s.panelImgs[static_cast<size_t>(i)]->active) out.push_back(i);
    return out;
}

TEST(TraySlotView, GridImagesPerPanelAndRedrawOnTurn) {
    const PanelPictures pics = pictures();
    Node root;
    SelPanelMgr s(root, pics);
    s.setPanel(0);
    EXPECT_EQ(shownImages(s), (std::vector<int>{4}));
    s.setPanel(5);
    EXPECT_EQ(shownImages(s), (std::vector<int>{1, 3, 4, 5, 7}));
    s.setPanel(11);
    EXPECT_EQ(shownImages(s), (std::vector<int>{0, 1, 2, 4, 7}));
    EXPECT_EQ(s.panelImgs[0]->picture, "base6");
    EXPECT_EQ(s.panelFaceImgs[0]->picture, "face6");

    s.setEnabled(false);
    // isUse true means the slot is used up, the opposite of enabled.
    EXPECT_TRUE(s.isUse);
    EXPECT_FALSE(s.btnImg->active);
    EXPECT_FLOAT_EQ(s.panelImgs[3]->color.a, 0.2f);  // hidden images are dimmed too
    // Setting the same panel number again must still redraw, because this is what brings a used
    // slot back.
    s.setPanel(11);
    EXPECT_FALSE(s.isUse);
    EXPECT_TRUE(s.btnImg->active);
    EXPECT_FLOAT_EQ(s.panelImgs[0]->color.a, 1.0f);
}

TEST(DraggedPanelView, CellsAreBasePanelSizeApart) {
    const PanelPictures pics = pictures();
    Node root;
    PickPanelMgr p(root, pics, 50.0f);
    // This panel has four cells in a square, so image 4 stays hidden.
    p.setPanels(26);
    EXPECT_EQ(p.panelBaseImgs[1]->position, (Vec2{50, 0}));
    EXPECT_EQ(p.panelBaseImgs[2]->position, (Vec2{50, 50}));
    EXPECT_EQ(p.panelBaseImgs[3]->position, (Vec2{0, 50}));
    EXPECT_FALSE(p.panelBaseImgs[4]->active);
    // A one-cell panel after a four-cell one must hide the images left over.
    p.setPanels(0);
    EXPECT_TRUE(p.panelBaseImgs[0]->active);
    EXPECT_FALSE(p.panelBaseImgs[1]->active);
}

}  // namespace
}  // namespace tangrelle

namespace tangrelle {
namespace {

// The kinds share one runner but each gets a new root and view, so a marker stopped for one kind
// cannot make the next one pass.
TEST(StagePanelView, CoveringOrBlockingACornerStopsItsMarker) {
    const PanelPictures pics = pictures();
    TweenRunner tweens;
    for (int kind : {Const::PANEL_KBN_PANEL, Const::PANEL_KBN_HINT, Const::PANEL_KBN_BLOCK}) {
        Node root;
        StagePanelMgr v(root, pics, tweens);
        v.setCorner(true);
        v.setHaiti(kind, 2);
        EXPECT_FALSE(v.cornerFlashImg->active) << kind;
        EXPECT_FALSE(v.cornerFlashSeq->isPlaying()) << kind;
    }
}

}  // namespace
}  // namespace tangrelle
