#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/RecyclingList.h"
#include "support/TestGame.h"

namespace tangrelle {
namespace {

using doubles::TestGame;

// A screen with a 600 x 800 list of rows of 150 (five stage buttons in the game; one
// button per row here), fed by the screen itself.
class ListScreen : public Screen, public RecyclingListSource {
public:
    ListScreen(Services& s, const Viewport& v) : Screen(s, v) {
        templ_ = root().addChild("rowTemplate");
        templ_->active = false;
        templ_->size = {600, 150};
        Node* button = templ_->addChild("button");
        button->size = {100, 100};
        Node* view = root().addChild("viewport");
        view->size = {600, 800};
        list = std::make_unique<RecyclingList>(*view, *templ_);
        list->setSource(this);
    }
    int rowCount() override { return rows; }
    float rowSize(int) override { return 150.0f; }
    Node* rowView(RecyclingList& l, int row) override {
        ++requests[row];
        Node* node = l.obtainRow();
        node->name = "row" + std::to_string(row);
        node->find("button")->onPointer = [this, row](Node&, const PointerEvent& e) {
            const char* phase = e.phase == PointerPhase::Press     ? "press"
                                : e.phase == PointerPhase::Release ? "release"
                                : e.phase == PointerPhase::Cancel  ? "cancel"
                                                                   : nullptr;
            if (phase) buttonEvents.push_back(std::to_string(row) + " " + phase);
            return e.phase != PointerPhase::Drag;  // drags bubble to the list
        };
        return node;
    }
    void update(float dt) override { list->update(dt); }
    void onWheel(float dy) override { list->onWheel(dy); }

    // Layout y of a shown row's centre, or a large value when it is not alive.
    float rowY(int row) {
        Node* n = list->content().find("row" + std::to_string(row));
        return n && n->activeInHierarchy() ? n->worldPosition().y : 1e9f;
    }

    int rows = 20;
    std::unique_ptr<RecyclingList> list;
    std::map<int, int> requests;
    std::vector<std::string> buttonEvents;

private:
    Node* templ_;
};

struct ListFixture : ::testing::Test {
    TestGame game;
    ListScreen* screen = nullptr;
    void SetUp() override {
        game.director.registerScene("List", [](Services& s, const Viewport& v) {
            return std::make_unique<ListScreen>(s, v);
        });
        game.start("List");
        screen = &game.screenAs<ListScreen>();
        screen->list->reload();
    }
    RecyclingList& list() { return *screen->list; }
};

TEST_F(ListFixture, OnlyRowsInViewAreAliveWhileScrollingTopToBottom) {
    EXPECT_EQ(list().aliveRowCount(), 6);  // 0..750 lie inside the top 800
    EXPECT_FLOAT_EQ(list().maxOffset(), 20 * 150 - 800);
    EXPECT_FLOAT_EQ(screen->rowY(0), 400 - 75);  // from the top edge downward
    EXPECT_FLOAT_EQ(screen->rowY(5), 400 - 75 - 5 * 150);
    int most = 0;
    while (list().offset() < list().maxOffset()) {
        list().scrollBy(7);
        most = std::max(most, list().aliveRowCount());
        // Every alive row sits where its index says.
        for (int r = 0; r < 20; ++r) {
            const float y = screen->rowY(r);
            if (y < 1e8f) {
                EXPECT_FLOAT_EQ(y, 400 - 75 - 150 * r + list().offset()) << r;
            }
        }
    }
    EXPECT_LE(most, 7);
    EXPECT_LE(list().createdRowCount(), 8);  // row objects are reused, not made per row
    EXPECT_FLOAT_EQ(list().offset(), 2200);
    EXPECT_LT(screen->rowY(19), 1e8f);
    EXPECT_GT(screen->rowY(0), 1e8f);
    // Rows are asked for again when they come back into view.
    EXPECT_EQ(screen->requests[0], 1);
    list().scrollTo(0);
    EXPECT_EQ(screen->requests[0], 2);
    EXPECT_EQ(screen->requests[19], 1);
}

TEST_F(ListFixture, ScrollClampsAndWheelMovesOneRowPerNotch) {
    list().scrollTo(-50);
    EXPECT_EQ(list().offset(), 0);
    list().scrollTo(1e6f);
    EXPECT_EQ(list().offset(), 2200);
    list().scrollTo(0);
    game.director.queueWheel(-1);  // towards the player: later rows
    game.tick();
    EXPECT_FLOAT_EQ(list().offset(), 150);
    game.director.queueWheel(2);
    game.tick();
    EXPECT_FLOAT_EQ(list().offset(), 0);
}

TEST_F(ListFixture, DragOnARowButtonScrollsAndCancelsTheButton) {
    const Vec2 onRow1{0, 400 - 75 - 150};
    // A small wobble stays a tap on the button.
    game.press(onRow1);
    game.drag(onRow1 + Vec2{0, 5});
    game.release(onRow1 + Vec2{0, 5});
    EXPECT_EQ(screen->buttonEvents, (std::vector<std::string>{"1 press", "1 release"}));
    EXPECT_EQ(list().offset(), 0);

    screen->buttonEvents.clear();
    game.press(onRow1);
    for (int i = 1; i <= 10; ++i) game.drag(onRow1 + Vec2{0, 10.0f * i});
    EXPECT_NEAR(list().offset(), 100, 1e-3f);  // the content follows the finger one to one
    game.release(onRow1 + Vec2{0, 100});
    EXPECT_EQ(screen->buttonEvents, (std::vector<std::string>{"1 press", "1 cancel"}));
}

TEST_F(ListFixture, InertiaAfterReleaseDecaysToAStop) {
    const Vec2 start{0, 0};
    game.press(start);
    for (int i = 1; i <= 5; ++i) game.drag(start + Vec2{0, 20.0f * i});
    const float atRelease = list().offset();
    game.release(start + Vec2{0, 100});
    game.tick();
    const float v0 = list().velocity();
    EXPECT_GT(v0, 0.0f);
    EXPECT_GT(list().offset(), atRelease);  // keeps moving after the finger left
    game.tick(30);
    EXPECT_LT(list().velocity(), v0);
    game.tick(600);
    EXPECT_EQ(list().velocity(), 0.0f);
    const float rest = list().offset();
    game.tick(10);
    EXPECT_EQ(list().offset(), rest);
    // A press stops a moving list.
    list().scrollTo(0);
    game.press(start);
    for (int i = 1; i <= 5; ++i) game.drag(start + Vec2{0, 40.0f * i});
    game.release(start + Vec2{0, 200});
    game.tick(2);
    game.press({0, 390});  // lands on a row's button: the list stops all the same
    const float held = list().offset();
    game.tick(5);
    EXPECT_EQ(list().offset(), held);
}

TEST_F(ListFixture, ReloadGoesBackToTopAndAsksTheSourceAgain) {
    list().scrollTo(900);
    screen->rows = 3;  // fewer rows than fit: nothing to scroll
    list().reload();
    EXPECT_EQ(list().offset(), 0);
    EXPECT_EQ(list().maxOffset(), 0);
    EXPECT_EQ(list().aliveRowCount(), 3);
    EXPECT_EQ(screen->requests[0], 2);
    screen->rows = 0;
    list().reload();
    EXPECT_EQ(list().aliveRowCount(), 0);
    list().scrollBy(100);
    EXPECT_EQ(list().offset(), 0);
}

}  // namespace
}  // namespace tangrelle
