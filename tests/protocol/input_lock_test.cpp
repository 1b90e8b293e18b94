// The input lock: one global, uncounted switch; Touch_Method restarts the layer's pending unlock,
// SetTouchWithDuration leaves it in force; a pending unlock dies with its node; a transition ends
// every lock.
#include <functional>
#include <ostream>
#include <vector>

#include "app/TransitionRoundFade.h"
#include "protocol_fixture.h"

namespace protocol_test {
namespace {

// Plays small scripts of locks against the input switch. A LockCase is a list of moments, made by
// act and expect; the parameterised test puts a ProtoLayer with a child layer on screen, steps to
// each moment's time and either runs its action or compares the switch. The last test sends a tap
// and a key into a running lock, repeats them afterwards and reads the layer's counters.
struct LockCase {
    const char* name;
    // At a time: an action on the layer (or its child layer), or a check of the switch.
    struct Moment {
        // Seconds from the start of the script; moments must stand in ascending order, because the
        // test only moves time forward.
        double at;
        std::function<void(ProtoLayer* layer, ProtoLayer* child)> act;
        int expectEnabled;  // used when there is no action
    };
    std::vector<Moment> moments;
};

void PrintTo(const LockCase& c, std::ostream* os) {
    *os << c.name;
}

LockCase::Moment act(double at, std::function<void(ProtoLayer*, ProtoLayer*)> f) {
    return {at, std::move(f), -1};
}
// The null function marks the moment as a check, since the test tells the two kinds apart by
// whether act is set.
LockCase::Moment expect(double at, bool enabled) {
    return {at, nullptr, enabled ? 1 : 0};
}

bw::Scene* emptyScene() {
    bw::Scene* s = bw::Scene::create();
    s->addChild(bw::Layer::create());
    return s;
}

class InputLockTest : public ProtocolTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(InputLockTest, SwitchFollowsTheLockRules) {
    ProtoLayer* layer = runProtoLayer();
    ProtoLayer* child = ProtoLayer::create();
    layer->addChild(child);
    const double origin = now();
    for (const auto& m : GetParam().moments) {
        advanceTo(origin, m.at);
        if (m.act) {
            m.act(layer, child);
        } else {
            EXPECT_EQ(h.inputEnabled(), m.expectEnabled == 1) << "at " << m.at;
        }
    }
}

// In the first case a 0.5 s Touch_Method at 3.0 s moves the deadline from 7.5 to 3.5 s, hence the
// checks at 3.45 and 3.55 s. In the second, SetTouchWithDuration(13) at 0.2 s leaves the deadline
// at 0.5 s, so the switch is on at 0.55 s.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputLockTest,
    ::testing::Values(LockCase{"LaterTouchMethodDecides",
                               {act(0, [](ProtoLayer* l, ProtoLayer*) { l->Touch_Method(7.5f); }),
                                expect(2.9, false),
                                act(3.0, [](ProtoLayer* l, ProtoLayer*) { l->Touch_Method(0.5f); }),
                                expect(3.45, false), expect(3.55, true), expect(8.0, true)}},
                      LockCase{"SetTouchWithDurationKeepsThePendingDeadline",
                               {act(0, [](ProtoLayer* l, ProtoLayer*) { l->Touch_Method(0.5f); }),
                                act(0.2, [](ProtoLayer* l, ProtoLayer*) { l->SetTouchWithDuration(13); }),
                                expect(0.45, false), expect(0.55, true), expect(14.0, true)}},
                      LockCase{"SetTouchWithDurationWithNothingPending",
                               {act(0, [](ProtoLayer* l, ProtoLayer*) { l->SetTouchWithDuration(2); }),
                                expect(1.95, false), expect(2.05, true)}},
                      LockCase{"ChildsShortLockEndsParentsLongOne",
                               {act(0,
                                    [](ProtoLayer* l, ProtoLayer* c) {
                                        l->Touch_Method(7.5f);
                                        // The child's unlock at 0.4 s opens the one switch
                                        // although the parent's own is pending until 7.5 s.
                                        c->Touch_Method(0.4f);
                                    }),
                                expect(0.35, false), expect(0.45, true), expect(8.0, true)}},
                      LockCase{"PendingUnlockDiesWithItsNode",
                               {act(0,
                                    [](ProtoLayer* l, ProtoLayer*) {
                                        l->Touch_Method(1.0f);
                                        // The layer goes with its scene, so the unlock due at 1.0
                                        // s never runs and the switch is still off at 2.0 s.
                                        bw::Director::getInstance()->replaceScene(emptyScene());
                                    }),
                                expect(2.0, false)}},
                      LockCase{"TransitionEndsEveryLock",
                               {act(0,
                                    [](ProtoLayer* l, ProtoLayer*) {
                                        l->Touch_Method(100);
                                        // The 100 s lock is far from over when the switch comes
                                        // back on at the end of the 1.0 s fade.
                                        bw::Director::getInstance()->replaceScene(
                                            TransitionRoundFade::create(1.0f, emptyScene()));
                                    }),
                                expect(0.5, false), expect(1.1, true)}}),
    [](const ::testing::TestParamInfo<LockCase>& info) { return std::string(info.param.name); });

TEST_F(ProtocolTest, TapAndKeyDuringALockAreDroppedNotQueued) {
    ProtoLayer* layer = runProtoLayer();
    // Without the handler no key would be counted, and the zero expected below would prove
    // nothing.
    layer->EnabledKeyBack();
    layer->Touch_Method(1.0f);
    h.advance(0.5);
    h.tap(600, 600);
    h.key(6);
    EXPECT_EQ(layer->touches, 0);
    EXPECT_EQ(layer->keys, 0);
    h.advance(0.6);
    ASSERT_TRUE(h.inputEnabled());
    EXPECT_EQ(layer->touches, 0);  // nothing delivered late
    EXPECT_EQ(layer->keys, 0);
    // The same input counts once the lock is over, so the zeros above came from the lock. The tap
    // misses the item at (200, 200), but touches are counted before any grab is tried.
    h.tap(600, 600);
    h.key(6);
    EXPECT_EQ(layer->touches, 1);
    EXPECT_EQ(layer->keys, 1);
}

}  // namespace
}  // namespace protocol_test
