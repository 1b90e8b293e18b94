/*
 * Checks how the event dispatcher chooses who hears a touch or key. Listeners are tied to scene
 * nodes and write to a shared log, so the order and the absence of entries are what the tests
 * compare. Service goes from the topmost node down; for one-by-one listeners the answer to the
 * began call decides whether moves and ends follow. The tests also switch input off, alter the
 * tree or the listeners between and during dispatches, and check coordinate conversion.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "harness.h"

using namespace bw;

namespace {

// The harness is a member, so each test gets a new one, and it exists before SetUp runs the scene
// on it.
struct InputTest : ::testing::Test {
    bwtest::Harness h;
    Scene* scene = nullptr;
    std::vector<std::string> log;
    EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

    void SetUp() override {
        scene = Scene::create();
        h.runScene(scene);
    }

    // A node at local z `z` with a one-by-one listener that records its calls and claims when told.
    EventListenerTouchOneByOne* listen(Node* parent, const std::string& name, int z, bool claim = true,
                                       bool swallow = false) {
        Node* n = Node::create();
        parent->addChild(n, z);
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The name and the answer are captured by value because they must outlive this call. A
        // false answer means the listener gets no moved or ended for that touch.
        l->onTouchBegan = [this, name, claim](Touch* t, Event*) {
            log.push_back(name + ":began" + std::to_string(t->getId()));
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
        return l;
    }
};

TEST_F(InputTest, EventsWhileOffAreDroppedAndClaimsSurviveTheLock) {
    listen(scene, "a", 0);
    dispatcher()->setEnabled(false);
    h.tap(10, 10);
    h.key(6);
    EXPECT_TRUE(log.empty());

    dispatcher()->setEnabled(true);
    h.down(10, 10, 1);
    dispatcher()->setEnabled(false);
    h.up(10, 10, 1);  // lost
    dispatcher()->setEnabled(true);
    h.down(20, 20, 2);
    h.move(30, 30, 2);
    // Losing the end of touch 1 does not block later touches: touch 2 is claimed and followed as
    // usual, with a single moved entry.
    EXPECT_EQ(log, (std::vector<std::string>{"a:began1", "a:began2", "a:moved"}));

    log.clear();
    h.down(0, 0, 3);
    dispatcher()->setEnabled(false);
    h.move(5, 5, 3);
    dispatcher()->setEnabled(true);
    h.move(6, 6, 3);  // a later move of a touch claimed before the lock
    EXPECT_EQ(log, (std::vector<std::string>{"a:began3", "a:moved"}));
    // One trace entry for each of the three times this test switches input off.
    EXPECT_EQ(h.trace().count("input", {{"enabled", false}}), 3u);
}

TEST_F(InputTest, TopMostIsServedFirstOnlyClaimersFollowAndSwallowingStops) {
    listen(scene, "low", 1);
    listen(scene, "top", 2);
    listen(scene, "shy", 0, /*claim=*/false);
    h.tap(1, 1);
    // Served by falling z: 2, 1, 0. "shy" hears the began but declined it, so it has no ended
    // entry.
    EXPECT_EQ(log, (std::vector<std::string>{"top:began0", "low:began0", "shy:began0", "top:ended", "low:ended"}));

    log.clear();
    listen(scene, "greedy", 3, true, /*swallow=*/true);
    h.tap(1, 1);
    // The new listener sits highest, claims the touch and swallows it, so the three below do not
    // even hear the began.
    EXPECT_EQ(log, (std::vector<std::string>{"greedy:began0", "greedy:ended"}));
}

TEST_F(InputTest, ChildrenOfAHigherSiblingAreOnTopAndNegativeZIsUnderItsParent) {
    Node* parent = Node::create();
    scene->addChild(parent, 1);
    auto* pl = EventListenerTouchOneByOne::create();
    pl->onTouchBegan = [this](Touch*, Event*) { log.push_back("parent"); return false; };
    dispatcher()->addEventListenerWithSceneGraphPriority(pl, parent);
    listen(parent, "under", -1, false);
    listen(parent, "over", 1, false);
    listen(scene, "sibling", 0, false);
    h.tap(0, 0);
    // No listener here claims, so the touch passes through all of them and the log shows the full
    // order. A node's subtree is served as a block: "under" at -1 comes after its parent but still
    // before "sibling", because the parent's z of 1 beats the sibling's 0 first.
    EXPECT_EQ(log, (std::vector<std::string>{"over:began0", "parent", "under:began0", "sibling:began0"}));
}

TEST_F(InputTest, ListenersOffStageAreInactiveAndGoAtCleanup) {
    Node* off = Node::create();
    // This node is never added to the scene, so the test's own reference has to keep it alive
    // until the release at the end.
    off->retain();
    listen(off, "off", 0);
    h.tap(1, 1);
    EXPECT_TRUE(log.empty());
    size_t before = dispatcher()->listenerCount();
    // Removing the child cleans it up, which takes its listener out of the dispatcher; hence
    // exactly one fewer.
    off->removeAllChildren();
    EXPECT_EQ(dispatcher()->listenerCount(), before - 1);
    off->release();
}

