#pragma once
// What the protocol tests share: a fresh engine with the globals as launch leaves them (wide
// layout, I5_Width 110, the first character chosen), the scene replacement of the game, a layer
// that carries the protocol members with one draggable item, and small trace queries.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "app/Globals.h"
#include "app/SceneProtocol.h"
#include "app/SceneReplacement.h"
#include "app/Toolkit.h"
#include "engine/engine.h"
#include "fixtures.h"
#include "harness.h"
#include "play_test.h"

namespace protocol_test {

/// A silent 8-bit mono WAV of `seconds` under `name` in the writable folder (found by the sound
/// lookup after the asset path), so an effect of it plays that long unless an action cuts it.
inline void writeWav(const std::string& name, double seconds) {
    bwtest::writeWav(name, seconds);
}

/// A layer as a chore writes one: the lock members, the latched and plain praise, the back key,
/// and one draggable item at `kHome` with one drop target, through the touch frame.
class ProtoLayer : public bw::Layer {
  public:
    static constexpr float kHomeX = 200, kHomeY = 200;

    static ProtoLayer* create() {
        auto* l = new ProtoLayer();
        return bw::autoreleased(l, l->init());
    }
    bool init() override {
        bw::Layer::init();
        item = createSprite(this, "item.png", bw::Vec2(kHomeX, kHomeY), 2);
        SceneProtocol::addTouchListener(
            this, &touchPoint, [this](const bw::Vec2& p) { began(p); },
            [this](const bw::Vec2& p) { moved(p); }, [this](const bw::Vec2& p) { ended(p); });
        return true;
    }
    std::string getClassName() const override { return "ProtoLayer"; }

    void Touch_Method(float t) { SceneProtocol::Touch_Method(this, t); }
    void SetTouchWithDuration(float t) { SceneProtocol::SetTouchWithDuration(this, t); }
    void EnabledKeyBack() {
        SceneProtocol::EnabledKeyBack(this, [this](bw::EventKeyboard::KeyCode, bw::Event*) { ++keys; });
    }
    void random_appreciation() {
        SceneProtocol::random_appreciation(this, latch, kPraiseVoices7, "Appreciation_active");
    }
    void plain_appreciation() { SceneProtocol::random_appreciation(kPraiseVoices4); }

    /// The drop target: design rectangle (800, 500, 100, 100).
    bw::Rect target() const { return SceneProtocol::targetRect(800, 500, 100, 100); }

    bw::Sprite* item = nullptr;
    bw::Vec2 touchPoint;
    bool dragging = false;
    bool latch = false;
    int grabs = 0, drops = 0, touches = 0, keys = 0;

  private:
    void began(const bw::Vec2& p) {
        ++touches;
        if (!SceneProtocol::isGrabbable(item, p)) return;
        ++grabs;
        dragging = true;
        item->setPosition(p);
    }
    void moved(const bw::Vec2& p) {
        if (!dragging) return;
        item->setPosition(p);
        item->setLocalZOrder(10);
        if (!target().containsPoint(p)) return;
        dragging = false;
        ++drops;
        SceneProtocol::markUsed(item);
        item->setPosition(target().getMidX(), target().getMidY());
    }
    void ended(const bw::Vec2&) {
        if (!dragging) return;
        dragging = false;
        SceneProtocol::Touch_End_MovingSprite(this, item, bw::Vec2(kHomeX, kHomeY));
    }
};

using bwtest::kSlack;

class ProtocolTest : public bwtest::PlayTest {
  protected:
    void SetUp() override { startAsLaunched(); }

    /// Runs a scene holding a new ProtoLayer and returns the layer.
    ProtoLayer* runProtoLayer() {
        bw::Scene* s = bw::Scene::create();
        ProtoLayer* l = ProtoLayer::create();
        s->addChild(l);
        h.runScene(s);
        return l;
    }
};

}  // namespace protocol_test
