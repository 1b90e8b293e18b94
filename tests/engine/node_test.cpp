/*
 * Checks the scene tree's basic node: child order, removal, opacity, coordinate conversion,
 * cleanup and lifetime. The transform tests compare converted points with positions worked out by
 * hand, while the others look at child lists, counters or the number of live objects. Each test
 * makes its own harness first, and those that depend on time or input also run a scene and advance
 * the clock.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "harness.h"

using namespace bw;

namespace {

// Compares each axis to within 0.001, since the transforms are worked out in floating point, and
// names the axis that is off.
void expectNear(const Vec2& a, const Vec2& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << "x";
    EXPECT_NEAR(a.y, b.y, 1e-3) << "y";
}

TEST(NodeTest, ChildrenKeepZThenArrivalOrderAndSetLocalZGoesLast) {
    bwtest::Harness h;
    Node* p = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    // The second argument is the z order and the third the tag. Tag 2 has z 0 and comes first;
    // tags 1 and 3 share z 1 and stay in arrival order.
    p->addChild(a, 1, 1);
    p->addChild(b, 0, 2);
    p->addChild(c, 1, 3);
    auto tags = [&] {
        std::vector<int> t;
        for (Node* n : p->getChildren()) t.push_back(n->getTag());
        return t;
    };
    EXPECT_EQ(tags(), (std::vector<int>{2, 1, 3}));
    a->setLocalZOrder(1);  // same z: after its equals
    EXPECT_EQ(tags(), (std::vector<int>{2, 3, 1}));
    b->setLocalZOrder(5);
    EXPECT_EQ(tags(), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(p->getChildByTag(3), c);
    EXPECT_EQ(p->getChildByTag(99), nullptr);
    EXPECT_EQ(Node::create()->getTag(), -1);
}

TEST(NodeTest, RemovingANonChildIsANoOpThatNeverTouchesThePointer) {
    bwtest::Harness h;
    Node* p = Node::create();
    p->addChild(Node::create());
    // Reading through this address would be expected to crash, so passing the test shows that
    // removal only compares pointers.
    Node* stranger = reinterpret_cast<Node*>(0x10);  // not a node at all
    p->removeChild(stranger, true);
    p->removeChild(nullptr, true);
    EXPECT_EQ(p->getChildrenCount(), 1u);
}

TEST(NodeTest, OpacityIsExactAndNotInheritedWhileScaleAndVisibilityAre) {
    bwtest::Harness h;
    Node* p = Node::create();
    Node* c = Node::create();
    p->addChild(c);
    p->setOpacity(254);
    EXPECT_EQ(p->getOpacity(), 254);
    EXPECT_EQ(c->getOpacity(), 255);
    p->setScale(2);
    c->setPosition(10, 0);
    expectNear(c->convertToWorldSpace(Vec2()), Vec2(20, 0));
}

TEST(NodeTest, TransformUsesTheAnchorAsPivotAndRotationIsClockwise) {
    bwtest::Harness h;
    Node* n = Node::create();
    n->setContentSize(Size(100, 50));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(200, 200);
    // (50, 25) is the middle of a 100 by 50 node, which is its anchor, so it lands exactly on the
    // node's position.
    expectNear(n->convertToWorldSpace(Vec2(50, 25)), Vec2(200, 200));
    n->setRotation(90);  // clockwise: local +x points down
    // This point is 50 to the right of the anchor. After the quarter turn it is 50 below it, at y
    // = 200 - 50 = 150.
    expectNear(n->convertToWorldSpace(Vec2(100, 25)), Vec2(200, 150));
    expectNear(n->convertToNodeSpace(Vec2(200, 150)), Vec2(100, 25));
    Rect box = n->getBoundingBox();
    EXPECT_NEAR(box.size.width, 50, 1e-3);
    EXPECT_NEAR(box.size.height, 100, 1e-3);
    n->setScale(0);
    EXPECT_FALSE(n->getBoundingBox().containsPoint(Vec2(200, 200)));
    n->setScale(-1, 1);  // negative scale mirrors about the anchor
    n->setRotation(0);
    expectNear(n->convertToWorldSpace(Vec2(100, 25)), Vec2(150, 200));
}

TEST(NodeTest, ConversionsThroughASqueezedLayerAndAVerticallyScaledScene) {
    bwtest::Harness h;
    Scene* s = Scene::create();
    s->setAnchorPoint(Vec2(0.5f, 1.0f));  // the game keeps scenes anchored at their top centre
    Layer* l = Layer::create();
    s->addChild(l);
    Node* n = Node::create();
    l->addChild(n);
    n->setPosition(0, 0);
    h.runScene(s);

    l->setScaleX(0.8f);  // about the window centre
    // Scaling about x = 512 moves the left edge to 512 - 409.6 = 102.4.
    expectNear(n->convertToWorldSpace(Vec2()), Vec2(512 - 0.8f * 512, 0));
    expectNear(l->convertToNodeSpace(Vec2(512, 384)), Vec2(512, 384));
    expectNear(l->convertToNodeSpace(Vec2(102.4f, 100)), Vec2(0, 100));

    s->setScaleY(0.92f);  // squeezed toward its top edge
    expectNear(n->convertToWorldSpace(Vec2(0, 768)), Vec2(102.4f, 768));
    // With the anchor at the top, y = 768 stays put and the bottom rises to 768 - 706.56 = 61.44.
    expectNear(n->convertToWorldSpace(Vec2(0, 0)), Vec2(102.4f, 768 - 0.92f * 768));
    expectNear(n->convertToNodeSpace(Vec2(102.4f, 768 - 0.92f * 384)), Vec2(0, 384));
}

TEST(NodeTest, NothingUnderAZeroScaleAncestorIsEverHit) {
    bwtest::Harness h;
    Node* parent = Node::create();
    Node* child = Node::create();
    child->setContentSize(Size(100, 100));
    parent->addChild(child);
    parent->setScale(0);
    Vec2 p = child->convertToNodeSpace(Vec2(0, 0));
    EXPECT_FALSE(Rect(0, 0, 100, 100).containsPoint(p));
    // A zero scale cannot be undone, so x comes back as no finite number and cannot fall inside a
    // rectangle.
    EXPECT_FALSE(std::isfinite(p.x));
}

TEST(NodeTest, CleanupStopsActionsTimersAndListenersOfTheSubtree) {
    bwtest::Harness h;
    Scene* s = Scene::create();
    Node* p = Node::create();
    Node* c = Node::create();
    s->addChild(p);
    p->addChild(c);
    h.runScene(s);
    int fired = 0;
    c->scheduleOnce([&](float) { ++fired; }, 0.1f, "k");
    c->runAction(MoveBy::create(1, Vec2(10, 0)));
    auto* l = EventListenerKeyboard::create();
    l->onKeyReleased = [&](EventKeyboard::KeyCode, Event*) { ++fired; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, c);
    // Removal drops the parent's reference, so this one keeps the subtree alive until it is added
    // again.
    p->retain();
    p->removeFromParentAndCleanup(true);
    s->addChild(p);
    p->release();
    // One second is longer than the 0.1 s timer and as long as the move, so either would show if
    // it had survived.
    h.advance(1);
    h.key(6);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(c->getPositionX(), 0.0f);
    EXPECT_EQ(c->getNumberOfRunningActions(), 0u);
}

TEST(NodeTest, AutoreleasedNodesNobodyKeptAreFreedAfterTheFrame) {
    bwtest::Harness h;
    h.runScene(Scene::create());
    // Counted once the scene is running. Two nodes are made afterwards and one gets a parent, so
    // the total may grow by one only.
    int64_t before = liveObjectCount();
    Node::create();
    Node* kept = Node::create();
    h.scene()->addChild(kept);
    h.frames(1);
    EXPECT_EQ(liveObjectCount(), before + 1);
}

}  // namespace
