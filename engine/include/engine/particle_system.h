#pragma once
// Particle systems: an emitter node that sends out short-lived coloured points, described by a
// property list of emitter settings: maxParticles, duration, particleLifespan, angle, speed,
// gravityx/y, radial and tangential acceleration, start and finish sizes, colours and spins, the
// radius-mode radii and turn rate, emitterType, textureFileName, blendFuncSource/Destination, and
// the variances of these.
//
// The emitter sends `emission rate` particles a second (maxParticles / particleLifespan as read
// from the file) from its own origin, up to `total particles` alive at once, for `duration`
// seconds (-1: until stopped). Each particle lives its lifespan, moving either under gravity with
// radial and tangential acceleration (gravity mode) or on a shrinking or growing circle around the
// emitter (radius mode), while its size, colour and spin go linearly from their start to their
// finish values. Every varied value is start + variance * r with r uniform in [-1, 1) drawn from
// bw::Random, so a seeded run repeats exactly. The simulation steps in update(dt), only while the
// emitter runs.
//
// Position types say what particles follow once born:
// - FREE: nothing; they keep their place in the world while the emitter moves (a trail);
// - RELATIVE: the emitter's parent, not the emitter;
// - GROUPED: the emitter; they move, turn and scale with it.
//
// A description that cannot be read, or one without particles or lifespan, gives an empty system:
// getTotalParticles() is 0, it is inactive from the start and, with auto-remove on, leaves its
// parent on its first update; one log line says why.
//
// The renderer reads getParticles() (positions in the emitter's node space, so it draws them under
// the emitter's node-to-world transform), the texture (retained by the system; null without one)
// and the blend function. Traced as `particle` with the file, `what` (create, reset, stop) and the
// emitter's world position at that moment; only those calls are traced, not the natural end of
// the duration.
//
//     auto* burst = bw::ParticleSystem::create("ToolCompleteParticle.plist");
//     burst->setPosition(300, 200);
//     burst->setAutoRemoveOnFinish(true);
//     layer->addChild(burst, 10);
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/value.h"

namespace bw {

class Texture2D;

/// One particle. The first fields are for drawing; the rest is simulation state.
struct Particle {
    /// Where to draw it, in the emitter's node space (refreshed every update).
    Vec2 position;
    /// 0..1 per channel.
    Color4F color;
    /// Diameter in points.
    float size = 0;
    /// Degrees, clockwise.
    float rotation = 0;
    /// Seconds left.
    float timeToLive = 0;

    /// Position in the frame the particle was born in (the emitter's space at birth).
    Vec2 local;
    /// That frame to the world (FREE), to the emitter's parent (RELATIVE); unused for GROUPED.
    Affine birth;
    Color4F deltaColor;
    float deltaSize = 0;
    float deltaRotation = 0;
    // Gravity mode.
    Vec2 dir;
    float radialAccel = 0;
    float tangentialAccel = 0;
    // Radius mode (radians).
    float angle = 0;
    float radiansPerSecond = 0;
    float radius = 0;
    float deltaRadius = 0;
};

class ParticleSystem : public Node {
  public:
    enum class PositionType { FREE, RELATIVE, GROUPED };
    enum class Mode { GRAVITY, RADIUS };
    /// Emits until stopped.
    static constexpr float DURATION_INFINITY = -1;
    /// As finish size: the size stays at the start size.
    static constexpr float START_SIZE_EQUAL_TO_END_SIZE = -1;
    /// As end radius: the radius stays at the start radius.
    static constexpr float START_RADIUS_EQUAL_TO_END_RADIUS = -1;
    /// More particles than this are never alive at once, whatever a description asks.
    static constexpr int kMaxTotalParticles = 100000;

    /// The system described by the property list `plistFile`; never null (see the empty system).
    static ParticleSystem* create(const std::string& plistFile);
    ~ParticleSystem() override;
    std::string getClassName() const override { return "ParticleSystem"; }

    void onEnter() override;
    void onExit() override;
    /// One simulation step: emission, then every particle.
    void update(float dt) override;

    /// Stops emitting at once; live particles live out their lifespan.
    void stopSystem();
    /// Starts again from the beginning: no particles, elapsed time 0, emitting.
    void resetSystem();
    /// Emitting (its duration is not over and it was not stopped).
    bool isActive() const { return active_; }
    size_t getParticleCount() const { return particles_.size(); }
    const std::vector<Particle>& getParticles() const { return particles_; }
    /// When on, the system removes itself from its parent (with cleanup) once it is inactive and
    /// no particle is alive.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    /// The property list it was made from.
    const std::string& getFile() const { return file_; }

