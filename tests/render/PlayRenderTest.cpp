// Screenshots of the play screen through the real SDL renderer (dummy video driver). The
// PNGs land in the build tree (screenshots/play-*.png) for a person to look at.

#include "play/GameLayout.h"
#include "play/GameMgr.h"
#include "play/StageArg.h"
#include "PlayShotsFixture.h"
#include "RenderRig.h"
#include "rules/BoardRules.h"
#include "rules/Const.h"
#include "rules/MondaiConst.h"
#include "storage/Progress.h"

namespace tangrelle::rendertest {
namespace {

class PlayShots : public PlayShotsFixture {};

TEST_F(PlayShots, StageAtItsStart) {
    GameMgr& m = open(0, 1);
    const auto img = shoot("start");
    expectDrawn(img, m.homeBtn->btnImg->worldPosition() + Vec2{0, 30}, "home button");
    expectDrawn(img, m.hPanelCountImg->worldPosition() + Vec2{0, 28}, "board size mark");
    // A tray slot shows its panel's coloured cells.
    const Vec2 slot = m.selPanelMgrs[0]->btnImg->worldPosition();
    bool coloured = false;
    for (int i = 0; i < 9; ++i)
        if (m.selPanelMgrs[0]->panelImgs[static_cast<size_t>(i)]->active) {
            const uint32_t p = rig.at(img, m.selPanelMgrs[0]->panelImgs[static_cast<size_t>(i)]->worldPosition() + Vec2{0, 8});
            coloured = coloured || colourDistance(p, rig.at(img, slot + Vec2{44, -44})) > 30;
        }
    EXPECT_TRUE(coloured);
}

TEST_F(PlayShots, MidPlayWithCornerMarkers) {
    GameMgr& m = open(8, 0);  // 8 x 8, the free first hint is placed by the intro
    run(0.6f);
    const auto order = [&] {
        std::vector<int> o;
        for (int p = m.useHintCount; p < m.pieceCount() && o.size() < 2; ++p) o.push_back(p);
        return o;
    }();
    (void)order;
    // Place a piece that touches the hint, so two panels and their corners show.
    for (int p = 1; p < m.pieceCount() && m.historyList.empty(); ++p) place(p);
    run(0.3f);  // corner markers near the top of their flash
    const auto img = shoot("midplay");
    int corners = 0;
    for (int i = 0; i < 64; ++i)
        if (m.stageIndexArray[static_cast<size_t>(i)] == Const::PANEL_KBN_CORNER) ++corners;
    EXPECT_GT(corners, 0);
    EXPECT_FALSE(m.historyList.empty());
    for (int i = 0; i < 64; ++i)
        if (m.stageIndexArray[static_cast<size_t>(i)] == Const::PANEL_KBN_PANEL) {
            expectDrawn(img, m.stagePanelMgrList[static_cast<size_t>(i)]->root->worldPosition() + Vec2{0, 20}, "panel cell");
            break;
        }
}

TEST_F(PlayShots, SettingsLayer) {
    GameMgr& m = open(0, 1);
    tapNode(*m.settingBtn->btnImg);
    run(0.3f);
    const auto img = shoot("settings");
    expectDrawn(img, m.setCloseBtn->btnImg->worldPosition(), "close button");
    expectDrawn(img, m.setBgmSwitchImg->worldPosition(), "music knob");
}

// Both switches off: the tracks turn from green to grey where the word shows.
TEST_F(PlayShots, SettingsWithBothSwitchesOff) {
    GameMgr& m = open(0, 1);
    tapNode(*m.settingBtn->btnImg);
    run(0.3f);
    // Between the knob's edge and the word: plain track colour.
    auto trackPoint = [](const Node& knob, float side) {
        return knob.parent()->worldPosition() + Vec2{side * 10.0f * layout::SETTING_SWITCH_SCALE, 14.0f};
    };
    const auto on = shoot("settings");
    const uint32_t musicOn = rig.at(on, trackPoint(*m.setBgmSwitchImg, 1));
    tapNode(*m.setBgmBtn->btnImg);
    tapNode(*m.setSeBtn->btnImg);
    run(0.3f);
    const auto off = shoot("settings-off");
    EXPECT_GT(colourDistance(musicOn, rig.at(off, trackPoint(*m.setBgmSwitchImg, -1))), 60)
        << hex(musicOn) << " vs " << hex(rig.at(off, trackPoint(*m.setBgmSwitchImg, -1)));
    EXPECT_GT(colourDistance(musicOn, rig.at(off, trackPoint(*m.setSeSwitchImg, -1))), 60);
    expectDrawn(off, m.setSeSwitchImg->worldPosition(), "effects knob");
}

// Ctrl comes from the key event itself: the dummy driver's keyboard state never has Ctrl
// down, as after a quick Ctrl+Z whose Ctrl is up again before the frame reads the queue.
TEST_F(PlayShots, CtrlZUndoesThroughTheKeyEvents) {
    GameMgr& m = open(0, 1);
    place(0);
    ASSERT_EQ(m.historyList.size(), 1u);
    rig.frontEnd->simulateKey(Key::Z);   // without Ctrl: nothing
    run(0.1f);
    EXPECT_EQ(m.historyList.size(), 1u);
    rig.frontEnd->simulateKey(Key::Z, true);
    run(0.1f);
    EXPECT_TRUE(m.historyList.empty());
}

TEST_F(PlayShots, VideoOffer) {
    rig.store.setInt(Const::DATA_HINT_COUNT, 0);
    GameMgr& m = open(0, 1);
    tapNode(*m.hintBtn->btnImg);
    run(0.7f);
    const auto img = shoot("offer");
    expectDrawn(img, m.movieYesBtn->btnImg->worldPosition(), "yes button");
    expectDrawn(img, m.movieNoBtn->btnImg->worldPosition(), "no button");
}

TEST_F(PlayShots, TutorialFirstStep) {
    GameMgr& m = open(0, 0);
    run(1.2f);  // the hand on its way from the slot to the board
    const auto img = shoot("tutorial");
    expectDrawn(img, m.tDescriptionImg->worldPosition() + Vec2{-200, 0}, "description plate");
}

TEST_F(PlayShots, ResultWithBonusBadgeAndShareButton) {
    rig.store.setInt(Const::DATA_CLEAR_COUNT, 9);
    GameMgr& m = open(0, 4);  // a bonus stage, and the 10th clear
    std::vector<int> order;
    for (int p = 0; p < m.pieceCount(); ++p) order.push_back(p);
    // The listed order of this stage is corner-connected.
    for (int p : order) place(p);
    run(4.5f);
    ASSERT_TRUE(m.rTweetBtnImg->active);
    const auto img = shoot("result");
    expectDrawn(img, m.rNextBtn->btnImg->worldPosition() + Vec2{-150, 0}, "next button");
    expectDrawn(img, m.rTweetBtnImg->worldPosition() + Vec2{200, 0}, "share button");
    expectDrawn(img, m.rBonusHintImg->worldPosition() + Vec2{0, 50}, "bonus badge");
}

}  // namespace
}  // namespace tangrelle::rendertest
