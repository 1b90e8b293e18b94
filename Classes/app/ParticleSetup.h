#pragma once
// The reward layer: a transparent layer that plays the game's two reward bursts, each with its own
// sound. The tool burst ("ToolCompleteParticle.plist" with "PARTICLE 1.mp3", z 10000) rewards a
// finished step where it happened; the phase burst ("PhaseCompleteParticle.plist" with
// "PARTICLE.mp3", z 9990) crowns a finished chore from the middle of the window's top edge.
//
// A request waits for its delay on a one-shot timer. While a burst is pending, a new request does
// not move its deadline (the scheduler keeps the first one) but replaces the kind and the point, so
// the one burst that comes is that of the last request, at the time of the first. Emitters stay in
// the layer until it goes with its scene.
//
//     reward_ = ParticleSetup::create();
//     addChild(reward_, 100);
//     reward_->ResetParticle(false, bw::Vec2(POSX * 400, POSY * 300), 0.5f);
#include "engine/scene.h"

class ParticleSetup : public bw::Layer {
  public:
    /// A new reward layer; null when it cannot be made.
    static ParticleSetup* create();
    /// A scene holding a new reward layer.
    static bw::Scene* createScene();
    bool init() override;
    std::string getClassName() const override { return "ParticleSetup"; }

    /// Asks for one burst after `delay` s: a phase burst when `isPhase`, else a tool burst at
    /// `point` (window units).
    void ResetParticle(bool isPhase, const bw::Vec2& point, float delay);
    /// Plays the pending burst now; the layer's timer calls it.
    void ResetTimer();

  private:
    ParticleSetup() = default;
    int isPhase_ = 0;
    bw::Vec2 point_;
};
