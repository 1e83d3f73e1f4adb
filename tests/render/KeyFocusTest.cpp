// The keyboard focus through the real front end, in both languages: the title's main layer,
// level list and stage grid, the play screen's settings and the key lists. Screenshots land
// in the build tree (screenshots/keys-*-en.png, -ja.png) for a person to look at.
#include <filesystem>

#include "RenderRig.h"
#include "play/GameMgr.h"
#include "play/StageArg.h"
#include "rules/Const.h"
#include "storage/Progress.h"
#include "title/TitleMgr.h"
#include "title/TitleStagePanelMgr.h"

namespace tangrelle::rendertest {
namespace {

class KeyFocus : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig.ok) << rig.error;
        rig.director.registerScene("TitleScene", [](Services& s, const Viewport& v) {
            return std::make_unique<TitleMgr>(s, v);
        });
        rig.director.registerScene("GameScene", [](Services& s, const Viewport& v) {
            return std::make_unique<GameMgr>(s, v);
        });
        initialiseProgress(rig.store);
        rig.store.setInt(Const::DATA_INIT, 2);   // past the tutorial: the level list opens
    }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) rig.frontEnd->frame(1.0f / 60.0f);
    }
    void key(Key k, bool shift = false) {
        rig.frontEnd->simulateKey(k, false, shift);
        rig.frontEnd->frame(1.0f / 60.0f);
    }
    void save(const std::string& name) {
        rig.show(1);
        const std::string dir = std::string(TANGRELLE_BINARY_DIR) + "/screenshots";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(rig.frontEnd->savePng(dir + "/keys-" + name + (GetParam() ? "-ja" : "-en") + ".png"));
    }
    TitleMgr& title() { return dynamic_cast<TitleMgr&>(*rig.director.screen()); }
    GameMgr& game() { return dynamic_cast<GameMgr&>(*rig.director.screen()); }
    // What a ring marks on the title: the lists' ring or the buttons' one.
    const Node* ringTarget() {
        TitleMgr& t = title();
        if (t.focusRing->shown()) return t.focusRing->target();
        return t.buttonFocus->ring().shown() ? t.buttonFocus->ring().target() : nullptr;
    }
    // The whole of a node's box lies inside the scroll area's box.
    static bool insideVertically(const Node& n, const Node& area) {
        const float half = n.size.y * n.worldTransform().d / 2.0f;
        const float areaHalf = area.size.y * area.worldTransform().d / 2.0f;
        return n.worldPosition().y + half <= area.worldPosition().y + areaHalf + 0.5f &&
               n.worldPosition().y - half >= area.worldPosition().y - areaHalf - 0.5f;
    }

    RenderRig rig{640, 1136, {}, GetParam()};
};

