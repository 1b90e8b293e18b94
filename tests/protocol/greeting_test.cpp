// The chosen character's greeting (usual and one second later) on placeholder chores, and the
// praise voices with and without their 2.5 s latch.
#include <functional>
#include <ostream>
#include <set>

#include "chores/ironing/Phase5_Ironview_1.h"
#include "chores/toilet/Phase6_ToiletView.h"
#include "engine/random.h"
#include "protocol_fixture.h"

namespace protocol_test {
namespace {

// Runs a chore's scene directly and compares the chosen character's positions, voices and
// animations with key times that move with the case's delay, and the first unlock with a time of
// its own. Time only goes forward: the test steps through the positions, runs on past the last
// event and then reads the rest back from the trace. The praise tests use a bare ProtoLayer
// instead and predict the voice by drawing from the random generator with the same seed
// beforehand.
struct GreetingCase {
    const char* name;
    std::function<bw::Scene*()> scene;
    double later;     // the whole greeting shifted by this much
    // Given apart from the shift because it does not follow it: in the second case the greeting
    // comes 1.0 s later, the unlock only 0.5 s later.
    double unlockAt;  // the chore's own lock
};

void PrintTo(const GreetingCase& c, std::ostream* os) {
    *os << c.name;
}

class GreetingTest : public ProtocolTest, public ::testing::WithParamInterface<GreetingCase> {};

TEST_P(GreetingTest, PositionsVoicesAndLockAtTheKeyTimes) {
    const GreetingCase& c = GetParam();
    // Both voices run 3.0 s unless cut. Without a shift, the first starts at 1.4 s and would end
    // at 4.4 s, but must stop at 3.46 s, where the second takes over; that one is cut at 5.21 s
    // instead of ending at 6.46 s.
    writeWav("Boy_1_Happy.mp3", 3.0);
    writeWav("Boy_1_Sad_Step_1.mp3", 3.0);
    bw::Scene* scene = c.scene();
    h.runScene(scene);
    const double t0 = now();
    const double L = c.later;
    bw::Node* layer = scene->getChildren().front();
    auto* character = static_cast<bw::SkeletonAnimation*>(h.find(
        [](bw::Node* n) {
            // The chosen character, not the chore's other skeletons.
            auto* s = dynamic_cast<bw::SkeletonAnimation*>(n);
            return s && s->getFile().find("Boy_1") != std::string::npos;
        },
        layer));
    ASSERT_NE(character, nullptr);
    const bw::Vec2 parking(1300 + 110, -290);
    const bw::Vec2 entry(757, -290);

    struct At {
        double t;
        bw::Vec2 where;
    } path[] = {
        {0.0, parking}, {0.95 + L, parking}, {1.42 + L, entry}, {6.35 + L, entry}, {6.82 + L, parking}};
    for (const At& a : path) {
        advanceTo(t0, a.t);
        EXPECT_NEAR(character->getPositionX(), a.where.x, 1e-3) << "at " << a.t;
        EXPECT_NEAR(character->getPositionY(), a.where.y, 1e-3) << "at " << a.t;
    }
    // Past the last thing checked, the later case's unlock at 8.0 s.
    advanceTo(t0, 9.0);

    EXPECT_NEAR(soundAt("character entry.mp3") - t0, 1.0 + L, kSlack);
    // The search starts between the two entry sounds, so it finds the one of the way out and not
    // the first.
    EXPECT_NEAR(soundAt("character entry.mp3", t0 + 2 + L) - t0, 6.4 + L, kSlack);
    EXPECT_NEAR(soundAt("Boy_1_Happy.mp3") - t0, 1.4 + L, kSlack);
    EXPECT_NEAR(timeOf("sound_stop", {{"file", "Boy_1_Happy.mp3"}}) - t0, 3.46 + L, kSlack);
    EXPECT_NEAR(soundAt("Boy_1_Sad_Step_1.mp3") - t0, 3.46 + L, kSlack);
    EXPECT_NEAR(timeOf("sound_stop", {{"file", "Boy_1_Sad_Step_1.mp3"}}) - t0, 5.21 + L, kSlack);
    EXPECT_NEAR(timeOf("skeleton", {{"what", "set"}, {"track", 1}, {"name", "Happy"}}) - t0, 1.4 + L, kSlack);
    // The second animation is queued at the moment the first is set, not when its voice starts at
    // 3.46 + L.
    EXPECT_NEAR(timeOf("skeleton", {{"what", "add"}, {"track", 1}, {"name", "Sad_Step_1"}}) - t0, 1.4 + L,
                kSlack);

    // No transition brought the chore in here, so the chore's own lock decides.
    auto inputs = h.trace().find("input", {{"enabled", true}});
    ASSERT_FALSE(inputs.empty());
    EXPECT_NEAR(inputs.front()["t"].get<double>() - t0, c.unlockAt, kSlack);
}

INSTANTIATE_TEST_SUITE_P(
    Chores, GreetingTest,
    ::testing::Values(GreetingCase{"Usual", [] { return Phase6_ToiletView::createScene(); }, 0.0, 7.5},
                      GreetingCase{"OneSecondLater", [] { return Phase5_Ironview_1::createScene(); }, 1.0,
                                   8.0}),
    [](const ::testing::TestParamInfo<GreetingCase>& info) { return std::string(info.param.name); });

size_t praiseCount(const bwtest::Harness& h) {
    std::set<std::string> voices(std::begin(kPraiseVoices7), std::end(kPraiseVoices7));
    voices.insert(std::begin(kPraiseVoices4), std::end(kPraiseVoices4));
    size_t n = 0;
    for (const auto& e : h.trace().find("sound"))
        if (voices.count(e["file"].get<std::string>())) ++n;
    return n;
}

TEST_F(ProtocolTest, LatchedPraiseSpeaksOncePerTwoAndAHalfSeconds) {
    ProtoLayer* layer = runProtoLayer();
    bw::Random::seed(42);
    // Drawing once and seeding again gives the layer the same number, so r % 7 tells which voice
    // it must pick.
    const uint32_t r = bw::Random::next();
    bw::Random::seed(42);
    layer->random_appreciation();
    auto sounds = h.trace().find("sound");
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.back()["file"], kPraiseVoices7[r % 7]);
    h.advance(1.0);
    layer->random_appreciation();
    EXPECT_EQ(praiseCount(h), 1u);
    h.advance(1.6);  // 2.6 s after the first: the latch is clear again
    layer->random_appreciation();
    EXPECT_EQ(praiseCount(h), 2u);
}

TEST_F(ProtocolTest, PlainPraiseSpeaksEveryTimeOneOfFour) {
    ProtoLayer* layer = runProtoLayer();
    bw::Random::seed(9);
    const uint32_t r = bw::Random::next();
    bw::Random::seed(9);
    layer->plain_appreciation();
    layer->plain_appreciation();
    EXPECT_EQ(praiseCount(h), 2u);
    // Only the first call's voice is predicted by r, hence front().
    EXPECT_EQ(h.trace().find("sound").front()["file"], kPraiseVoices4[r % 4]);
}

}  // namespace
}  // namespace protocol_test
