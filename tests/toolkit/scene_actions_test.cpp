/*
 * Runs the game's custom actions on nodes of a scene, frame by frame, and checks the moment at
 * which each takes effect. The stages build on one another: the base one owns the harness and a
 * running scene, and two derived ones add a sprite with two pictures or a skeleton. A test runs an
 * action, advances the clock, then reads node state or the trace. Run directly, sound and node
 * value actions act within runAction, whereas picture and track changes wait for a later step.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/SceneActions.h"
#include "engine/engine.h"
#include "engine/skeleton_animation.h"
#include "engine/sprite.h"
#include "engine/texture_cache.h"
#include "harness.h"
#include "toolkit_fixtures.h"

using namespace bw;
using toolkit_test::writePng;
using toolkit_test::writeWav;

namespace {

// A running scene with one plain node to run actions on.
struct Stage {
    // Declared first because members are built in declaration order and destroyed in reverse: the
    // harness exists before the scene and node are created and outlives the other members.
    bwtest::Harness h;
    Scene* scene = Scene::create();
    Node* node = Node::create();
    Stage() {
        scene->addChild(node);
        h.runScene(scene);
    }
    std::vector<TraceFields> sounds() const { return h.trace().find("sound"); }
    std::vector<TraceFields> stops(const char* reason) const {
        return h.trace().find("sound_stop", {{"reason", reason}});
    }
};

// ---- SoundAction --------------------------------------------------------------------------------

struct CutCase {
    const char* name;
    double fileSeconds;
    // A factory rather than a ready action, since the cases are listed before any Stage, and with
    // it any harness, exists.
    std::function<FiniteTimeAction*()> action;
    size_t starts;
    std::vector<double> gameStops;  // times of the stops the game made
    std::vector<double> ends;       // times of the effects that ended by themselves
};

// An effect stops either because the action ran out, traced with reason game, or because its file
// did, traced with reason end. With a 0.4 s action, a 1 s file is cut at 0.4 s, while a 0.2 s file
// ends at 0.2 s and no game stop follows. Each case lists both kinds, so a stop of the wrong kind
// fails too.
TEST(SoundActionTest, CutsItsSoundWhenItCompletes) {
    const std::vector<CutCase> cases = {
        {"longer file, cut at 0.4 s",
         1.0,
         [] { return SoundAction::create("s.mp3", 0.4f, 0); },
         1,
         {0.4},
         {}},
        {"shorter file ends by itself",
         0.2,
         [] { return SoundAction::create("s.mp3", 0.4f, 0); },
         1,
         {},
         {0.2}},
        {"in a spawn beside a longer move",
         1.0,
         [] {
             return Spawn::create(SoundAction::create("s.mp3", 0.4f, 0), MoveBy::create(1.0f, Vec2(10, 0)));
         },
         1,
         {0.4},
         {}},
        {"a new effect at every pass of a repeat",
         1.0,
         [] { return Repeat::create(SoundAction::create("s.mp3", 0.2f, 0), 3); },
         3,
         {0.2, 0.4, 0.6},
         {}},
        {"a looping effect is cut as well",
         0.1,
         [] { return SoundAction::create("s.mp3", 0.4f, 1); },
         1,
         {0.4},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Stage st;
        writeWav("s.mp3", c.fileSeconds);
        st.node->runAction(c.action());
        ASSERT_EQ(st.sounds().size(), 1u);  // at once, before any frame
        EXPECT_EQ(st.sounds()[0]["t"], 0.0);
        st.h.advance(1.5);
        EXPECT_EQ(st.sounds().size(), c.starts);
        auto game = st.stops("game");
        ASSERT_EQ(game.size(), c.gameStops.size());
        for (size_t i = 0; i < game.size(); ++i)
            EXPECT_NEAR(game[i]["t"].get<double>(), c.gameStops[i], 1e-6);
        auto ends = st.stops("end");
        ASSERT_EQ(ends.size(), c.ends.size());
        // A cut is checked to a microsecond, a natural end only to one frame.
        for (size_t i = 0; i < ends.size(); ++i) EXPECT_NEAR(ends[i]["t"].get<double>(), c.ends[i], 1.0 / 60);
    }
}

// Only completion cuts the sound. The action would run from 1 s to 4 s and is taken away at 1.2 s;
// the 1 s file still plays on to its natural end at 2 s. Advancing to 4.2 s would also catch a cut
// at the action's original end.
TEST(SoundActionTest, TakenAwayEarlyItsSoundPlaysToTheEnd) {
    const std::vector<std::pair<const char*, std::function<void(Node*)>>> takeAways = {
        {"actions stopped", [](Node* n) { n->stopAllActions(); }},
        {"node removed", [](Node* n) { n->removeFromParent(); }},
    };
    for (const auto& [name, takeAway] : takeAways) {
        SCOPED_TRACE(name);
        Stage st;
        writeWav("voice.mp3", 1.0);
        st.node->runAction(
            Sequence::create(DelayTime::create(1.0f), SoundAction::create("voice.mp3", 3.0f, 0)));
        st.h.advance(1.2);
        ASSERT_EQ(st.sounds().size(), 1u);
        EXPECT_NEAR(st.sounds()[0]["t"].get<double>(), 1.0, 1e-6);
        takeAway(st.node);
        st.h.advance(3.0);
        EXPECT_TRUE(st.stops("game").empty());
        auto ends = st.stops("end");
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_NEAR(ends[0]["t"].get<double>(), 2.0, 1.0 / 60);
    }
}

TEST(SoundActionTest, RunFromAnInitialiserSoundsAtOnceAndItsTimeWaitsForTheScene) {
    bwtest::Harness h;
    writeWav("hello.mp3", 5.0);
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    scene->retain();
    auto* action = SoundAction::create("hello.mp3", 0.4f, 0);
    layer->runAction(action);
    EXPECT_EQ(h.trace().count("sound", {{"file", "hello.mp3"}}), 1u);
    // Running the action stores the id of the effect it started, the same one the trace shows.
    EXPECT_EQ(action->getID(), h.trace().find("sound")[0]["id"].get<unsigned>());
    EXPECT_EQ(action->getFileName(), "hello.mp3");
    EXPECT_EQ(action->getIDD(), 0);
    h.advance(1.0);  // not running yet: the action waits
    EXPECT_EQ(h.trace().count("sound_stop"), 0u);
    h.runScene(scene);
    scene->release();
    h.advance(0.5);
    auto stops = h.trace().find("sound_stop", {{"reason", "game"}});
    ASSERT_EQ(stops.size(), 1u);
    // 1.0 s of waiting plus the action's 0.4 s: the wait uses up none of the duration.
    EXPECT_NEAR(stops[0]["t"].get<double>(), 1.4, 1e-6);
}

TEST(SoundActionTest, CloneAndReverseCarryTheSameValues) {
    bwtest::Harness h;
    auto* a = SoundAction::create("x.mp3", 0.75f, 1);
    // A reversed sound action is a plain copy with the same file, length and loop value. The id
    // stays 0 because neither copy has been run.
    for (SoundAction* copy : {a->clone(), a->reverse()}) {
        EXPECT_NE(copy, a);
        EXPECT_EQ(copy->getFileName(), "x.mp3");
        EXPECT_FLOAT_EQ(copy->getDuration(), 0.75f);
        EXPECT_EQ(copy->getIDD(), 1);
        EXPECT_EQ(copy->getID(), 0u);
    }
}

// ---- ImageChange --------------------------------------------------------------------------------

struct PictureStage : Stage {
    Sprite* sprite = nullptr;
    PictureStage() {
        writePng("a.png", 4, 4);
        writePng("b.png", 6, 2);
        sprite = Sprite::create("a.png");
        scene->addChild(sprite);
    }
    // Compares texture pointers, which relies on the cache returning the same object for the same
    // file name.
    bool showsB() const { return sprite->getTexture() == TextureCache::getInstance().addImage("b.png"); }
};

// Both events are recorded as frame numbers: the callback stores the director's count, the loop
// its own. They are comparable only as long as no frame runs before the loop. At 60 frames per
// second 0.05 s is 3 frames, and the new picture must already show in that frame.
TEST(ImageChangeTest, InASequenceThePictureChangesInTheFrameTheSequenceGoesOn) {
    PictureStage st;
    int goesOn = -1, changed = -1;
    st.sprite->runAction(Sequence::create(
        ImageChange::create("b.png", 0.05f),
        CallFunc::create([&] { goesOn = static_cast<int>(Director::getInstance()->getFrameCount()); })));
    for (int frame = 1; frame <= 10 && changed < 0; ++frame) {
        st.h.frames(1);
        if (st.showsB()) changed = frame;
    }
    EXPECT_EQ(goesOn, 3);  // 0.05 s after the sequence's start
    EXPECT_EQ(changed, goesOn);
    EXPECT_EQ(st.sprite->getContentSize(), Size(6, 2));  // the whole new picture
    st.h.advance(0.5);
    EXPECT_TRUE(st.showsB());  // and it stays
}

// At 60 frames per second 0.5 s is frame 30. A delay of zero is not immediate either: the change
// comes with the first step.
TEST(ImageChangeTest, TimingRunDirectly) {
    struct Case {
        const char* name;
        float seconds;  // < 0: the one-argument form
        int frame;      // first frame showing the new picture
    };
    for (const Case& c : {Case{"one-argument form: next step", -1, 1}, Case{"0 s: next step", 0, 1},
                          Case{"0.5 s", 0.5f, 30}}) {
        SCOPED_TRACE(c.name);
        PictureStage st;
        st.sprite->runAction(c.seconds < 0 ? ImageChange::create("b.png")
                                           : ImageChange::create("b.png", c.seconds));
        EXPECT_FALSE(st.showsB());  // never within the call
        int changed = -1;
        for (int frame = 1; frame <= 40 && changed < 0; ++frame) {
            st.h.frames(1);
            if (st.showsB()) changed = frame;
        }
        EXPECT_EQ(changed, c.frame);
    }
}

TEST(ImageChangeTest, StoppedBeforeItsDelayTheChangeNeverComes) {
    PictureStage st;
    st.sprite->runAction(ImageChange::create("b.png", 0.5f));
    st.h.advance(0.2);
    st.sprite->stopAllActions();
    st.h.advance(1.0);
    EXPECT_FALSE(st.showsB());
}

// The action still takes its 0.1 s on a node without a picture, then the move takes its own 0.1 s,
// so the node stands at (5, 0) well before 0.5 s.
TEST(ImageChangeTest, ATargetThatIsNotASpriteIsLeftAlone) {
    PictureStage st;
    st.node->runAction(
        Sequence::create(ImageChange::create("b.png", 0.1f), MoveBy::create(0.1f, Vec2(5, 0))));
    st.h.advance(0.5);
    EXPECT_EQ(st.node->getPosition(), Vec2(5, 0));  // the sequence still runs its time

    ImageChange* copy = ImageChange::create("b.png", 0.1f)->clone();
    EXPECT_EQ(copy->getFileName(), "b.png");
    EXPECT_FLOAT_EQ(copy->getDuration(), 0.1f);
}

// ---- AddAnimation, SetAnimation -----------------------------------------------------------------

struct SkeletonStage : Stage {
    SkeletonAnimation* hero = toolkit_test::hero();
    SkeletonStage() { scene->addChild(hero); }
    // Reads the track the two skeleton actions work on, and turns a missing entry into a string so
    // that tests can compare without a null check.
    std::string track1() const {
        TrackEntry* e = hero->getCurrent(1);
        return e ? e->getAnimationName() : "";
    }
};

TEST(AddAnimationTest, OnAnEmptyTrackItStartsInTheNextStep) {
    SkeletonStage st;
    st.hero->setAnimation(0, "walk", true);
    st.node->runAction(AddAnimation::create(st.hero, "wave", false));
    EXPECT_EQ(st.track1(), "");  // acts in its step, not when run
    st.h.frames(1);
    EXPECT_EQ(st.track1(), "wave");
    EXPECT_EQ(
        st.h.trace().count("skeleton", {{"what", "add"}, {"track", 1}, {"name", "wave"}, {"loop", false}}),
        1u);
    EXPECT_EQ(st.hero->getCurrent(0)->getAnimationName(), "walk");  // track 0 goes on underneath
}

// Walk takes 2 s and does not loop, so the queued animation waits for its end: at 1.9 s walk is
// still current, at 2.1 s blink is.
TEST(AddAnimationTest, OnABusyTrackItFollowsTheCurrentAnimation) {
    SkeletonStage st;
    st.hero->setAnimation(1, "walk", false);  // 2 s
    st.h.advance(0.5);
    std::string name = "blink";
    st.node->runAction(AddAnimation::create(st.hero, name, true));
    name = "changed";   // the action keeps its own copy
    st.h.advance(1.4);  // 1.9 s
    EXPECT_EQ(st.track1(), "walk");
    st.h.advance(0.2);  // 2.1 s
    EXPECT_EQ(st.track1(), "blink");
    EXPECT_TRUE(st.hero->getCurrent(1)->loop);
}

// Walk has moved the hand from its setup x of 10 to 30. Blink does not key the hand, so its return
// to 10 can only come from the reset to the setup pose.
TEST(SetAnimationTest, SnapsToTheSetupPoseAndReplacesTrackOne) {
    SkeletonStage st;
    st.hero->setAnimation(0, "wave", true);
    st.hero->setAnimation(1, "walk", true);
    st.h.advance(0.5);
    Bone* hand = st.hero->findBone("hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_NEAR(hand->x, 30, 1e-4);  // translated by walk
    st.node->runAction(
        Sequence::create(DelayTime::create(0.1f), SetAnimation::create(st.hero, "blink", false)));
    st.h.advance(0.1);
    EXPECT_EQ(st.track1(), "blink");
    EXPECT_NEAR(hand->x, 10, 1e-4);  // blink keys no bone: the setup value stays
    EXPECT_EQ(st.hero->getCurrent(0)->getAnimationName(), "wave");
    EXPECT_EQ(st.h.trace().count("skeleton", {{"what", "set"}, {"track", 1}, {"name", "blink"}}), 1u);
}

// The sequence runs on another node and outlives the skeleton, which goes at 0.2 s, ahead of the
// step at 0.5 s. The pointer in st.hero is not read after the removal; the trace shows instead
// that no track call was made.
TEST(SkeletonTrackActionTest, ASkeletonRemovedBeforeTheStepIsNeverTouched) {
    const std::vector<std::pair<const char*, std::function<FiniteTimeAction*(SkeletonAnimation*)>>> cases = {
        {"AddAnimation", [](SkeletonAnimation* s) { return AddAnimation::create(s, "wave", false); }},
        {"SetAnimation", [](SkeletonAnimation* s) { return SetAnimation::create(s, "wave", false); }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        SkeletonStage st;
        st.node->runAction(Sequence::create(DelayTime::create(0.5f), make(st.hero)));
        st.h.advance(0.2);
        st.hero->removeFromParent();
        st.h.advance(1.0);
        EXPECT_EQ(st.h.trace().count("skeleton"), 0u);
    }
}

// ---- TagChange, ZorderLocal, ZorderGlobal -------------------------------------------------------

TEST(NodeValueActionTest, RunDirectlyTheyActAtOnce) {
    Stage st;
    st.node->runAction(TagChange::create(42));
    EXPECT_EQ(st.node->getTag(), 42);
    st.node->runAction(ZorderLocal::create(7));
    EXPECT_EQ(st.node->getLocalZOrder(), 7);
    st.node->runAction(ZorderGlobal::create(3));
    EXPECT_FLOAT_EQ(st.node->getGlobalZOrder(), 3.0f);
    // For these three actions getFileName returns the number given to create, not a string.
    EXPECT_EQ(TagChange::create(9)->getFileName(), 9u);
    EXPECT_EQ(ZorderLocal::create(8)->getFileName(), 8u);
    EXPECT_EQ(ZorderGlobal::create(5)->getFileName(), 5u);
}

TEST(NodeValueActionTest, ZorderLocalAfterAMoveActsWhenTheMoveEnds) {
    Stage st;
    Node* a = Node::create();
    Node* b = Node::create();
    st.scene->addChild(a, 0);
    st.scene->addChild(b, 1);
    a->runAction(Sequence::create(MoveTo::create(0.45f, Vec2(100, 0)), ZorderLocal::create(1)));
    // 0.45 s is 27 frames; this stops after 26, so the next single frame finishes the move and, in
    // the same frame, the z change that follows it.
    st.h.advance(0.45 - 1.0 / 60);
    EXPECT_EQ(a->getLocalZOrder(), 0);
    st.h.frames(1);
    EXPECT_EQ(a->getLocalZOrder(), 1);
    EXPECT_EQ(a->getPosition(), Vec2(100, 0));
    EXPECT_EQ(st.scene->getChildren().back(), a);  // after its sibling of equal z
}

}  // namespace
