/*
 * Checks particle systems that are loaded from property lists: how the description is read, how
 * particles age, when emission starts and stops, and what is logged or traced. Most tests take a
 * small base description, replace a few keys, write it to the harness's directory and create a
 * system from that file. The harness's clock then drives emission, and the tests read the live
 * particles directly. The file has to be written before the system is created, and a system that
 * should emit has to be in the running scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/particle_system.h"
#include "engine/plist.h"
#include "engine/texture.h"
#include "harness.h"

using namespace bw;

namespace {

// A tiny burst: 20 particles over a 0.2 s lifespan (100 a second) for 0.5 s, standing still.
ValueMap burst() {
    // The emission rate is not a key of its own; it follows from the count and the lifespan, here
    // 20 / 0.2 = 100 a second. The finish colours other than alpha are left out and read as 0.
    return ValueMap{
        {"maxParticles", Value(20)},
        {"duration", Value(0.5)},
        {"particleLifespan", Value(0.2)},
        {"particleLifespanVariance", Value(0.0)},
        {"angle", Value(90.0)},
        {"speed", Value(0.0)},
        {"startParticleSize", Value(10.0)},
        {"finishParticleSize", Value(30.0)},
        {"startColorRed", Value(1.0)},
        {"startColorGreen", Value(0.5)},
        {"startColorBlue", Value(0.0)},
        {"startColorAlpha", Value(1.0)},
        {"finishColorAlpha", Value(0.0)},
        {"emitterType", Value(0)},
    };
}

struct ParticleTest : ::testing::Test {
    bwtest::Harness h;
    Scene* scene = nullptr;

    void SetUp() override {
        FileUtils::instance().setSearchPaths({h.writableDir()});
        scene = Scene::create();
        h.runScene(scene);
    }

    // Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    // A failed write is recorded and the test goes on.
    std::string write(const std::string& name, const ValueMap& m) {
        EXPECT_TRUE(writeValueMapToFile(m, h.writableDir() + name));
        return name;
    }

    // `base` with some keys replaced.
    static ValueMap with(ValueMap base, const ValueMap& changes) {
        // The base was taken by value, so the caller's map stays as it was. Keys that the base
        // lacks are added.
        for (const auto& kv : changes) base[kv.first] = kv.second;
        return base;
    }
};

TEST_F(ParticleTest, TheDescriptionIsRead) {
    write("look.plist", with(burst(), {{"blendFuncSource", Value(770)},
                                       {"blendFuncDestination", Value(1)},
                                       {"gravityx", Value(3.0)},
                                       {"gravityy", Value(-4.0)},
                                       {"sourcePositionVariancex", Value(7.0)},
                                       {"textureFileName", Value("spark.png")}}));
    ParticleSystem* ps = ParticleSystem::create("look.plist");
    EXPECT_EQ(ps->getTotalParticles(), 20);
    // 20 particles over a lifespan of 0.2 s.
    EXPECT_FLOAT_EQ(ps->getEmissionRate(), 100);
    EXPECT_FLOAT_EQ(ps->getDuration(), 0.5f);
    EXPECT_TRUE(ps->isActive());
    EXPECT_EQ(ps->getBlendFunc(), BlendFunc::ADDITIVE);
    EXPECT_EQ(ps->getGravity(), Vec2(3, -4));
    // Only the x variance is in the file, so y reads as 0.
    EXPECT_EQ(ps->getPosVar(), Vec2(7, 0));
    EXPECT_EQ(ps->getEmitterMode(), ParticleSystem::Mode::GRAVITY);
    EXPECT_EQ(ps->getPositionType(), ParticleSystem::PositionType::FREE);
    ASSERT_NE(ps->getTexture(), nullptr);  // the cache's placeholder: the picture is not there
    // Two or more references mean that the system is not the texture's only holder.
    EXPECT_GE(ps->getTexture()->getReferenceCount(), 2u);
}

TEST_F(ParticleTest, ParticlesMoveAndChangeOverTheirLife) {
    // Gravity mode: straight up at 100 points a second; size 10 -> 30, alpha 1 -> 0.
    write(
        "up.plist",
        with(burst(), {{"speed", Value(100.0)}, {"particleLifespan", Value(1.0)}, {"duration", Value(-1)}}));
    // Radius mode: from radius 50 in to 0 over the lifespan, without turning.
    write("ring.plist", with(burst(), {{"emitterType", Value(1)},
                                       {"maxRadius", Value(50.0)},
                                       {"minRadius", Value(0.0)},
                                       {"particleLifespan", Value(1.0)},
                                       {"duration", Value(-1)}}));
    ParticleSystem* up = ParticleSystem::create("up.plist");
    ParticleSystem* ring = ParticleSystem::create("ring.plist");
    // With room for a single particle, the first one born is the only one. It lives for 1 s, so it
    // is still there when the test looks at 0.5 s.
    up->setTotalParticles(1);
    ring->setTotalParticles(1);
    scene->addChild(up);
    scene->addChild(ring);
    h.advance(0.5);
    ASSERT_EQ(up->getParticleCount(), 1u);
    const Particle& p = up->getParticles()[0];
    // Takes the age from the particle itself, so the checks do not depend on the exact frame in
    // which it was born. At an age of 0.45, for example, y is about 45, the size 19, alpha 0.55
    // and green 0.275.
    float age = 1.0f - p.timeToLive;
    EXPECT_NEAR(p.position.x, 0, 1e-3);
    // The tolerance of one point equals 0.01 s of travel at this speed.
    EXPECT_NEAR(p.position.y, 100 * age, 1.0);
    EXPECT_NEAR(p.size, 10 + 20 * age, 0.01);
    EXPECT_NEAR(p.color.a, 1 - age, 0.01);
    EXPECT_NEAR(p.color.g, 0.5f * (1 - age), 0.01);  // the finish green is 0

    ASSERT_EQ(ring->getParticleCount(), 1u);
    const Particle& q = ring->getParticles()[0];
    // The radius shrinks in step with the time left: with 0.55 s to live it is 27.5.
    EXPECT_NEAR(q.position.length(), 50 * q.timeToLive, 0.01);
}

TEST_F(ParticleTest, AutoRemoveTakesTheSystemAwayOnceItsDurationIsOverAndItsParticlesAreGone) {
    write("burst.plist", burst());
    Node* layer = Node::create();
    scene->addChild(layer);
    ParticleSystem* ps = ParticleSystem::create("burst.plist");
    ps->setAutoRemoveOnFinish(true);
    layer->addChild(ps);

    h.advance(0.3);
    EXPECT_TRUE(ps->isActive());
    // At 100 a second and 0.2 s of life, about 20 are alive at once, so more than 10 leaves a wide
    // margin.
    EXPECT_GT(ps->getParticleCount(), 10u);
    h.advance(0.3);  // 0.6 s: emission is over, the last particles still live
    EXPECT_FALSE(ps->isActive());
    EXPECT_GT(ps->getParticleCount(), 0u);
    EXPECT_EQ(layer->getChildrenCount(), 1u);
    // Emission ends at 0.5 s and the last particles live 0.2 s more, so the system is empty at
    // about 0.7 s and has left its parent by 0.75 s.
    h.advance(0.15);  // 0.75 s
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

TEST_F(ParticleTest, StopEndsEmissionAndResetStartsAgain) {
    // A duration of -1 keeps emission going until stopSystem() is called.
    write("forever.plist", with(burst(), {{"duration", Value(-1)}}));
    ParticleSystem* ps = ParticleSystem::create("forever.plist");
    scene->addChild(ps);
    h.advance(1.0);
    EXPECT_TRUE(ps->isActive());
    EXPECT_GT(ps->getParticleCount(), 10u);

    ps->stopSystem();
    EXPECT_FALSE(ps->isActive());
    h.frames(1);
    // Stopping only ends emission; particles already born live out their time.
    EXPECT_GT(ps->getParticleCount(), 0u);
    // A little longer than the 0.2 s lifespan, so the last particle born before the stop is gone
    // too.
    h.advance(0.25);
    EXPECT_EQ(ps->getParticleCount(), 0u);
    h.advance(1.0);
    EXPECT_EQ(ps->getParticleCount(), 0u);
    EXPECT_EQ(ps->getParent(), scene);  // auto-remove is off

    ps->resetSystem();
    EXPECT_TRUE(ps->isActive());
    h.advance(0.1);
    // About 10 are emitted in 0.1 s, and the lower bound allows for frame timing.
    EXPECT_GT(ps->getParticleCount(), 5u);

    // Reset also clears live particles and starts the duration again.
    write("short.plist", burst());
    ParticleSystem* once = ParticleSystem::create("short.plist");
    scene->addChild(once);
    h.advance(0.45);
    once->resetSystem();
    EXPECT_EQ(once->getParticleCount(), 0u);
    // The two stretches add up to 0.9 s, past the 0.5 s duration, so the system can only be active
    // here if the reset started the clock again. Another 0.1 s makes 0.55 s since the reset, which
    // ends it.
    h.advance(0.45);
    EXPECT_TRUE(once->isActive());
    h.advance(0.1);
    EXPECT_FALSE(once->isActive());
}

TEST_F(ParticleTest, AnUnusableDescriptionGivesAnEmptyFinishedSystemAndOneLogLine) {
    { std::ofstream(h.writableDir() + "broken.plist") << "<plist><dict><key>maxParticles</key>"; }
    write("empty.plist", ValueMap{});
    // This file and the next are well formed, but without particles, or without a lifespan to
    // divide by, there is nothing to emit.
    write("none.plist", with(burst(), {{"maxParticles", Value(0)}}));
    write("nolife.plist", with(burst(), {{"particleLifespan", Value(0.0)}}));
    for (const char* file : {"missing.plist", "broken.plist", "empty.plist", "none.plist", "nolife.plist"}) {
        SCOPED_TRACE(file);
        // Cleared for each file, so the counts below belong to this one alone.
        h.trace().clear();
        Node* layer = Node::create();
        scene->addChild(layer);
        ParticleSystem* ps = ParticleSystem::create(file);
        EXPECT_EQ(h.trace().count("log"), 1u);
        EXPECT_EQ(ps->getTotalParticles(), 0);
        EXPECT_FALSE(ps->isActive());
        // A rejected description gets no texture, whereas a usable one whose picture is absent
        // gets the placeholder.
        EXPECT_EQ(ps->getTexture(), nullptr);
        ps->setAutoRemoveOnFinish(true);
        layer->addChild(ps);
        h.frames(2);
        // The system is already finished and empty, so auto-remove takes it away without it ever
        // having emitted.
        EXPECT_EQ(layer->getChildrenCount(), 0u);
        // Still one line after two frames, so the failure is reported at creation and not again on
        // update.
        EXPECT_EQ(h.trace().count("log"), 1u);
        layer->removeFromParent();
    }
}

TEST_F(ParticleTest, CreateResetAndStopAreTracedWithTheWorldPosition) {
    write("burst.plist", with(burst(), {{"duration", Value(-1)}}));
    Node* holder = Node::create();
    holder->setPosition(10, 20);
    scene->addChild(holder);
    ParticleSystem* ps = ParticleSystem::create("burst.plist");
    // 100 / 3 has no short decimal form, so the expected values below show that traced positions
    // are rounded to two places.
    ps->setPosition(100.0f / 3, 50);
    holder->addChild(ps);
    // Called after the system has its parent, so the traced x is 10 + 33.33 = 43.33 and y is 20 +
    // 50 = 70.
    ps->resetSystem();
    // Moves only the holder. The stop must still report the change, 43.33 + 100 = 143.33, so the
    // position has to be worked out at the time of each event.
    holder->runAction(MoveBy::create(0.5f, Vec2(100, 0)));
    h.advance(0.5);
    ps->stopSystem();

    auto events = h.trace().find("particle");
    ASSERT_EQ(events.size(), 3u);
    const char* what[] = {"create", "reset", "stop"};
    // The create event comes before the system has a position or a parent, hence 0 and 0.
    const double x[] = {0, 43.33, 143.33}, y[] = {0, 70, 70};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(events[i]["file"], "burst.plist");
        EXPECT_EQ(events[i]["what"], what[i]);
        EXPECT_DOUBLE_EQ(events[i]["x"].get<double>(), x[i]);
        EXPECT_DOUBLE_EQ(events[i]["y"].get<double>(), y[i]);
    }
}

TEST_F(ParticleTest, PositionTypeDecidesWhatParticlesFollow) {
    // Two particles a frame, living long enough to outlast the test.
    write("trail.plist",
          with(burst(),
               {{"maxParticles", Value(1200)}, {"particleLifespan", Value(10.0)}, {"duration", Value(-1)}}));
    using PT = ParticleSystem::PositionType;
    struct Case {
        PT type;
        Vec2 world;  // where the first particle is after the emitter and its parent have moved
    };
    // The first particle is born at (100, 100). The parent then moves up by 100 and the emitter
    // right by 50. A FREE particle ignores both moves, a RELATIVE one follows the parent to (100,
    // 200), and a GROUPED one follows the emitter as well, to (150, 200). The base speed is 0, so
    // nothing else shifts the particle.
    const Case cases[] = {{PT::FREE, {100, 100}}, {PT::RELATIVE, {100, 200}}, {PT::GROUPED, {150, 200}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Node* holder = Node::create();
        holder->setPosition(100, 100);
        scene->addChild(holder);
        ParticleSystem* ps = ParticleSystem::create("trail.plist");
        ps->setPositionType(c.type);
        holder->addChild(ps);
        h.frames(3);
        ASSERT_GT(ps->getParticleCount(), 0u);

        ps->setPosition(50, 0);         // the emitter moves in its parent
        holder->setPosition(100, 200);  // and the parent moves
        // Lets the system take in the new positions and emit again, so the list holds both an old
        // and a new particle.
        h.frames(1);
        // Particle positions are kept in the system's own space, so they are converted before
        // being compared with world points.
        Vec2 w = ps->convertToWorldSpace(ps->getParticles()[0].position);
        EXPECT_NEAR(w.x, c.world.x, 1e-3);
        EXPECT_NEAR(w.y, c.world.y, 1e-3);
        // The newest particle was born where the emitter is now.
        Vec2 newest = ps->convertToWorldSpace(ps->getParticles().back().position);
        // The parent's x of 100 plus the emitter's 50, whichever position type is in use.
        EXPECT_NEAR(newest.x, 150, 1e-3);
        EXPECT_NEAR(newest.y, 200, 1e-3);
        holder->removeFromParent();
    }
}

TEST(ParticleDeterminismTest, TheSameSeedGivesTheSameParticles) {
    // Each run builds its own harness, scene and system, so the seed is the only thing that
    // differs between runs.
    auto run = [](uint32_t seed) {
        bwtest::Harness h;
        FileUtils::instance().setSearchPaths({h.writableDir()});
        ValueMap m{{"maxParticles", Value(50)},
                   {"duration", Value(-1)},
                   {"particleLifespan", Value(0.5)},
                   {"particleLifespanVariance", Value(0.2)},
                   {"angle", Value(90.0)},
                   {"angleVariance", Value(180.0)},
                   {"speed", Value(80.0)},
                   {"speedVariance", Value(40.0)},
                   {"sourcePositionVariancex", Value(5.0)},
                   {"startParticleSize", Value(8.0)},
                   {"startParticleSizeVariance", Value(4.0)},
                   {"startColorVarianceRed", Value(0.5)},
                   {"rotationStartVariance", Value(90.0)}};
        writeValueMapToFile(m, h.writableDir() + "random.plist");
        Scene* sc = Scene::create();
        ParticleSystem* ps = ParticleSystem::create("random.plist");
        sc->addChild(ps);
        h.runScene(sc);
        // Seeded after the set-up and just before time moves, so random numbers drawn earlier
        // cannot shift the sequence.
        Random::seed(seed);
        h.advance(0.4);
        std::vector<float> out;
        // Flattens the particles into one list of floats, which the caller compares exactly and
        // without a tolerance.
        for (const Particle& p : ps->getParticles())
            out.insert(out.end(), {p.position.x, p.position.y, p.size, p.color.r, p.rotation, p.timeToLive});
        return out;
    };
    std::vector<float> a = run(7), b = run(7), c = run(8);
    // Two empty lists would be equal as well, so the comparison below means something only if
    // particles were emitted.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

// Whole-number fields far outside the int range, or not numbers at all, were cast to int unchecked
// (undefined behaviour, reached by every reward burst); they now read as unknown values: gravity
// mode and the default blend. The system then emits and updates as any other.
TEST_F(ParticleTest, WholeNumberFieldsOutsideTheIntRangeReadAsUnknown) {
    // 3e9 is an ordinary whole number, but it is above the int maximum of 2147483647. The others
    // are far larger, or infinite, or no number.
    for (const char* bad : {"1e30", "-1e30", "nan", "inf", "3e9"}) {
        SCOPED_TRACE(bad);
        const std::string real = std::string("<real>") + bad + "</real>";
        // Written as text so that the odd spellings reach the parser just as they stand.
        const std::string text =
            "<plist><dict><key>maxParticles</key><integer>5</integer>"
            "<key>particleLifespan</key><real>0.2</real>"
            "<key>emitterType</key>" +
            real + "<key>blendFuncSource</key>" + real + "<key>blendFuncDestination</key>" + real +
            "</dict></plist>";
        ASSERT_TRUE(FileUtils::writeFileAtomically(h.writableDir() + "far.plist", text));
        ParticleSystem* ps = ParticleSystem::create("far.plist");
        EXPECT_EQ(ps->getEmitterMode(), ParticleSystem::Mode::GRAVITY);
        EXPECT_EQ(ps->getBlendFunc().src, static_cast<unsigned>(BlendFunc::ONE));
        EXPECT_EQ(ps->getBlendFunc().dst, static_cast<unsigned>(BlendFunc::ONE_MINUS_SRC_ALPHA));
        scene->addChild(ps);
        h.advance(0.1);
        // 5 particles over 0.2 s give 25 a second, so about two are born in 0.1 s.
        EXPECT_GT(ps->getParticleCount(), 0u);
        ps->removeFromParent();
    }
}

}  // namespace