    void setDuration(float seconds) { duration_ = seconds; }
    float getDuration() const { return duration_; }
    void setPositionType(PositionType t) { positionType_ = t; }
    PositionType getPositionType() const { return positionType_; }
    void setEmitterMode(Mode m) { mode_ = m; }
    Mode getEmitterMode() const { return mode_; }
    /// Clamped to 0..kMaxTotalParticles; particles beyond the new total are dropped.
    void setTotalParticles(int n);
    int getTotalParticles() const { return total_; }
    /// Particles a second.
    void setEmissionRate(float rate) { emissionRate_ = rate; }
    float getEmissionRate() const { return emissionRate_; }

    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_; }
    void setBlendFunc(const BlendFunc& b) { blend_ = b; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    // Every particle
    void setLife(float s) { life_ = s; }
    float getLife() const { return life_; }
    void setLifeVar(float s) { lifeVar_ = s; }
    float getLifeVar() const { return lifeVar_; }
    /// Degrees, counter-clockwise from the x axis (90 is up).
    void setAngle(float a) { angle_ = a; }
    float getAngle() const { return angle_; }
    void setAngleVar(float a) { angleVar_ = a; }
    float getAngleVar() const { return angleVar_; }
    /// Spread of the birth place around the emitter's origin.
    void setPosVar(const Vec2& v) { posVar_ = v; }
    const Vec2& getPosVar() const { return posVar_; }
    void setStartSize(float s) { startSize_ = s; }
    float getStartSize() const { return startSize_; }
    void setStartSizeVar(float s) { startSizeVar_ = s; }
    float getStartSizeVar() const { return startSizeVar_; }
    void setEndSize(float s) { endSize_ = s; }
    float getEndSize() const { return endSize_; }
    void setEndSizeVar(float s) { endSizeVar_ = s; }
    float getEndSizeVar() const { return endSizeVar_; }
    void setStartColor(const Color4F& c) { startColor_ = c; }
    const Color4F& getStartColor() const { return startColor_; }
    void setStartColorVar(const Color4F& c) { startColorVar_ = c; }
    const Color4F& getStartColorVar() const { return startColorVar_; }
    void setEndColor(const Color4F& c) { endColor_ = c; }
    const Color4F& getEndColor() const { return endColor_; }
    void setEndColorVar(const Color4F& c) { endColorVar_ = c; }
    const Color4F& getEndColorVar() const { return endColorVar_; }
    /// Particle spin in degrees at birth and at death.
    void setStartSpin(float d) { startSpin_ = d; }
    float getStartSpin() const { return startSpin_; }
    void setStartSpinVar(float d) { startSpinVar_ = d; }
    float getStartSpinVar() const { return startSpinVar_; }
    void setEndSpin(float d) { endSpin_ = d; }
    float getEndSpin() const { return endSpin_; }
    void setEndSpinVar(float d) { endSpinVar_ = d; }
    float getEndSpinVar() const { return endSpinVar_; }

    // Gravity mode
    void setGravity(const Vec2& g) { gravity_ = g; }
    const Vec2& getGravity() const { return gravity_; }
    void setSpeed(float s) { speed_ = s; }
    float getSpeed() const { return speed_; }
    void setSpeedVar(float s) { speedVar_ = s; }
    float getSpeedVar() const { return speedVar_; }
    void setRadialAccel(float a) { radialAccel_ = a; }
    float getRadialAccel() const { return radialAccel_; }
    void setRadialAccelVar(float a) { radialAccelVar_ = a; }
    float getRadialAccelVar() const { return radialAccelVar_; }
    void setTangentialAccel(float a) { tangentialAccel_ = a; }
    float getTangentialAccel() const { return tangentialAccel_; }
    void setTangentialAccelVar(float a) { tangentialAccelVar_ = a; }
    float getTangentialAccelVar() const { return tangentialAccelVar_; }

    // Radius mode
    void setStartRadius(float r) { startRadius_ = r; }
    float getStartRadius() const { return startRadius_; }
    void setStartRadiusVar(float r) { startRadiusVar_ = r; }
    float getStartRadiusVar() const { return startRadiusVar_; }
    void setEndRadius(float r) { endRadius_ = r; }
    float getEndRadius() const { return endRadius_; }
    void setEndRadiusVar(float r) { endRadiusVar_ = r; }
    float getEndRadiusVar() const { return endRadiusVar_; }
    /// Degrees a second around the emitter.
    void setRotatePerSecond(float d) { rotatePerSecond_ = d; }
    float getRotatePerSecond() const { return rotatePerSecond_; }
    void setRotatePerSecondVar(float d) { rotatePerSecondVar_ = d; }
    float getRotatePerSecondVar() const { return rotatePerSecondVar_; }

  protected:
    ParticleSystem() = default;
    /// Reads the description; false when it has no particles or no lifespan (`why` says which).
    bool initWithDictionary(const ValueMap& dict, std::string& why);
    void addParticle();
    void traceEvent(const char* what) const;

    std::string file_;
    std::vector<Particle> particles_;
    bool active_ = false;
    bool autoRemove_ = false;
    float elapsed_ = 0;
    float emitCounter_ = 0;

    float duration_ = 0;
    PositionType positionType_ = PositionType::FREE;
    Mode mode_ = Mode::GRAVITY;
    int total_ = 0;
    float emissionRate_ = 0;
    Texture2D* texture_ = nullptr;
    BlendFunc blend_;

    float life_ = 0, lifeVar_ = 0;
    float angle_ = 0, angleVar_ = 0;
    Vec2 posVar_;
    float startSize_ = 0, startSizeVar_ = 0, endSize_ = 0, endSizeVar_ = 0;
    Color4F startColor_, startColorVar_, endColor_, endColorVar_;
    float startSpin_ = 0, startSpinVar_ = 0, endSpin_ = 0, endSpinVar_ = 0;

    Vec2 gravity_;
    float speed_ = 0, speedVar_ = 0;
    float radialAccel_ = 0, radialAccelVar_ = 0;
    float tangentialAccel_ = 0, tangentialAccelVar_ = 0;

    float startRadius_ = 0, startRadiusVar_ = 0, endRadius_ = 0, endRadiusVar_ = 0;
    float rotatePerSecond_ = 0, rotatePerSecondVar_ = 0;
};

/// The name the game's emitters are known by; the same class.
using ParticleSystemQuad = ParticleSystem;

}  // namespace bw
