/*
 * Reads times from the trace and turns node or layer points into screen touches, over globals set
 * as at launch.
 */
#include "play_test.h"

#include "app/Globals.h"
#include "app/SceneReplacement.h"
#include "engine/director.h"
#include "fixtures.h"

namespace bwtest {

double PlayTest::now() const {
    return bw::Director::getInstance()->getTotalTime();
}

double PlayTest::timeOf(const std::string& ev, const bw::TraceFields& match, double from) const {
    // The 1e-9 lets an event at exactly `from` count despite rounding.
    for (const auto& e : h.trace().find(ev, match))
        if (e["t"].get<double>() >= from - 1e-9) return e["t"].get<double>();
    return -1;
}

bw::Vec2 PlayTest::world(const bw::Node* node) {
    // A node's position is in its parent's space, so the parent converts it.
    const bw::Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

void PlayTest::tapNode(const bw::Node* node, int finger) {
    const bw::Vec2 p = world(node);
    h.tap(p.x, p.y, finger);
}

void PlayTest::touch(Touch what, const bw::Node* layer, const bw::Vec2& p, int finger) {
    const bw::Vec2 s = screen(layer, p);
    (h.*what)(s.x, s.y, finger);
}

void PlayTest::startAsLaunched() {
    // The reset comes first, so that it cannot undo the two values set after it.
    resetGlobals();
    I5_Width = 110;
    Rand_char = 1;
    installSceneReplacement();
}

void ChoreTest::SetUp() {
    startAsLaunched();
    writeSkeleton(
        "Boy_1", 100, {"body"},
        {{"Idle", 0.5f}, {"Happy", 0.5f}, {"Sad_Step_1", 0.5f}, {"Right_Happy", 0.5f}, {"Happy_EB", 0.5f}});
}

void ChoreTest::TearDown() {
    // The factory outlives the test object, so it is cleared here.
    BoardOpener::setFactory({});
}

}  // namespace bwtest
