/*
 * Checks how the director swaps scenes: when a pending replacement takes over, what the leaving
 * and passed-over scenes may still do, and how input behaves meanwhile. The tests wrap a named
 * layer in a scene, run it through the harness and step it by seconds or frames, then read the
 * running scene, the harness trace and counters filled by callbacks. The director is shared, so a
 * flag such as the dispatcher's enabled state carries from one call to the next within a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "harness.h"

using namespace bw;

namespace {

// Reports a name chosen per instance as its class name, so a test can tell which screen is up
// through getChildren()[0]->getClassName().
class NamedLayer : public Layer {
public:
    static NamedLayer* create(const std::string& n) {
        auto* l = new NamedLayer();
        l->name = n;
        return autoreleased(l, l->init());
    }
    std::string getClassName() const override { return name; }
    std::string name;
};

// `layer` receives a plain pointer without a retain, so it is usable only while something else,
// normally the scene, keeps the layer alive.
Scene* screen(const std::string& name, Layer** layer = nullptr) {
    Scene* s = Scene::create();
    auto* l = NamedLayer::create(name);
    s->addChild(l);
    if (layer) *layer = l;
    return s;
}

TEST(DirectorTest, ReplacementTakesEffectAfterTheFrameAndCleansTheOldScene) {
    bwtest::Harness h;
    Layer* a = nullptr;
    Scene* sa = screen("A", &a);
    Scene* sb = screen("B");
    sb->retain();  // kept for the replacement a second later
    h.runScene(sa);
    std::vector<std::string> log;
    a->scheduleOnce([&](float) {
        Director::getInstance()->replaceScene(sb);
        log.push_back(std::string("replace, running ") + Director::getInstance()->getRunningScene()->getChildren()[0]->getClassName());
    }, 1.0f, "go");
    // Due at the same moment as the callback that requests the replacement. It must still run,
    // because A stays the running scene until that frame is over.
    a->scheduleOnce([&](float) { log.push_back("same frame on A"); }, 1.0f, "same");
    a->scheduleOnce([&](float) { log.push_back("too late"); }, 1.5f, "late");
    h.advance(1.0);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), sb);
    sb->release();
    h.advance(1.0);
    // The 1.5 s callback is missing even after two seconds, since A's timers went with it at the
    // replacement.
    EXPECT_EQ(log, (std::vector<std::string>{"replace, running A", "same frame on A"}));
    auto scenes = h.trace().find("scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[1]["name"], "B");
    EXPECT_DOUBLE_EQ(scenes[1]["t"].get<double>(), 1.0);
}

TEST(DirectorTest, EveryReplacementPassesThroughTheHook) {
    bwtest::Harness h;
    std::vector<std::pair<Scene*, Scene*>> calls;
    Director::getInstance()->setReplaceSceneHook([&](Scene* r, Scene* in) { calls.push_back({r, in}); });
    Scene* sa = screen("A");
    Scene* sb = screen("B");
    h.runScene(sa);
    auto* t = TransitionMoveInR::create(1.0f, sb);
    Director::getInstance()->replaceScene(t);
    Director::getInstance()->replaceScene(t);  // already pending: nothing
    h.advance(1.2);
    // Nothing to A, A to the transition, and the transition to B. The test never requests the last
    // step itself; the transition makes it once its second is over.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], std::make_pair((Scene*)nullptr, sa));
    EXPECT_EQ(calls[1], std::make_pair(sa, (Scene*)t));
    EXPECT_EQ(calls[2], std::make_pair((Scene*)t, sb));
    EXPECT_EQ(Director::getInstance()->getRunningScene(), sb);
}

TEST(DirectorTest, TransitionLocksInputLetsTheOldSceneStepAndUnlocksAtTheEnd) {
    bwtest::Harness h;
    Layer* a = nullptr;
    Layer* b = nullptr;
    Scene* sa = screen("A", &a);
    sa->retain();  // looked at after it is gone from the stage
    Scene* sb = screen("B", &b);
    sb->retain();  // kept until the transition takes it
    h.runScene(sa);
    int ticksA = 0;
    a->schedule([&](float) { ++ticksA; }, 0.0f, "tick");
    std::vector<double> bFired;
    b->scheduleOnce([&](float) { bFired.push_back(Director::getInstance()->getTotalTime()); }, 0.5f, "b");
    h.advance(0.5);  // b's timer does not count before b enters
    EXPECT_TRUE(bFired.empty());

    Director::getInstance()->getEventDispatcher()->setEnabled(false);  // a lock of the old scene
    Director::getInstance()->replaceScene(TransitionMoveInR::create(1.0f, sb));
    sb->release();
    h.frames(1);
    EXPECT_EQ(h.scene()->getClassName(), "TransitionMoveInR");
    int ticksAtStart = ticksA;
    h.advance(0.5);
    EXPECT_FALSE(h.inputEnabled());
    // An interval of 0 ticks once a frame, and half a second is 30 frames at 60 per second.
    EXPECT_EQ(ticksA, ticksAtStart + 30);  // the old scene keeps stepping
    ASSERT_EQ(bFired.size(), 1u);          // the incoming scene counts from the transition's enter
    // B enters with the transition one frame after 0.5 s, and its timer needs another 0.5 s: 0.5 +
    // 1/60 + 0.5.
    EXPECT_NEAR(bFired[0], 1.0 + 1.0 / 60, 1e-6);
    EXPECT_NEAR(sb->getPositionX(), 512, 1);
    h.advance(0.5);
    EXPECT_EQ(sb->getPositionX(), 0.0f);
    h.frames(2);  // finish, then the hand-over one frame later
    EXPECT_EQ(h.scene(), sb);
    // Input is back on although it was switched off before the transition began: the end of a
    // transition overrides an earlier lock.
    EXPECT_TRUE(h.inputEnabled());
    int ticksAfter = ticksA;
    h.advance(1);
    EXPECT_EQ(ticksA, ticksAfter);  // the old scene was cleaned up
    EXPECT_FALSE(sa->isRunning());
    sa->release();
    auto names = h.trace().find("scene");
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[1]["name"], "TransitionMoveInR");
    EXPECT_EQ(names[2]["name"], "B");
}

// Counterpart of the transition case: a plain replacement does not touch the dispatcher's flag, so
// whoever disabled input has to enable it again.
TEST(DirectorTest, ReplacementWithoutTransitionLeavesTheLockAsItWas) {
    bwtest::Harness h;
    h.runScene(screen("A"));
    Director::getInstance()->getEventDispatcher()->setEnabled(false);
    Director::getInstance()->replaceScene(screen("B"));
    h.frames(2);
    EXPECT_FALSE(h.inputEnabled());
}

}  // namespace

namespace {

TEST(DirectorTest, AScenePassedOverBeforeItRanIsCleanedUpWithWhatItStarted) {
    bwtest::Harness h;
    h.runScene(screen("A"));
    h.frames(1);
    int64_t before = liveObjectCount();
    int fired = 0;
    for (int round = 0; round < 2; ++round) {
        // One plain scene and one transition whose incoming scene started work in its initialiser.
        Layer* b = nullptr;
        Scene* sb = screen("B", &b);
        // Neither piece of work would go unnoticed if it survived: the action never ends by
        // itself, and the timer is due at 0.1 s, within the 0.5 s advanced below.
        b->runAction(RepeatForever::create(RotateBy::create(1, 90)));
        b->scheduleOnce([&](float) { ++fired; }, 0.1f, "b");
        Scene* dropped = round == 0 ? sb : static_cast<Scene*>(TransitionMoveInR::create(1, sb));
        Director::getInstance()->replaceScene(dropped);
        Director::getInstance()->replaceScene(screen("C"));  // passes over the pending one
        h.advance(0.5);
    }
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(h.scene()->getChildren()[0]->getClassName(), "C");
    EXPECT_EQ(Director::getInstance()->getActionManager()->actionCount(), 0u);
    EXPECT_EQ(liveObjectCount(), before);  // C replaced A: the same number of nodes
}

TEST(DirectorTest, TouchesAndKeysWaitForAPendingReplacement) {
    bwtest::Harness h;
    h.runScene(screen("A"));
    int heard = 0;
    auto* l = EventListenerKeyboard::create();
    l->onKeyReleased = [&](EventKeyboard::KeyCode, Event*) { ++heard; };
    // Bound to A's scene, which is still the running one when the key arrives, so only the pending
    // replacement keeps the count at 0.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, h.scene());
    Director::getInstance()->replaceScene(screen("B"));
    h.key(6);  // the leaving scene takes no key
    EXPECT_EQ(heard, 0);
    h.frames(1);
    EXPECT_EQ(h.scene()->getChildren()[0]->getClassName(), "B");
}

}  // namespace
