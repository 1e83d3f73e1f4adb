/*
 * Checks the nodes of the scene tree: ownership and lookup, copying of subtrees, and how ancestors
 * affect a node's position, hit box and activity. A parent owns its children: addChild hands back
 * a plain pointer, detach passes ownership to the caller and adopt takes it over again. Expected
 * positions and box edges are worked out by hand.
 */
#include <gtest/gtest.h>

#include "platform/Node.h"

namespace tangrelle {
namespace {

// Rotated positions are not exact in floats, hence the tolerance.
void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

TEST(NodeTest, TreeOwnershipAndLookup) {
    Node root("root");
    Node* a = root.addChild("a");
    Node* b = a->addChild("b");
    Node* c = b->addChild("c");
    EXPECT_EQ(c->parent(), b);
    EXPECT_EQ(root.findPath("a/b/c"), c);
    EXPECT_EQ(root.findPath("a/b"), b);
    EXPECT_EQ(root.find("b"), nullptr);  // direct children only
    // The first four have an empty part somewhere; the last has a second part that names no child.
    for (const char* bad : {"", "a//b", "a/b/", "/a", "a/x"}) {
        EXPECT_EQ(root.findPath(bad), nullptr) << bad;
    }

    auto detached = b->detach();
    EXPECT_EQ(detached.get(), b);
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_TRUE(a->children().empty());
    root.adopt(std::move(detached));
    EXPECT_EQ(root.children().back().get(), b);
    EXPECT_EQ(root.findPath("b/c"), c);

    // Adopting an ancestor would close a loop: refused, the tree stays as it was.
    std::unique_ptr<Node> bOwned = b->detach();
    // c lies inside b, so deleting the refused b would delete c during its own call. adopt has
    // taken the pointer and returns null, which leaves b reachable only through the raw pointer.
    // It must be given an owner again exactly once, or it leaks.
    EXPECT_EQ(c->adopt(std::move(bOwned)), nullptr);
    EXPECT_TRUE(c->children().empty());
    EXPECT_EQ(c->parent(), b);
    root.adopt(std::unique_ptr<Node>(b));  // the refused node was left alive, unowned
    EXPECT_EQ(root.findPath("b/c"), c);
}

TEST(NodeTest, CloneCopiesSubtreeButNotHandlers) {
    Node root;
    Node templ("row");
    templ.position = {3, 4};
    templ.scale = {-1, 2};
    templ.rotation = 30;
    templ.size = {10, 20};
    templ.color = {0.5f, 0.25f, 1, 0.5f};
    templ.picture = "panel/base/3";
    templ.setText("hello");
    templ.clipChildren = true;
    templ.active = false;
    templ.onPointer = [](Node&, const PointerEvent&) { return true; };
    Node* label = templ.addChild("label");
    label->setText("x");
    label->onPointer = [](Node&, const PointerEvent&) { return true; };

    Node* copy = templ.cloneUnder(root);
    ASSERT_EQ(copy->parent(), &root);
    EXPECT_EQ(copy->name, "row");
    EXPECT_EQ(copy->position, (Vec2{3, 4}));
    EXPECT_EQ(copy->scale, (Vec2{-1, 2}));
    EXPECT_EQ(copy->rotation, 30);
    EXPECT_EQ(copy->size, (Vec2{10, 20}));
    EXPECT_EQ(copy->color, (Color{0.5f, 0.25f, 1, 0.5f}));
    EXPECT_EQ(copy->picture, "panel/base/3");
    ASSERT_TRUE(copy->text);
    EXPECT_EQ(copy->text->value, "hello");
    EXPECT_TRUE(copy->clipChildren);
    EXPECT_FALSE(copy->active);
    // Code that clones a template has to set the handlers of the copy and of its children itself.
    EXPECT_FALSE(copy->onPointer);
    Node* copiedLabel = copy->find("label");
    ASSERT_NE(copiedLabel, nullptr);
    EXPECT_NE(copiedLabel, label);
    EXPECT_EQ(copiedLabel->parent(), copy);
    EXPECT_FALSE(copiedLabel->onPointer);
    // The copy is independent of the template.
    copiedLabel->text->value = "changed";
    // The text is copied by value, not shared, so writing to the copy leaves the template's label
    // as it was.
    EXPECT_EQ(label->text->value, "x");
}

TEST(NodeTest, WorldTransformComposesScaleRotationAndMirror) {
    Node root;
    Node* parent = root.addChild();
    parent->position = {100, 50};
    parent->rotation = 90;  // counter-clockwise
    // With equal x and y scale the result does not depend on whether scale or rotation is applied
    // first.
    parent->scale = {2, 2};
    Node* child = parent->addChild();
    child->position = {10, 0};
    // Rotated 90 degrees CCW, (10, 0) becomes (0, 10), doubled, then moved.
    expectNear(child->worldPosition(), {100, 70});

    Node* mirror = root.addChild();
    mirror->scale = {-1, 1};
    Node* m = mirror->addChild();
    m->position = {5, 7};
    expectNear(m->worldPosition(), {-5, 7});
}

TEST(NodeTest, ContainsWorldPointUsesAbsoluteWorldScale) {
    Node root;
    Node* parent = root.addChild();
    parent->position = {100, 0};
    // The 10 x 10 box becomes 20 x 5 around (100, 0): x from 90 to 110, y from -2.5 to 2.5. With
    // the sign kept, the width would be -20 and no point could lie inside.
    parent->scale = {-2, 0.5f};  // mirrored: the box must not flip inside out
    Node* box = parent->addChild();
    box->size = {10, 10};
    struct Case { Vec2 p; bool inside; };
    const Case cases[] = {
        {{100, 0}, true},   {{109.9f, 0}, true}, {{90.1f, 0}, true}, {{111, 0}, false},
        {{100, 2.4f}, true}, {{100, 2.6f}, false}, {{89, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(box->containsWorldPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
    }
    // Without a width, even the box's own centre counts as outside.
    box->size = {0, 10};
    EXPECT_FALSE(box->containsWorldPoint({100, 0}));
}

TEST(NodeTest, ActiveInHierarchyFollowsAncestors) {
    Node root;
    Node* a = root.addChild();
    Node* b = a->addChild();
    EXPECT_TRUE(b->activeInHierarchy());
    // Only a's own flag changes: b is inactive through it, and nothing passes up to root.
    a->active = false;
    EXPECT_FALSE(b->activeInHierarchy());
    EXPECT_TRUE(root.activeInHierarchy());
}

}  // namespace
}  // namespace tangrelle