TEST_F(InputTest, ChangesDuringADispatchTakeEffectAfterIt) {
    auto* victim = listen(scene, "victim", 0);
    Node* top = Node::create();
    scene->addChild(top, 5);
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("top");
        // The victim's turn has not come yet, since `top` has the higher z. Its removal counts for
        // this touch too, so it must not log.
        dispatcher()->removeEventListener(victim);
        auto* late = EventListenerKeyboard::create();
        late->onKeyReleased = [&](EventKeyboard::KeyCode c, Event*) { log.push_back("key" + std::to_string(int(c))); };
        dispatcher()->addEventListenerWithSceneGraphPriority(late, top);
        auto* lateTouch = EventListenerTouchOneByOne::create();
        lateTouch->onTouchBegan = [&](Touch*, Event*) { log.push_back("lateTouch"); return false; };
        dispatcher()->addEventListenerWithSceneGraphPriority(lateTouch, top);
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, top);
    h.down(1, 1);
    // Only the running callback shows: the removed listener is skipped, and the touch listener
    // added during the dispatch has to wait for a later touch.
    EXPECT_EQ(log, (std::vector<std::string>{"top"}));
    h.up(1, 1);
    h.key(6);
    // Releasing adds nothing because no listener claimed the touch. The key listener added earlier
    // is active by now and hears code 6.
    EXPECT_EQ(log, (std::vector<std::string>{"top", "key6"}));
}

TEST_F(InputTest, OrderFollowsEveryChangeOfTheTreeBetweenTouches) {
    // Each change between two taps must show in the next tap's order of service.
    auto* a = listen(scene, "a", 1);
    listen(scene, "b", 2);
    h.tap(1, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"b:began0", "a:began0", "b:ended", "a:ended"}));

    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> began;
    };
    Node* holder = Node::create();
    Node* aNode = a->getAssociatedNode();
    // The steps build on each other, so their order matters. Global z outranks local z: at -1, "a"
    // drops to last although its local z is 3.
    const Step steps[] = {
        {"local z", [&] { aNode->setLocalZOrder(3); }, {"a:began0", "b:began0"}},
        {"global z", [&] { aNode->setGlobalZOrder(-1); }, {"b:began0", "a:began0"}},
        {"added on top", [&] { listen(scene, "c", 5); }, {"c:began0", "b:began0", "a:began0"}},
        {"disabled", [&] { a->setEnabled(false); }, {"c:began0", "b:began0"}},
        {"enabled", [&] { a->setEnabled(true); }, {"c:began0", "b:began0", "a:began0"}},
        {"off stage", [&] {
             // The scene gives up its hold on removal, so this reference keeps the node alive
             // until the holder takes it. Passing false skips the cleanup, which is why the
             // listener still works once the node is back on stage.
             aNode->retain();
             scene->removeChild(aNode, false);
         },
         {"c:began0", "b:began0"}},
        {"back under a holder", [&] {
             scene->addChild(holder, 10);
             holder->addChild(aNode);
             aNode->release();
             aNode->setGlobalZOrder(0);
         },
         {"a:began0", "c:began0", "b:began0"}},
        {"removed", [&] { dispatcher()->removeEventListener(a); }, {"c:began0", "b:began0"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        log.clear();
        h.down(1, 1);
        EXPECT_EQ(log, step.began);
        // Ends the touch so that the next step starts with a new one; the log was compared before
        // this, so ended entries do not matter.
        h.up(1, 1);
    }
}

TEST_F(InputTest, MultiTouchOffDeliversOnlyTheFirstFinger) {
    std::vector<int> seen;
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [&](const std::vector<Touch*>& ts, Event*) {
        for (auto* t : ts) seen.push_back(t->getId());
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(all, scene);
    Director::getInstance()->setMultiTouchEnabled(false);
    h.down(1, 1, 0);
    h.down(2, 2, 1);
    h.up(1, 1, 0);
    h.down(3, 3, 2);  // the first finger is gone: this one is the first now
    // Finger 1 was dropped because finger 0 was still down. Finger 2 arrived after that one
    // lifted, so it counts as the first.
    EXPECT_EQ(seen, (std::vector<int>{0, 2}));
    Director::getInstance()->setMultiTouchEnabled(true);
    h.down(4, 4, 3);
    // Finger 2 is still down here, so finger 3 is heard only because multi-touch is on again.
    EXPECT_EQ(seen, (std::vector<int>{0, 2, 3}));
}

TEST_F(InputTest, TouchLocationsArriveInDesignUnitsThroughAStretchedWindow) {
    Director::getInstance()->setFrameSize(Size(512, 768));  // half as wide: both axes stretched
    Vec2 got;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        got = t->getLocation();
        return true;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, scene);
    Director::getInstance()->handleTouchesBegin(0, 100, 68);  // window pixels, y down
    // The window is 512 wide for 1024 design units, so x doubles from 100 to 200. The height stays
    // 768 and y flips: 768 - 68 = 700.
    EXPECT_EQ(got, Vec2(200, 700));
    h.down(300, 40, 1);  // design point
    EXPECT_EQ(got, Vec2(300, 40));
}

}  // namespace