TEST_P(KeyFocus, TitleLayersAreWalkedAndPressedByKeys) {
    rig.director.start("TitleScene");
    run(1.0f);
    TitleMgr& t = title();
    EXPECT_EQ(ringTarget(), nullptr);   // no ring until a key is used
    key(Key::Down);                       // the first arrow only shows it, on the start button
    ASSERT_EQ(ringTarget(), t.findButton("CATEGORY")->btnImg);
    save("title-main");
    key(Key::Down);
    EXPECT_NE(ringTarget(), t.findButton("CATEGORY")->btnImg);
    key(Key::Up);
    EXPECT_EQ(ringTarget(), t.findButton("CATEGORY")->btnImg);
    // A touch hides the ring; the next key shows it where it was.
    rig.frontEnd->simulateMouse(PointerPhase::Press, 20, 1100);
    rig.frontEnd->simulateMouse(PointerPhase::Release, 20, 1100);
    run(0.1f);
    EXPECT_EQ(ringTarget(), nullptr);
    key(Key::Space);
    run(1.0f);
    ASSERT_EQ(t.mode(), TitleMgr::Mode::Category);

    // The level list: the chosen level first, Down to the last one, scrolled into view.
    key(Key::Down);
    EXPECT_EQ(t.keyListFocus, 0);
    save("levels");
    for (int i = 0; i < 12; ++i) key(Key::Down);
    EXPECT_EQ(t.keyListFocus, 11);
    ASSERT_TRUE(t.focusRing->shown());
    EXPECT_TRUE(insideVertically(*t.focusRing->target(), *t.catScroll));
    for (int i = 0; i < 12; ++i) key(Key::Up);
    EXPECT_EQ(ringTarget(), t.findButton("CATEGORY_BACK")->btnImg);
    for (int i = 0; i < 5; ++i) key(Key::Down);
    EXPECT_EQ(t.keyListFocus, 4);   // level 5, of 100 stages
    key(Key::Enter);
    run(1.0f);
    ASSERT_EQ(t.mode(), TitleMgr::Mode::Stage);
    ASSERT_EQ(t.selCatNo, 4);

    // The stage grid: the stage open next, rows below scrolled into view; a locked stage
    // takes no Enter.
    key(Key::Right);
    EXPECT_EQ(t.keyListFocus, 0);
    save("grid");
    key(Key::Right);
    for (int i = 0; i < 8; ++i) key(Key::Down);
    EXPECT_EQ(t.keyListFocus, 41);
    ASSERT_TRUE(t.focusRing->shown());
    EXPECT_TRUE(insideVertically(*t.focusRing->target(), *t.stageScroll));
    key(Key::Enter);
    run(1.0f);
    EXPECT_EQ(t.mode(), TitleMgr::Mode::Stage);
    // Esc goes back a layer at a time.
    key(Key::Escape);
    run(1.0f);
    EXPECT_EQ(t.mode(), TitleMgr::Mode::Category);
    key(Key::Escape);
    run(1.0f);
    EXPECT_EQ(t.mode(), TitleMgr::Mode::Main);

    key(Key::H);
    EXPECT_TRUE(t.keyHelp->shown());
    save("title-help");
    key(Key::Down);   // the list takes the keys while shown
    EXPECT_TRUE(t.keyHelp->shown());
    key(Key::Escape);
    EXPECT_FALSE(t.keyHelp->shown());
    EXPECT_EQ(t.mode(), TitleMgr::Mode::Main);
}

TEST_P(KeyFocus, PlaySettingsAreOpenedSwitchedAndClosedByKeys) {
    chooseStage(rig.store, 0, 1);
    rig.director.start("GameScene");
    run(2.2f);
    GameMgr& m = game();
    key(Key::Right);   // shows the ring on the first slot
    ASSERT_EQ(m.focusRing->target(), m.selPanelMgrs[0]->btnImg);
    save("play-tray");
    key(Key::Up);      // to the button row, then along it to the settings
    for (int i = 0; i < 4; ++i) key(Key::Right);
    ASSERT_EQ(m.focusRing->target(), m.settingBtn->btnImg);
    key(Key::Enter);
    run(0.3f);
    ASSERT_TRUE(m.settingLayer->active);
    EXPECT_EQ(m.focusRing->target(), m.setCloseBtn->btnImg);
    key(Key::Up);
    key(Key::Up);
    ASSERT_EQ(m.focusRing->target(), m.setBgmBtn->btnImg);
    save("settings");
    const int music = rig.store.getInt(Const::DATA_SOUND_BGM, 1);
    key(Key::Enter);
    run(0.3f);
    EXPECT_NE(rig.store.getInt(Const::DATA_SOUND_BGM, 1), music);
    key(Key::Escape);
    EXPECT_FALSE(m.settingLayer->active);

    key(Key::Question);
    EXPECT_TRUE(m.keyHelp->shown());
    save("play-help");
    key(Key::F1);
    EXPECT_FALSE(m.keyHelp->shown());
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, KeyFocus, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "Japanese" : "English"; });

}  // namespace
}  // namespace tangrelle::rendertest
