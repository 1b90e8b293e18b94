/*
 * Fixes the timing rules of node timers and per-frame updates by recording the frame in which
 * callbacks run. The fixture puts one node on a running scene, and its Log hands out callbacks
 * that store a label with the director's frame count. A test schedules work, advances the harness
 * by seconds or frames and compares the record; at 60 frames a second, 0.5 s is 30 frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "harness.h"

using namespace bw;

namespace {

// Frame number (1/60 s frames) at which each labelled callback ran.
struct Log {
    std::vector<std::pair<std::string, uint64_t>> fired;
    std::function<void(float)> cb(const std::string& label) {
        // The label is copied but the Log is captured by address, so it has to stay alive and in
        // place while a timer holds the callback.
        return [this, label](float) { fired.push_back({label, Director::getInstance()->getFrameCount()}); };
    }
    std::vector<std::string> labels() const {
        std::vector<std::string> out;
        for (auto& f : fired) out.push_back(f.first);
        return out;
    }
};

struct SchedulerTest : ::testing::Test {
    bwtest::Harness h;
    Scene* scene = nullptr;
    Node* node = nullptr;
    Log log;
    // The scene runs before a test body starts, because a node's timers do not count until it is
    // on stage. The expected frame numbers rely on the counter being 0 here.
    void SetUp() override {
        scene = Scene::create();
        node = Node::create();
        scene->addChild(node);
        h.runScene(scene);
    }
};

TEST_F(SchedulerTest, PendingKeyKeepsItsFirstDeadlineAndArguments) {
    node->scheduleOnce(log.cb("first"), 1.0f, "k");
    h.advance(0.5);
    node->scheduleOnce(log.cb("second"), 1.0f, "k");  // pending: only the interval changes
    h.advance(2.0);
    ASSERT_EQ(log.fired.size(), 1u);
    EXPECT_EQ(log.fired[0].first, "first");
    // A restarted deadline would give 30 + 60 = 90.
    EXPECT_EQ(log.fired[0].second, 60u);
}

TEST_F(SchedulerTest, UnscheduleFirstToMoveADeadline) {
    node->scheduleOnce(log.cb("old"), 1.0f, "k");
    h.advance(0.5);
    node->unschedule("k");
    node->scheduleOnce(log.cb("new"), 1.0f, "k");
    h.advance(2.0);
    ASSERT_EQ(log.fired.size(), 1u);
    EXPECT_EQ(log.fired[0], std::make_pair(std::string("new"), uint64_t(90)));
}

TEST_F(SchedulerTest, TimersOfANodeOffStageWaitUntilItEnters) {
    Node* later = Node::create();
    // This reference keeps the parentless node alive across the two seconds; it is given back only
    // after the scene holds the node.
    later->retain();
    later->scheduleOnce(log.cb("later"), 1.0f, "k");
    h.advance(2.0);  // frame 120: not running, not counting
    EXPECT_TRUE(log.fired.empty());
    scene->addChild(later);
    later->release();
    h.advance(0.5);
    EXPECT_TRUE(log.fired.empty());
    h.advance(0.5);
    ASSERT_EQ(log.fired.size(), 1u);
    EXPECT_EQ(log.fired[0].second, 180u);
}

TEST_F(SchedulerTest, DelayZeroFiresOnTheNextFrameNeverInsideTheCall) {
    node->scheduleOnce(log.cb("zero"), 0.0f, "k");
    EXPECT_TRUE(log.fired.empty());
    h.frames(1);
    ASSERT_EQ(log.fired.size(), 1u);
    EXPECT_EQ(log.fired[0].second, 1u);
    // Scheduled from inside a callback: still the next frame.
    node->scheduleOnce([&](float) { node->scheduleOnce(log.cb("inner"), 0.0f, "inner"); }, 0.0f, "outer");
    h.frames(1);
    EXPECT_EQ(log.fired.size(), 1u);
    h.frames(1);
    EXPECT_EQ(log.fired.back(), std::make_pair(std::string("inner"), uint64_t(3)));
}

TEST_F(SchedulerTest, CleanupCancelsPendingTimers) {
    node->scheduleOnce(log.cb("gone"), 0.5f, "k");
    node->schedule(log.cb("tick"), 0.1f, "tick");
    node->removeFromParentAndCleanup(true);
    h.advance(1.0);
    EXPECT_TRUE(log.fired.empty());
}

TEST_F(SchedulerTest, TimersDueInOneFrameFireInSchedulingOrder) {
    node->scheduleOnce(log.cb("A"), 1.0f, "a");
    h.advance(0.5);
    Node* other = Node::create();
    scene->addChild(other);
    // Due at 30 + 30 = 60, like A. B comes before C although C shares its node with A, so the
    // order follows the scheduling calls, not the nodes.
    other->scheduleOnce(log.cb("B"), 0.5f, "b");
    node->scheduleOnce(log.cb("C"), 0.5f, "c");
    h.advance(0.5);
    EXPECT_EQ(log.labels(), (std::vector<std::string>{"A", "B", "C"}));
    for (auto& f : log.fired) EXPECT_EQ(f.second, 60u);
}

TEST_F(SchedulerTest, PauseHoldsTimeAndResumeDoesNotCatchUp) {
    node->scheduleOnce(log.cb("t"), 1.0f, "k");
    h.advance(0.5);
    Director::getInstance()->pause();
    h.advance(10);
    Director::getInstance()->resume();
    // 30 + 27 = 57 frames counted: the ten paused seconds add nothing.
    h.advance(0.45);
    EXPECT_TRUE(log.fired.empty());
    h.advance(0.05);
    EXPECT_EQ(log.fired.size(), 1u);
}

TEST_F(SchedulerTest, RepeatingTimerRunsRepeatPlusOneTimesAfterItsDelay) {
    // The first run comes after the 1 s delay, then two repeats 0.5 s apart: frames 60, 90 and
    // 120.
    node->schedule(log.cb("r"), 0.5f, 2, 1.0f, "r");
    h.advance(5);
    std::vector<uint64_t> frames;
    for (auto& f : log.fired) frames.push_back(f.second);
    EXPECT_EQ(frames, (std::vector<uint64_t>{60, 90, 120}));
    EXPECT_FALSE(node->isScheduled("r"));
}

TEST_F(SchedulerTest, OneShotMayScheduleItselfAgain) {
    int runs = 0;
    std::function<void(float)> again = [&](float) {
        // The key must be free again by the time its callback runs, since a call on a pending key
        // would only change the interval. Runs 1 and 2 reschedule, run 3 does not.
        if (++runs < 3) node->scheduleOnce(again, 0.1f, "again");
    };
    node->scheduleOnce(again, 0.1f, "again");
    h.advance(1);
    EXPECT_EQ(runs, 3);
}

TEST_F(SchedulerTest, UpdateRunsEveryFrameWhileRunningAndUnscheduleAllLeavesChildren) {
    struct Ticker : Node {
        int ticks = 0;
        void update(float) override { ++ticks; }
    };
    auto* t = new Ticker();
    t->autorelease();
    scene->addChild(t);
    Node* child = Node::create();
    t->addChild(child);
    t->scheduleUpdate();
    t->scheduleOnce(log.cb("parent"), 0.5f, "p");
    child->scheduleOnce(log.cb("child"), 0.5f, "c");
    h.frames(10);
    EXPECT_EQ(t->ticks, 10);
    t->unscheduleAllCallbacks();
    h.advance(1);
    EXPECT_EQ(t->ticks, 10);
    // The parent's own timer was due at frame 30 but was cancelled after frame 10; the child's
    // still fires.
    EXPECT_EQ(log.labels(), (std::vector<std::string>{"child"}));
}

}  // namespace
