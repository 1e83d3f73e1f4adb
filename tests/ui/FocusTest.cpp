// The keyboard focus pieces: where an arrow goes, the ring around any box, the key list.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ui/FocusNav.h"
#include "ui/FocusRing.h"
#include "ui/KeyFocus.h"
#include "ui/KeyHelp.h"

namespace tangrelle::ui {
namespace {

// A row of three buttons above a row of two, as the play screen's buttons over its tray.
const std::vector<Vec2> LAYOUT = {{-120, 100}, {0, 100}, {120, 100}, {-200, 0}, {60, 0}};

TEST(FocusNav, AnArrowGoesToTheNearestElementThatWayPreferringOneInLine) {
    struct Case {
        const char* what;
        Vec2 from;
        Vec2 direction;
        int expected;
    };
    const Case cases[] = {
        {"right along the row", LAYOUT[0], {1, 0}, 1},
        {"left along the row", LAYOUT[2], {-1, 0}, 1},
        {"no element further right", LAYOUT[2], {1, 0}, -1},
        {"down to the nearer one below", LAYOUT[1], {0, -1}, 4},
        {"down from the left end", LAYOUT[0], {0, -1}, 3},
        {"up from below goes to the one most in line", LAYOUT[4], {0, 1}, 1},
        {"up from the lower left", LAYOUT[3], {0, 1}, 0},
        {"nothing above the top row", LAYOUT[1], {0, 1}, -1},
        // Beside rather than beyond: an element level with the start is not "up".
        {"an element just beside does not count", {0, 0.5f}, {0, 1}, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(nearestInDirection(LAYOUT, c.from, c.direction), c.expected) << c.what;
    EXPECT_EQ(nearestInDirection({}, {0, 0}, {1, 0}), -1);
}

TEST(FocusNav, OnlyTheArrowsHaveADirection) {
    EXPECT_EQ(arrowDirection({Key::Up}), (Vec2{0, 1}));     // y up, as the layout
    EXPECT_EQ(arrowDirection({Key::Down}), (Vec2{0, -1}));
    EXPECT_EQ(arrowDirection({Key::Left}), (Vec2{-1, 0}));
    EXPECT_EQ(arrowDirection({Key::Right}), (Vec2{1, 0}));
    EXPECT_EQ(arrowDirection({Key::Tab}), (Vec2{0, 0}));
    EXPECT_EQ(arrowDirection({Key::Enter}), (Vec2{0, 0}));
}

// The ring's outer box in the parent's space, from its pieces.
struct Box {
    float left, right, bottom, top;
};
Box outer(const FocusRing& ring) {
    Box b{1e9f, -1e9f, 1e9f, -1e9f};
    const Vec2 at = ring.node().position;
    for (const auto& piece : ring.node().children()) {
        if (!piece->active) continue;
        b.left = std::min(b.left, at.x + piece->position.x - piece->size.x / 2);
        b.right = std::max(b.right, at.x + piece->position.x + piece->size.x / 2);
        b.bottom = std::min(b.bottom, at.y + piece->position.y - piece->size.y / 2);
        b.top = std::max(b.top, at.y + piece->position.y + piece->size.y / 2);
    }
    return b;
}

TEST(FocusRing, SurroundsItsTargetAtAnyScaleAndFollowsIt) {
    Node root;
    Node* group = root.addChild("group");
    group->position = {50, -30};
    group->scale = {0.5f, 0.5f};   // a group fitted to a short window
    Node* button = group->addChild("button");
    button->position = {100, 40};
    button->size = {300, 110};
    FocusRing ring(root);
    EXPECT_FALSE(ring.shown());
    ring.track(button);
    ASSERT_TRUE(ring.shown());
    const float m = FocusRing::MARGIN;
    Box b = outer(ring);
    // The button's drawn box: centre (100, -10), 150 x 55.
    EXPECT_NEAR(b.left, 100 - 75 - m, 0.01f);
    EXPECT_NEAR(b.right, 100 + 75 + m, 0.01f);
    EXPECT_NEAR(b.bottom, -10 - 27.5f - m, 0.01f);
    EXPECT_NEAR(b.top, -10 + 27.5f + m, 0.01f);
    // Every piece is drawn at the band's width across: never squeezed.
    for (const auto& piece : ring.node().children())
        EXPECT_TRUE(piece->size.x == FocusRing::BAND || piece->size.y == FocusRing::BAND ||
                    piece->size == (Vec2{FocusRing::CORNER, FocusRing::CORNER}))
            << piece->name;

    button->position.y += 100;   // a list scrolled
    ring.update();
    EXPECT_NEAR(outer(ring).top, 40 + 27.5f + m, 0.01f);
    // Something added to the parent later is still drawn under the ring.
    root.addChild("layer");
    ring.update();
    EXPECT_EQ(root.children().back().get(), &ring.node());
    // A hidden target hides the ring, and it comes back with it.
    group->active = false;
    ring.update();
    EXPECT_FALSE(ring.shown());
    group->active = true;
    ring.update();
    EXPECT_TRUE(ring.shown());
    ring.hide();
    EXPECT_FALSE(ring.shown());
}

TEST(FocusRing, ATinyTargetStillGetsAWholeRing) {
    Node root;
    Node* dot = root.addChild("dot");
    dot->size = {4, 4};
    FocusRing ring(root);
    ring.track(dot);
    const Box b = outer(ring);
    EXPECT_NEAR(b.right - b.left, 2 * FocusRing::CORNER, 0.01f);
    EXPECT_NEAR(b.top - b.bottom, 2 * FocusRing::CORNER, 0.01f);
}

TEST(KeyHelp, OpensOnAHelpKeyAndClosesOnAHelpKeyEscEnterOrATouch) {
    Node root;
    KeyHelp help(root, "KEYS", {{"Enter", "place it"}, {"Esc", "put it back"}}, "close");
    const Viewport v{640, 1136};
    for (Key k : {Key::Question, Key::H, Key::F1}) EXPECT_TRUE(KeyHelp::isHelpKey({k})) << static_cast<int>(k);
    for (Key k : {Key::Enter, Key::Escape, Key::Digit1, Key::A}) EXPECT_FALSE(KeyHelp::isHelpKey({k}));
    for (Key closing : {Key::Question, Key::H, Key::F1, Key::Escape, Key::Enter}) {
        help.show(v);
        ASSERT_TRUE(help.shown());
        help.onKey({Key::Digit1});
        help.onKey({Key::Left});
        EXPECT_TRUE(help.shown());
        help.onKey({closing});
        EXPECT_FALSE(help.shown()) << static_cast<int>(closing);
    }
    help.show(v);
    PointerEvent release;
    release.phase = PointerPhase::Release;
    help.node().onPointer(const_cast<Node&>(help.node()), release);
    EXPECT_FALSE(help.shown());
}

TEST(PressLikeFinger, GivesTheNodesHandlerAPressAndAReleaseOnItsCentre) {
    Node root;
    Node* n = root.addChild("n");
    n->position = {30, 40};
    n->size = {10, 10};
    EXPECT_FALSE(pressLikeFinger(*n));   // takes no input
    std::vector<PointerPhase> seen;
    n->onPointer = [&](Node& self, const PointerEvent& e) {
        seen.push_back(e.phase);
        EXPECT_TRUE(self.containsWorldPoint(e.layout));
        return true;
    };
    EXPECT_TRUE(pressLikeFinger(*n));
    EXPECT_EQ(seen, (std::vector<PointerPhase>{PointerPhase::Press, PointerPhase::Release}));
}

// Any screen of BtnMgr buttons: what a finger could press takes the focus, in the order given.
struct Pushed : ButtonTarget {
    std::vector<std::string> names;
    void pushBtn(const std::string& name) override { names.push_back(name); }
};

TEST(KeyFocus, WalksTheButtonsAFingerCouldPressAndPressesTheMarkedOne) {
    Node root;
    TweenRunner tweens;
    Pushed target;
    std::vector<std::unique_ptr<BtnMgr>> owned;
    auto button = [&](const std::string& name, Vec2 at) {
        Node* n = root.addChild(name);
        n->position = at;
        n->size = {100, 100};
        owned.push_back(std::make_unique<BtnMgr>(*n, name, tweens));
        owned.back()->titleMgr = &target;
        return owned.back().get();
    };
    BtnMgr* copy = button("COPY", {-150, 0});
    BtnMgr* paste = button("PASTE", {150, 0});
    BtnMgr* close = button("CLOSE", {0, -200});
    BtnMgr* off = button("OFF", {0, 200});
    off->setEnable(false);
    Node* cover = root.addChild("cover");   // a window over the left button
    cover->position = {-150, 0};
    cover->size = {120, 120};
    cover->onPointer = [](Node&, const PointerEvent&) { return true; };
    std::vector<Node*> targets = reachableButtons(root, {copy, paste, close, off});
    EXPECT_EQ(targets, (std::vector<Node*>{paste->btnImg, close->btnImg}));
    cover->active = false;
    targets = reachableButtons(root, {copy, paste, close, off});
    ASSERT_EQ(targets.size(), 3u);

    KeyFocus focus(root);
    EXPECT_FALSE(focus.onKey({Key::Digit1}, targets));   // not a focus key
    EXPECT_TRUE(focus.onKey({Key::Right}, targets));     // shows it on the first
    focus.update(targets, false);
    EXPECT_EQ(focus.ring().target(), copy->btnImg);
    focus.onKey({Key::Right}, targets);
    EXPECT_EQ(focus.current(), paste->btnImg);
    focus.onKey({Key::Down}, targets);
    EXPECT_EQ(focus.current(), close->btnImg);
    focus.onKey({Key::Tab}, targets);                    // round to the first
    EXPECT_EQ(focus.current(), copy->btnImg);
    focus.onKey({Key::Tab, false, true}, targets);
    EXPECT_EQ(focus.current(), close->btnImg);
    focus.onKey({Key::Enter}, targets);
    focus.onKey({Key::Space}, targets);
    EXPECT_EQ(target.names, (std::vector<std::string>{"CLOSE", "CLOSE"}));
    // Hidden during a fade; a touch hides it until the next key.
    focus.update(targets, true);
    EXPECT_FALSE(focus.ring().shown());
    focus.update(targets, false);
    EXPECT_TRUE(focus.ring().shown());
    focus.onPointerUsed();
    focus.update(targets, false);
    EXPECT_FALSE(focus.ring().shown());
    // A button gone from the targets hands the focus to the first one.
    focus.onKey({Key::Left}, {paste->btnImg});
    EXPECT_EQ(focus.current(), paste->btnImg);
}

}  // namespace
}  // namespace tangrelle::ui
