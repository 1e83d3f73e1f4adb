// The whole game by keys through the real front end: SDL key events pushed into its event
// queue, handled by the frame loop like a player's. Screenshots of the focus ring, the held
// panel and the key list land in the build tree (screenshots/keys-*.png).
#include <filesystem>

#include "PlayShotsFixture.h"
#include "play/GameLayout.h"
#include "rules/Const.h"
#include "support/SolutionKeys.h"
#include "title/TitleMgr.h"

namespace tangrelle::rendertest {
namespace {

class KeyPlay : public PlayShotsFixture {
protected:
    void key(Key k, bool shift = false) {
        rig.frontEnd->simulateKey(k, false, shift);
        rig.frontEnd->frame(1.0f / 60.0f);
    }
    support::KeyStep keyStep() {
        return [this](Key k, bool shift) { key(k, shift); };
    }
    void placeByKeys(int piece) {
        ASSERT_TRUE(support::keysToSolution(mgr(), piece, keyStep())) << "piece " << piece;
        run(0.5f);
    }
    void save(const std::string& name) {
        rig.show(1);
        const std::string dir = std::string(TANGRELLE_BINARY_DIR) + "/screenshots";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(rig.frontEnd->savePng(dir + "/keys-" + name + ".png"));
    }
};

TEST_F(KeyPlay, StageOneTwoIsClearedAndLeftByKeysAlone) {
    GameMgr& m = open(0, 1);
    const std::vector<int> order = support::cornerOrder(m);
    ASSERT_FALSE(order.empty());
    // The first panel held over the board: its shadow shows where it would go.
    key(Key::Digit1);
    EXPECT_EQ(m.keyHeldSlot, 0);
    EXPECT_TRUE(m.aimShadowImgs[0]->activeInHierarchy());
    EXPECT_TRUE(m.focusRing->shown());
    save("play-held");
    key(Key::Escape);
    EXPECT_EQ(m.keyHeldSlot, -1);
    EXPECT_FALSE(m.pickPanelMgr->root->active);

    for (int p : order) {
        placeByKeys(p);
        if (HasFatalFailure()) return;
    }
    run(4.2f);
    ASSERT_TRUE(m.resultObj->active);
    EXPECT_EQ(m.categoryClearArray[1], 1);
    // Enter presses the result's NEXT, the focus's first place there.
    save("result");
    key(Key::Enter);
    run(2.5f);
    EXPECT_FALSE(m.resultObj->active);
    EXPECT_EQ(m.selStageNo, 2);
}

TEST_F(KeyPlay, TheTutorialIsFinishedByKeysAlone) {
    GameMgr& m = open(0, 0);
    ASSERT_EQ(m.tutoKbn, 0);
    placeByKeys(0);   // step 0: slot 1 onto its cell
    EXPECT_EQ(m.tutoKbn, 1);
    key(Key::Enter);  // the tutorial's NEXT has the focus
    key(Key::Enter);
    EXPECT_EQ(m.tutoKbn, 3);
    placeByKeys(1);
    ASSERT_EQ(m.tutoKbn, 4);
    // Step 4 asks for a tap on the third slot: R on the held panel is that tap.
    key(Key::Digit3);
    key(Key::R);
    EXPECT_EQ(m.tutoKbn, 5);
    placeByKeys(2);
    run(4.2f);
    EXPECT_EQ(m.tutoKbn, 6);
    key(Key::Enter);
    key(Key::Enter);
    run(4.2f);
    EXPECT_EQ(rig.store.getInt(Const::DATA_INIT, 0), 2);
    EXPECT_TRUE(m.resultObj->active);
}

}  // namespace
}  // namespace tangrelle::rendertest
