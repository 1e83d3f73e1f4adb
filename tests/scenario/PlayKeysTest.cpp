// The play screen by keys, headless: what the keys do beside the finger, and where they do
// nothing (a refused place, a used slot, the cover up, the key list open).
#include "PlayDriver.h"

namespace tangrelle::scenario {
namespace {

struct Keys {
    explicit Keys(PlayDriver& driver) : d(driver) {}
    void operator()(Key k, bool shift = false) { d.game->pressKey(k, false, shift); }
    support::KeyStep step() {
        return [this](Key k, bool shift) { (*this)(k, shift); };
    }
    void place(int piece) {
        ASSERT_TRUE(support::keysToSolution(d.mgr(), piece, step())) << "piece " << piece;
        d.game->runFor(PlayDriver::PLACEMENT);
    }
    PlayDriver& d;
};

TEST(PlayKeys, ARefusedPlaceIsSilentAndKeepsThePanelHeldUntilEsc) {
    PlayDriver d;
    GameMgr& m = d.open(0, 1);
    Keys key(d);
    const std::vector<int> order = d.placementOrder();
    key.place(order[0]);
    ASSERT_EQ(m.historyList.size(), 1u);
    const int placed = d.game->audio.countPlayed("game/haiti");
    // The next panel right over the first one's cells: the rules refuse it.
    const int slot = d.slotOfPiece(order[1]);
    key(support::digitKey(slot + 1));
    ASSERT_EQ(m.keyHeldSlot, slot);
    int onFirst = -1;
    for (int c : m.historyList[0]) onFirst = c;
    while (m.keyCell % m.width < onFirst % m.width) key(Key::Right);
    while (m.keyCell % m.width > onFirst % m.width) key(Key::Left);
    while (m.keyCell / m.width < onFirst / m.width) key(Key::Down);
    while (m.keyCell / m.width > onFirst / m.width) key(Key::Up);
    EXPECT_TRUE(m.aimShadowImgs[0]->activeInHierarchy());   // aimed like a drag
    key(Key::Enter);
    d.game->runFor(PlayDriver::PLACEMENT);
    EXPECT_EQ(m.historyList.size(), 1u);
    EXPECT_EQ(d.game->audio.countPlayed("game/haiti"), placed);
    EXPECT_EQ(m.keyHeldSlot, slot);
    EXPECT_TRUE(m.pickPanelMgr->root->active);
    key(Key::Escape);
    EXPECT_EQ(m.keyHeldSlot, -1);
    EXPECT_FALSE(m.pickPanelMgr->root->active);
    d.game->tick();
    EXPECT_FALSE(m.aimShadowImgs[0]->activeInHierarchy());
    // The arrows at the board's edge keep the panel on it.
    key(Key::Digit1);
    for (int i = 0; i < 10; ++i) key(Key::Up);
    for (int i = 0; i < 10; ++i) key(Key::Left);
    EXPECT_EQ(m.keyCell, 0);
}

TEST(PlayKeys, EachButtonKeyPressesItsButtonOnlyWhereAFingerCould) {
    struct Case {
        const char* name;
        Key key;
        bool ctrl;
        size_t placementsLeft;   // of two made
        int hintsSpent;
    };
    const Case cases[] = {
        {"U undoes", Key::U, false, 1, 0},
        {"Backspace undoes", Key::Backspace, false, 1, 0},
        {"Ctrl+Z undoes", Key::Z, true, 1, 0},
        {"Z alone does nothing", Key::Z, false, 2, 0},
        {"C starts over", Key::C, false, 0, 0},
        {"Delete starts over", Key::Delete, false, 0, 0},
        {"I: no hint once panels are placed (the button is off)", Key::I, false, 2, 0},
        {"a key of no button does nothing", Key::Other, false, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayDriver d;
        GameMgr& m = d.open(0, 1);
        Keys key(d);
        const std::vector<int> order = d.placementOrder();
        key.place(order[0]);
        key.place(order[1]);
        ASSERT_EQ(m.historyList.size(), 2u);
        const int hints = m.hintRemainCount;
        // While the settings cover the buttons, none of the keys reaches them.
        d.pressButton(*m.settingBtn);
        d.game->pressKey(c.key, c.ctrl);
        EXPECT_EQ(m.historyList.size(), 2u);
        d.game->pressKey(Key::Escape);
        ASSERT_FALSE(m.settingLayer->active);
        d.game->pressKey(c.key, c.ctrl);
        d.game->runFor(PlayDriver::PLACEMENT);
        EXPECT_EQ(m.historyList.size(), c.placementsLeft);
        EXPECT_EQ(hints - m.hintRemainCount, c.hintsSpent);
    }
}

TEST(PlayKeys, IOnAnEmptyBoardTakesAHint) {
    PlayDriver d;
    GameMgr& m = d.open(0, 1);
    const int hints = m.hintRemainCount;
    d.game->pressKey(Key::I);
    d.game->runFor(PlayDriver::PLACEMENT);
    EXPECT_EQ(m.hintRemainCount, hints - 1);
    EXPECT_EQ(m.useHintCount, 1);
}

TEST(PlayKeys, NumbersAndTabPickOnlyFreeSlots) {
    PlayDriver d;
    GameMgr& m = d.open(0, 1);   // three panels
    ASSERT_EQ(m.pieceCount(), 3);
    Keys key(d);
    // Place the panel of the middle slot, if the rules let it go first; else the first one.
    const std::vector<int> order = d.placementOrder();
    key.place(order[0]);
    const int used = d.slotOfPiece(order[0]);
    ASSERT_TRUE(m.selPanelMgrs[static_cast<size_t>(used)]->isUse);
    // Tab goes on from the focused slot (the one just placed) to the next free one, round
    // the tray; Shift+Tab the other way.
    const int a = (used + 1) % 3, b = (used + 2) % 3;
    key(Key::Tab);
    EXPECT_EQ(m.keyHeldSlot, a);
    const int cell = m.keyCell;
    key(Key::Tab);
    EXPECT_EQ(m.keyHeldSlot, b);
    EXPECT_EQ(m.keyCell, cell);   // the new panel comes where the last one was aimed
    key(Key::Tab);
    EXPECT_EQ(m.keyHeldSlot, a);
    key(Key::Tab, true);
    EXPECT_EQ(m.keyHeldSlot, b);
    const std::vector<int> free{a, b};
    key(support::digitKey(used + 1));   // a used slot: nothing changes
    EXPECT_EQ(m.keyHeldSlot, free[1]);
    key(Key::Digit9);                   // no ninth panel
    EXPECT_EQ(m.keyHeldSlot, free[1]);
    key(support::digitKey(free[0] + 1));
    EXPECT_EQ(m.keyHeldSlot, free[0]);
}

TEST(PlayKeys, AFingerPutsTheHeldPanelBackHidesTheRingAndDragsAsEver) {
    PlayDriver d;
    GameMgr& m = d.open(0, 1);
    Keys key(d);
    key(Key::Digit1);
    ASSERT_EQ(m.keyHeldSlot, 0);
    EXPECT_TRUE(m.focusRing->shown());
    d.game->tap({0, -540});   // below the tray: nothing there takes it
    EXPECT_EQ(m.keyHeldSlot, -1);
    EXPECT_FALSE(m.pickPanelMgr->root->active);
    EXPECT_FALSE(m.focusRing->shown());
    d.placeRemaining();
    d.game->runFor(PlayDriver::RESULT);
    EXPECT_TRUE(m.resultObj->active);
    EXPECT_FALSE(m.focusRing->shown());
}

TEST(PlayKeys, NothingIsHeldWhileTheCoverIsUpOrTheKeyListIsOpen) {
    PlayDriver d;
    GameMgr& m = d.open(0, 1, false);
    d.game->runFor(0.5f);   // the intro's cover is up
    ASSERT_TRUE(m.fadeShown());
    d.game->pressKey(Key::Digit1);
    EXPECT_EQ(m.keyHeldSlot, -1);
    d.game->runFor(PlayDriver::INTRO);
    d.game->pressKey(Key::H);
    ASSERT_TRUE(m.keyHelp->shown());
    d.game->pressKey(Key::Digit1);   // the list takes every key
    EXPECT_EQ(m.keyHeldSlot, -1);
    d.game->pressKey(Key::Escape);
    EXPECT_FALSE(m.keyHelp->shown());
    d.game->pressKey(Key::Digit1);
    EXPECT_EQ(m.keyHeldSlot, 0);
    // A touch on the list closes it and reaches nothing under it.
    d.game->pressKey(Key::F1);
    ASSERT_TRUE(m.keyHelp->shown());
    d.pressButton(*m.settingBtn);
    EXPECT_FALSE(m.keyHelp->shown());
    EXPECT_FALSE(m.settingLayer->active);
}

TEST(PlayKeys, TurningByKeysFollowsTheLevelAsATapDoes) {
    struct Case {
        int level;
        bool turns;
    };
    for (const Case c : {Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.level);
        PlayDriver d;
        GameMgr& m = d.open(c.level, 1);
        // A slot whose panel looks different turned (not a square or a single cell).
        int slot = 0;
        while (slot < m.pieceCount() &&
               Const::tapSuccessor(m.selPanelArray[static_cast<size_t>(slot)]) == m.selPanelArray[static_cast<size_t>(slot)])
            ++slot;
        ASSERT_LT(slot, m.pieceCount());
        auto panel = [&] { return m.selPanelArray[static_cast<size_t>(slot)]; };
        const int before = panel();
        d.game->pressKey(support::digitKey(slot + 1));
        d.game->pressKey(Key::R);
        EXPECT_EQ(panel() != before, c.turns);
        // The held panel shows the slot's shape, turned or not.
        std::vector<Vec2> shown;
        for (Node* n : m.pickPanelMgr->panelBaseImgs)
            if (n->active) shown.push_back(n->position * (1.0f / m.BASE_PANEL_SIZE));
        std::vector<Vec2> cells = Const::retPanelInfo(panel());
        cells.insert(cells.begin(), Vec2{0, 0});
        EXPECT_EQ(shown, cells);
        // Space on a focused slot that is not held turns it too.
        d.game->pressKey(Key::Escape);
        const int held = panel();
        d.game->pressKey(Key::Space);
        EXPECT_EQ(panel() != held, c.turns);
        EXPECT_EQ(m.keyHeldSlot, -1);
    }
}

TEST(PlayKeys, ArrowsMoveTheFocusBetweenSlotsAndButtonsAndEnterPresses) {
    PlayDriver d;
    GameMgr& m = d.open(0, 1);
    for (Key other : {Key::A, Key::Z, Key::Other}) d.game->pressKey(other);
    EXPECT_FALSE(m.focusRing->shown());   // keys that do not use the ring leave it hidden
    d.game->pressKey(Key::Right);   // the first arrow shows the ring on the first slot
    ASSERT_EQ(m.focusRing->target(), m.selPanelMgrs[0]->btnImg);
    d.game->pressKey(Key::Right);
    EXPECT_EQ(m.focusRing->target(), m.selPanelMgrs[1]->btnImg);
    d.game->pressKey(Key::Enter);   // Enter on a slot holds its panel
    EXPECT_EQ(m.keyHeldSlot, 1);
    d.game->pressKey(Key::Escape);
    d.game->pressKey(Key::Up);
    EXPECT_EQ(m.focusRing->target(), m.hintBtn->btnImg);   // undo and refresh are off
    d.game->pressKey(Key::Right);
    EXPECT_EQ(m.focusRing->target(), m.homeBtn->btnImg);
    d.game->pressKey(Key::Up);      // nothing above: it stays
    EXPECT_EQ(m.focusRing->target(), m.homeBtn->btnImg);
    d.game->pressKey(Key::Enter);
    d.game->runFor(1.2f);
    EXPECT_EQ(d.game->director.sceneName(), "TitleScene");
}

TEST(PlayKeys, TheVideoOfferAndTheResultAreAnsweredByKeys) {
    PlayDriver d;
    GameMgr& m = d.open(0, 1);
    m.hintRemainCount = 0;
    d.game->pressKey(Key::I);       // no hints left: the offer slides in
    d.game->runFor(0.55f);
    ASSERT_TRUE(m.movieLayer->active);
    EXPECT_EQ(m.focusRing->target(), m.movieYesBtn->btnImg);
    d.game->pressKey(Key::Right);
    EXPECT_EQ(m.focusRing->target(), m.movieNoBtn->btnImg);
    d.game->pressKey(Key::Digit1);  // the tray is under the offer
    EXPECT_EQ(m.keyHeldSlot, -1);
    d.game->pressKey(Key::Enter);
    d.game->runFor(0.55f);
    EXPECT_FALSE(m.movieLayer->active);
    EXPECT_EQ(d.game->audio.countPlayed("game/negative"), 1);

    Keys key(d);
    for (int p : d.placementOrder()) key.place(p);
    d.game->runFor(PlayDriver::RESULT);
    ASSERT_TRUE(m.resultObj->active);
    EXPECT_EQ(m.focusRing->target(), m.rNextBtn->btnImg);
    d.game->pressKey(Key::Down);
    EXPECT_NE(m.focusRing->target(), m.rNextBtn->btnImg);
    d.game->pressKey(Key::Up);
    d.game->pressKey(Key::Enter);
    d.game->runFor(PlayDriver::INTRO + 2.0f);
    EXPECT_EQ(m.selStageNo, 2);
    EXPECT_FALSE(m.resultObj->active);
}

TEST(PlayKeys, TheKeyListKeepsWithinAShortWindow) {
    for (const Vec2 window : {Vec2{640, 1136}, Vec2{768, 1024}, Vec2{1920, 1080}}) {
        SCOPED_TRACE(window.x);
        PlayDriver d;
        d.game->director.setViewport(Viewport{window.x, window.y});
        GameMgr& m = d.open(0, 1);
        d.game->pressKey(Key::Question);
        ASSERT_TRUE(m.keyHelp->shown());
        const Node* card = m.keyHelp->node().find("card");
        ASSERT_NE(card, nullptr);
        // The card's tall bar spans its whole height.
        const float half = card->find("down")->size.y / 2.0f * card->worldTransform().d;
        EXPECT_LT(card->worldPosition().y + half, m.viewport().top());
        EXPECT_GT(card->worldPosition().y - half, m.viewport().bottom());
        EXPECT_LE(card->worldTransform().d, 1.0f);
    }
}

}  // namespace
}  // namespace tangrelle::scenario
