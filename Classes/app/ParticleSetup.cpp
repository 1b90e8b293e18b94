/*
 * Plays a reward burst with its sound after a delay. ResetParticle stores the kind and point in
 * the layer and starts a one-shot timer, and ResetTimer reads them when that timer fires.
 */
#include "app/ParticleSetup.h"

#include <new>

#include "app/Toolkit.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/particle_system.h"

namespace {
const char* const kTimerKey = "ResetTimer";
}

ParticleSetup* ParticleSetup::create() {
    auto* layer = new (std::nothrow) ParticleSetup();
    if (!layer) return nullptr;
    return bw::autoreleased(layer, layer->init());
}

bw::Scene* ParticleSetup::createScene() {
    bw::Scene* s = bw::Scene::create();
    // If the layer cannot be made, the scene is still returned, just empty.
    if (ParticleSetup* layer = create()) s->addChild(layer);
    return s;
}

bool ParticleSetup::init() {
    return Layer::init();
}

void ParticleSetup::ResetParticle(bool isPhase, const bw::Vec2& point, float delay) {
    isPhase_ = isPhase ? 1 : 0;
    // Kept in a member because the callback captures only the layer, which lets a later request
    // change where a pending burst appears.
    point_ = point;
    // Pending already: the scheduler keeps the earlier deadline.
    scheduleOnce([this](float) { ResetTimer(); }, delay, kTimerKey);
}

void ParticleSetup::ResetTimer() {
    const bool phase = isPhase_ != 0;
    bw::AudioEngine::getInstance().playEffect(phase ? "PARTICLE.mp3" : "PARTICLE 1.mp3", false, 1.0f, 0.0f,
                                              1.0f);
    bw::ParticleSystem* burst =
        bw::ParticleSystem::create(phase ? "PhaseCompleteParticle.plist" : "ToolCompleteParticle.plist");
    burst->setScale(POSX, POSY);
    if (phase) {
        bw::Size win = bw::Director::getInstance()->getWinSize();
        // The y axis points up, so the full window height is the top edge.
        burst->setPosition(win.width / 2, win.height);
    } else {
        burst->setPosition(point_);
    }
    addChild(burst, phase ? 9990 : 10000);
}
