/*
 * Drives the reward layer on a scripted clock and checks when its delayed particle burst fires,
 * where, and with which sound and particle file. Requests go in through ResetParticle, the harness
 * advances time, and the outcome is read back from two places: the trace for sounds and the
 * layer's children for emitters. The layer's delay counts only while its scene is running, so the
 * moment of runScene matters to the expected times.
 */
#include <gtest/gtest.h>

#include "app/ParticleSetup.h"
#include "engine/engine.h"
#include "engine/particle_system.h"
#include "harness.h"

using namespace bw;

namespace {

// One scripted call of ResetParticle. The time is absolute from the start of the case, while the
// delay counts from that time.
struct Request {
    double at;
    bool isPhase;
    Vec2 point;
    float delay;
};

struct Burst {
    double at;
    bool isPhase;
    Vec2 position;
};

std::vector<ParticleSystem*> emitters(Node* layer) {
    std::vector<ParticleSystem*> out;
    for (Node* c : layer->getChildren())
        if (auto* p = dynamic_cast<ParticleSystem*>(c)) out.push_back(p);
    return out;
}

// While a burst is pending, a new request changes what will fire but not when. Requests at 0 s and
// 0.2 s, both with delay 0.5, give one burst at 0.5 s, not 0.7 s; a phase request that would be
// due at 2 s still waits for the tool's 9.5 s.
TEST(ParticleSetupTest, PendingRequestsMergeIntoTheFirstDeadline) {
    struct Case {
        const char* name;
        std::vector<Request> requests;
        std::vector<Burst> bursts;
    };
    const Vec2 top(1024, 1536);  // window 2048 x 1536
    const std::vector<Case> cases = {
        {"two tool requests 0.2 s apart: one burst at the later point, at the first deadline",
         {{0, false, {10, 20}, 0.5f}, {0.2, false, {30, 40}, 0.5f}},
         {{0.5, false, {30, 40}}}},
        {"a phase request while a tool burst waits: the phase burst at the tool's time",
         {{0, false, {10, 20}, 9.5f}, {1, true, {77, 88}, 1}},
         {{9.5, true, top}}},
        {"a phase burst ignores the point", {{0, true, {5, 5}, 2}}, {{2, true, top}}},
        {"a request after the burst has fired schedules afresh",
         {{0, false, {10, 20}, 0.5f}, {1, false, {30, 40}, 0.5f}},
         {{0.5, false, {10, 20}}, {1.5, false, {30, 40}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bwtest::Harness h;
        Director::getInstance()->setDesignResolutionSize(2048, 1536);
        Scene* scene = Scene::create();
        ParticleSetup* reward = ParticleSetup::create();
        scene->addChild(reward);
        h.runScene(scene);
        double now = 0;
        for (const Request& r : c.requests) {
            h.advance(r.at - now);
            now = r.at;
            reward->ResetParticle(r.isPhase, r.point, r.delay);
        }
        // Runs on to 12 s, past the last expected burst at 9.5 s, so that a surplus burst would
        // show in the size checks.
        h.advance(12 - now);

        auto sounds = h.trace().find("sound");
        auto made = emitters(reward);
        ASSERT_EQ(sounds.size(), c.bursts.size());
        ASSERT_EQ(made.size(), c.bursts.size());  // every emitter stays in the layer
        // Index i pairs sound, emitter and expectation, which needs the children in firing order.
        // No case expects bursts with different z values, so sorting by z cannot swap them.
        for (size_t i = 0; i < c.bursts.size(); ++i) {
            const Burst& b = c.bursts[i];
            EXPECT_NEAR(sounds[i]["t"].get<double>(), b.at, 1e-6);
            EXPECT_EQ(sounds[i]["file"], b.isPhase ? "PARTICLE.mp3" : "PARTICLE 1.mp3");
            EXPECT_EQ(made[i]->getFile(),
                      b.isPhase ? "PhaseCompleteParticle.plist" : "ToolCompleteParticle.plist");
            EXPECT_EQ(made[i]->getPosition(), b.position);
            EXPECT_EQ(made[i]->getLocalZOrder(), b.isPhase ? 9990 : 10000);
            EXPECT_FLOAT_EQ(made[i]->getScaleX(), 2);
            EXPECT_FLOAT_EQ(made[i]->getScaleY(), 2);
        }
    }
}

TEST(ParticleSetupTest, DelayZeroFiresOnTheNextTickNotWithinTheCall) {
    bwtest::Harness h;
    Scene* scene = Scene::create();
    ParticleSetup* reward = ParticleSetup::create();
    scene->addChild(reward);
    h.runScene(scene);
    reward->ResetParticle(false, Vec2(1, 2), 0);
    EXPECT_EQ(h.trace().count("sound"), 0u);
    EXPECT_TRUE(emitters(reward).empty());
    h.frames(1);
    EXPECT_EQ(h.trace().count("sound", {{"file", "PARTICLE 1.mp3"}}), 1u);
    ASSERT_EQ(emitters(reward).size(), 1u);
    EXPECT_EQ(emitters(reward)[0]->getPosition(), Vec2(1, 2));
}

TEST(ParticleSetupTest, ARequestFromTheInitialiserWaitsForTheScene) {
    bwtest::Harness h;
    Scene* scene = Scene::create();
    // The extra reference keeps the scene alive through the frames that pass before runScene takes
    // it over; it is given back afterwards.
    scene->retain();
    ParticleSetup* reward = ParticleSetup::create();
    scene->addChild(reward);
    reward->ResetParticle(true, Vec2(), 1);
    h.advance(2);  // not running: the timer does not count
    EXPECT_EQ(h.trace().count("sound"), 0u);
    h.runScene(scene);
    scene->release();
    h.advance(1.5);
    auto sounds = h.trace().find("sound");
    ASSERT_EQ(sounds.size(), 1u);
    // Two seconds pass before the scene runs and do not count, so the 1 s delay ends at 3 s, give
    // or take a frame.
    EXPECT_NEAR(sounds[0]["t"].get<double>(), 3.0, 1.0 / 60);
    EXPECT_EQ(emitters(reward)[0]->getPosition(), Vec2(512, 768));
}

TEST(ParticleSetupTest, CreateSceneHoldsARewardLayer) {
    bwtest::Harness h;
    Scene* s = ParticleSetup::createScene();
    ASSERT_EQ(s->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<ParticleSetup*>(s->getChildren()[0]), nullptr);
}

}  // namespace
