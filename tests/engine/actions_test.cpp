/*
 * Pins down how the engine's actions start, step and end, frame by frame. Probe takes the place of
 * a real action and writes its start, its step at t = 1 and its stop into a journal, each with the
 * director's frame number, so a test can compare order and timing at once. The fixture puts one
 * node on a running scene; a test starts actions on it, steps the harness clock, then reads the
 * journal or the node's properties. A frame is 1/60 s, so 0.5 s is 30 frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "harness.h"

using namespace bw;

namespace {

// An interval action that writes what happens to it into a shared journal.
class Probe : public ActionInterval {
public:
    // The probe is autoreleased, so a test that reads it after its action has ended must retain it
    // first. The journal is borrowed and has to outlive the probe's last callback.
    static Probe* create(float d, std::vector<std::string>* journal, const std::string& name) {
        auto* p = new Probe();
        p->setDuration(d);
        p->journal_ = journal;
        p->name_ = name;
        p->autorelease();
        return p;
    }
    void startWithTarget(Node* t) override {
        ActionInterval::startWithTarget(t);
        journal_->push_back(name_ + ":start@" + std::to_string(Director::getInstance()->getFrameCount()));
    }
    // The comparison with 1.0f is exact, so an action that ended on 0.9999 would leave no t1 entry
    // and fail the journal checks.
    void update(float t) override {
        ++updates;
        last = t;
        if (t == 1.0f) journal_->push_back(name_ + ":t1@" + std::to_string(Director::getInstance()->getFrameCount()));
    }
    // Every call is journalled, so a second stop would show up as an extra entry.
    void stop() override {
        journal_->push_back(name_ + ":stop@" + std::to_string(Director::getInstance()->getFrameCount()));
        ActionInterval::stop();
    }
    int updates = 0;
    float last = -1;

private:
    std::vector<std::string>* journal_ = nullptr;
    std::string name_;
};

struct ActionsTest : ::testing::Test {
    bwtest::Harness h;
    Scene* scene = nullptr;
    Node* node = nullptr;
    std::vector<std::string> j;
    // The scene is running with node on it before a test body begins, which is why actions started
    // there are journalled at frame 0.
    void SetUp() override {
        scene = Scene::create();
        node = Node::create();
        scene->addChild(node);
        h.runScene(scene);
    }
};

// Starting does not depend on being on stage, but stepping does. The 60 frames spent off the scene
// give no updates, then 0.5 s on it gives 30, so the end falls on frame 60 + 30 = 90.
TEST_F(ActionsTest, RunStartsAtOnceEvenOffStageAndStepsOnlyWhileRunning) {
    Node* off = Node::create();
    // No parent holds this node yet, so the test keeps it alive itself until the scene takes it
    // over.
    off->retain();
    auto* p = Probe::create(0.5f, &j, "p");
    p->retain();  // read after it completes
    off->runAction(p);
    EXPECT_EQ(j, (std::vector<std::string>{"p:start@0"}));
    h.advance(1);
    EXPECT_EQ(p->updates, 0);
    scene->addChild(off);
    off->release();
    h.advance(0.5);
    EXPECT_EQ(j, (std::vector<std::string>{"p:start@0", "p:t1@90", "p:stop@90"}));
    EXPECT_EQ(p->updates, 30);
    p->release();
}

// runAction starts the action but does not step it. The one step comes on frame 1 with t = 1, and
// the two further frames must add nothing.
TEST_F(ActionsTest, ZeroDurationGetsExactlyOneStepOnTheNextFrame) {
    auto* p = Probe::create(0, &j, "z");
    p->retain();
    node->runAction(p);
    EXPECT_EQ(p->updates, 0);
    h.frames(3);
    EXPECT_EQ(p->updates, 1);
    EXPECT_EQ(j, (std::vector<std::string>{"z:start@0", "z:t1@1", "z:stop@1"}));
    p->release();
}

TEST_F(ActionsTest, SequenceCarriesOvershootAndCompletesInstantMembersInOneFrame) {
    int calls = 0;
    // The first frame reaches 0.0167 s, short of the 0.025 s delay, so neither call may have run
    // by then.
    node->runAction(Sequence::create(DelayTime::create(0.025f), CallFunc::create([&] { ++calls; }),
                                     Probe::create(0, &j, "zero"), CallFunc::create([&] { ++calls; }),
                                     MoveBy::create(1.0f, Vec2(600, 0))));
    h.frames(1);
    EXPECT_EQ(calls, 0);
    h.frames(1);  // 0.0333 s: the delay ends, both calls and the zero member run, the move has 1/120 s
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(j, (std::vector<std::string>{"zero:start@2", "zero:t1@2", "zero:stop@2"}));
    // The time left over from the delay goes to the move: 600 units per second for 1/120 s is 5
    // units.
    EXPECT_NEAR(node->getPositionX(), 5.0f, 1e-3);
}

// The shorter member is stopped on frame 30, when its own time is up, and not held until the whole
// spawn ends on frame 60.
TEST_F(ActionsTest, SpawnStopsEachMemberAtItsOwnEnd) {
    node->runAction(Spawn::create(Probe::create(0.5f, &j, "short"), Probe::create(1.0f, &j, "long")));
    EXPECT_EQ(j, (std::vector<std::string>{"short:start@0", "long:start@0"}));
    h.advance(1.0);
    EXPECT_EQ(j, (std::vector<std::string>{"short:start@0", "long:start@0", "short:t1@30", "short:stop@30",
                                           "long:t1@60", "long:stop@60"}));
}

// Each pass starts the members again, so the relative move adds 10 three times and the zero-length
// probe starts, steps and stops on frames 30, 60 and 90.
TEST_F(ActionsTest, RepeatRestartsTheInnerActionFreshEachPass) {
    node->runAction(Repeat::create(Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), Probe::create(0, &j, "p")), 3));
    h.advance(2);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30.0f);
    EXPECT_EQ(j, (std::vector<std::string>{"p:start@30", "p:t1@30", "p:stop@30", "p:start@60", "p:t1@60",
                                           "p:stop@60", "p:start@90", "p:t1@90", "p:stop@90"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    Node* n2 = Node::create();
    scene->addChild(n2);
    n2->runAction(RepeatForever::create(RotateBy::create(0.25f, 90)));
    h.advance(1.0);
    // Four quarter turns fit into 1 s. The angle accumulates and is not wrapped back to 0.
    EXPECT_FLOAT_EQ(n2->getRotation(), 360.0f);
}

// The count is the largest 32-bit unsigned value, where one pass is too small a share of the whole
// for float progress to tell passes apart. Passes start at 0, 1, 2 and 3 s, and at 3.5 s the
// fourth is half done.
TEST_F(ActionsTest, RepeatCountsPassesAsIntegersForTheLargestCount) {
    auto* p = Probe::create(1.0f, &j, "p");
    node->runAction(Repeat::create(p, 4294967295u));
    h.advance(3.5);
    EXPECT_EQ(std::count_if(j.begin(), j.end(), [](auto& s) { return s.rfind("p:start", 0) == 0; }), 4);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_NEAR(p->last, 0.5f, 1e-3);
}

// Stopping a node's actions and removing the node both drop the action without calling stop, so
// the journal holds starts alone. Cleanup placed in stop does not run on these paths.
TEST_F(ActionsTest, ActionsTakenAwayAreNotStopped) {
    node->runAction(Sequence::create(DelayTime::create(1.0f), Probe::create(2.0f, &j, "a")));
    Node* gone = Node::create();
    scene->addChild(gone);
    gone->runAction(Probe::create(2.0f, &j, "b"));
    h.advance(1.2);
    node->stopAllActions();
    gone->removeFromParent();
    h.advance(3);
    EXPECT_EQ(j, (std::vector<std::string>{"b:start@0", "a:start@60"}));
}

TEST_F(ActionsTest, EasingsOvershootButEndExactly) {
    node->runAction(EaseBackOut::create(ScaleTo::create(1.0f, 2.0f)));
    float peak = 0;
    for (int i = 0; i < 60; ++i) {
        h.frames(1);
        peak = std::max(peak, node->getScaleX());
    }
    // Scaling from 1 to 2, this asks for an overshoot of more than 5% of the range, while the
    // checks below demand exactly 2 at the end.
    EXPECT_GT(peak, 2.05f);
    EXPECT_EQ(node->getScaleX(), 2.0f);
    EXPECT_EQ(node->getScaleY(), 2.0f);

    struct Case {
        ActionInterval* (*make)(ActionInterval*);
    } cases[] = {
        {[](ActionInterval* a) -> ActionInterval* { return EaseBackIn::create(a); }},
        {[](ActionInterval* a) -> ActionInterval* { return EaseExponentialOut::create(a); }},
        {[](ActionInterval* a) -> ActionInterval* { return EaseElasticOut::create(a); }},
    };
    for (auto& c : cases) {
        // Each curve starts from the origin again. Both target coordinates are exact in binary, so
        // the equality check leaves no room for rounding at the end of the curve.
        node->setPosition(0, 0);
        node->runAction(c.make(MoveTo::create(0.5f, Vec2(37.5f, -12.25f))));
        h.advance(0.5);
        EXPECT_EQ(node->getPosition(), Vec2(37.5f, -12.25f));
    }
}

// Progress above 1 has to pass through the sequence to its last member. At an eased 1.1 the scale,
// which fills 0.2 to 1.0, gets (1.1 - 0.2) / 0.8 = 1.125; clamping at 1 would flatten the peak to
// 2.
TEST_F(ActionsTest, AnEasedSequenceOvershootsToo) {
    node->runAction(EaseBackOut::create(Sequence::create(DelayTime::create(0.2f), ScaleTo::create(0.8f, 2.0f))));
    float peak = 0;
    for (int i = 0; i < 60; ++i) {
        h.frames(1);
        peak = std::max(peak, node->getScaleX());
    }
    EXPECT_GT(peak, 2.05f);
    EXPECT_EQ(node->getScaleX(), 2.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, JumpFollowsItsArcAndLandsOnTarget) {
    node->setPosition(100, 100);
    node->runAction(JumpBy::create(1.0f, Vec2(100, 20), 50, 1));
    h.advance(0.5);
    EXPECT_NEAR(node->getPositionX(), 150, 1e-3);
    // Halfway along, the height is the start of 100, half of the 20 rise, and the full jump height
    // of 50.
    EXPECT_NEAR(node->getPositionY(), 100 + 10 + 50, 1e-3);
    h.advance(0.5);
    EXPECT_EQ(node->getPosition(), Vec2(200, 120));

    node->runAction(JumpTo::create(1.0f, Vec2(0, 0), 30, 2));
    h.advance(0.25);  // f = frac(0.25 * 2) = 0.5: a full arc on top of the straight line
    EXPECT_NEAR(node->getPositionY(), 120 * 0.75f + 30, 1e-3);
    h.advance(0.75);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
}

// An angle reduced modulo 360 would turn 720 into 0 and the node would not move. Two full turns
// must play out instead.
TEST_F(ActionsTest, RotateToDoesNotNormaliseAngles) {
    node->runAction(RotateTo::create(1.0f, 720));
    h.advance(0.5);
    EXPECT_NEAR(node->getRotation(), 360, 1e-3);
    h.advance(0.5);
    EXPECT_EQ(node->getRotation(), 720.0f);
}

// Moves add their change to the current position and do not overwrite it. Two moves therefore
// combine, and a nudge of 40 during a MoveTo carries through, ending it at (100, 40) and not at
// its stated target.
TEST_F(ActionsTest, MovesOnOneNodeAddUpAndOutsideChangesShiftThePath) {
    node->runAction(MoveBy::create(1.0f, Vec2(100, 0)));
    node->runAction(MoveTo::create(1.0f, Vec2(0, 100)));
    h.advance(1.0);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 100, 1e-3);

    node->setPosition(0, 0);
    node->runAction(MoveTo::create(1.0f, Vec2(100, 0)));
    h.advance(0.5);
    node->setPosition(node->getPosition() + Vec2(0, 40));  // the game nudges it
    h.advance(0.5);
    EXPECT_EQ(node->getPosition(), Vec2(100, 40));
}

// Unlike moves, fades set the value outright, so the action added last has the final say in each
// frame.
TEST_F(ActionsTest, LaterActionWinsOnOneProperty) {
    node->runAction(FadeTo::create(1.0f, 0));
    node->runAction(FadeTo::create(1.0f, 200));
    h.advance(1.0);
    EXPECT_EQ(node->getOpacity(), 200);
    node->runAction(FadeTo::create(0.5f, 254));
    h.advance(0.5);
    EXPECT_EQ(node->getOpacity(), 254);
}

// Three points make two segments of equal time, so the middle point is reached at exactly half the
// duration.
TEST_F(ActionsTest, CardinalSplinePassesThroughItsPointsAtEqualTimes) {
    node->runAction(CardinalSplineTo::create(1.0f, {Vec2(0, 0), Vec2(100, 50), Vec2(200, 0)}, 0));
    h.advance(0.5);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 50, 1e-3);
    h.advance(0.5);
    EXPECT_EQ(node->getPosition(), Vec2(200, 0));
}

// Removing the node takes its running sequence along, so the call after it is not reached. The
// test does not retain node and looks at the scene alone afterwards.
TEST_F(ActionsTest, RemoveSelfInASequenceDropsTheRest) {
    int after = 0;
    node->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(), CallFunc::create([&] { ++after; })));
    h.advance(0.5);
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(scene->getChildren().empty());
}

// Stopping by tag takes the tagged action and leaves the untagged one running.
TEST_F(ActionsTest, TagsFindAndStopActions) {
    auto* a = DelayTime::create(5);
    a->setTag(7);
    node->runAction(a);
    node->runAction(DelayTime::create(5));
    EXPECT_EQ(node->getActionByTag(7), a);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

}  // namespace
