/*
 * A particle emitter configured from a dictionary file and advanced by update while its node is in
 * a running scene. Each particle draws its random variations once, at birth, and from then on
 * update only applies its stored rates. It moves in one of two ways: by a velocity changed by
 * accelerations, or on a circle of changing radius around the emitter. active_ governs emission
 * alone, so after a stop the live particles play out, and then the node can remove itself from its
 * parent.
 */
#include "engine/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/file_utils.h"
#include "engine/numeric.h"
#include "engine/plist.h"
#include "engine/random.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"
#include "engine/trace.h"

namespace bw {

namespace {
constexpr float kPi = 3.14159265358979323846f;
float radians(float degrees) {
    return degrees * kPi / 180.0f;
}

/// Uniform in [-1, 1).
float randomMinus1To1() {
    return Random::nextFloat() * 2.0f - 1.0f;
}

float clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

double round2(double v) {
    return std::round(v * 100.0) / 100.0;
}

// The factors from SRC_COLOR to ONE_MINUS_DST_COLOR are treated as one unbroken range, with ZERO
// and ONE tested apart from it.
bool isKnownBlendFactor(int f) {
    return f == BlendFunc::ZERO || f == BlendFunc::ONE ||
           (f >= static_cast<int>(BlendFunc::SRC_COLOR) &&
            f <= static_cast<int>(BlendFunc::ONE_MINUS_DST_COLOR));
}
}  // namespace

// Returns a system even when the file is unusable, so callers get an inert node instead of null.
// It is autoreleased: retain it or add it to a parent to keep it.
ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* ps = new ParticleSystem();
    ps->file_ = plistFile;
    ValueMap dict = getValueMapFromFile(plistFile);  // logs its own line when unreadable
    std::string why;
    // An empty dictionary has two causes, an unreadable file or a valid but empty one. The second
    // parse below tells them apart so that each failure is logged once.
    if (!dict.empty()) {
        if (!ps->initWithDictionary(dict, why)) {
            // What was read stays unused: an empty system emits nothing and ends at once.
            ps->setTexture(nullptr);
            ps->total_ = 0;
        }
    } else if (parsePlistString(FileUtils::instance().getStringFromFile(plistFile)).getType() ==
               Value::Type::Map) {
        why = "no particles";  // well formed but empty: the reader said nothing
    }
    if (!why.empty()) logLine("particle description " + plistFile + " is unusable: " + why);
    // Reached by both kinds of failure. With active_ false and no particles, the first update
    // already meets the end condition and removes the node if autoRemove_ is set.
    if (ps->total_ == 0) {
        ps->duration_ = 0;
        ps->emissionRate_ = 0;
        ps->active_ = false;
    }
    ps->traceEvent("create");
    ps->autorelease();
    return ps;
}

// On failure it returns false with the reason in why, and the fields read so far keep their
// values; create then empties the system.
bool ParticleSystem::initWithDictionary(const ValueMap& d, std::string& why) {
    auto num = [&d](const char* key, float fallback = 0) {
        auto it = d.find(key);
        return it == d.end() ? fallback : it->second.asFloat();
    };
    auto color = [&num](const std::string& prefix) {
        return Color4F(num((prefix + "Red").c_str()), num((prefix + "Green").c_str()),
                       num((prefix + "Blue").c_str()), num((prefix + "Alpha").c_str()));
    };

    float maxParticles = num("maxParticles");
    // Written as a negated comparison so that NaN is refused too. A value of 0.5 also fails here,
    // as it would be cut to 0 below.
    if (!(maxParticles >= 1)) {
        why = "no particles";
        return false;
    }
    life_ = num("particleLifespan");
    // The emission rate divides by this value, so zero must not get through.
    if (!(life_ > 0)) {
        why = "no lifespan";
        return false;
    }
    if (maxParticles > kMaxTotalParticles) {
        logf("particle description %s asks for %.0f particles; %d kept", file_.c_str(), maxParticles,
             kMaxTotalParticles);
        // Limited while still a float, because converting a float too large for an int is
        // undefined.
        maxParticles = kMaxTotalParticles;
    }
    total_ = static_cast<int>(maxParticles);
    lifeVar_ = num("particleLifespanVariance");
    // Fills the system in about one lifespan: 100 particles living 2 seconds give 50 per second,
    // so new ones replace the old as they die.
    emissionRate_ = static_cast<float>(total_) / life_;
    duration_ = num("duration", DURATION_INFINITY);

    angle_ = num("angle");
    angleVar_ = num("angleVariance");
    posVar_ = Vec2(num("sourcePositionVariancex"), num("sourcePositionVariancey"));
    startSize_ = num("startParticleSize");
    startSizeVar_ = num("startParticleSizeVariance");
    endSize_ = num("finishParticleSize");
    endSizeVar_ = num("finishParticleSizeVariance");
    startColor_ = color("startColor");
    startColorVar_ = color("startColorVariance");
    endColor_ = color("finishColor");
    endColorVar_ = color("finishColorVariance");
    startSpin_ = num("rotationStart");
    startSpinVar_ = num("rotationStartVariance");
    endSpin_ = num("rotationEnd");
    endSpinVar_ = num("rotationEndVariance");

    // Whole-number fields are read as reals (a file may say 1.0 or 1e30): cut to an int safely.
    mode_ = truncateToInt(num("emitterType")) == 1 ? Mode::RADIUS : Mode::GRAVITY;
    gravity_ = Vec2(num("gravityx"), num("gravityy"));
    speed_ = num("speed");
    speedVar_ = num("speedVariance");
    radialAccel_ = num("radialAcceleration");
    radialAccelVar_ = num("radialAccelVariance");
    tangentialAccel_ = num("tangentialAcceleration");
    tangentialAccelVar_ = num("tangentialAccelVariance");
    // The particle starts at the file's maximum radius and moves towards the minimum.
    startRadius_ = num("maxRadius");
    startRadiusVar_ = num("maxRadiusVariance");
    endRadius_ = num("minRadius");
    endRadiusVar_ = num("minRadiusVariance");
    rotatePerSecond_ = num("rotatePerSecond");
    rotatePerSecondVar_ = num("rotatePerSecondVariance");

    // NaN reads as -1, an unknown factor, so the default blend stays.
    int src = truncateToInt(num("blendFuncSource", static_cast<float>(BlendFunc::ONE)), -1);
    int dst =
        truncateToInt(num("blendFuncDestination", static_cast<float>(BlendFunc::ONE_MINUS_SRC_ALPHA)), -1);
    // Both factors must be known, or the default pair stays whole; a good factor is never mixed
    // with a default one.
    if (isKnownBlendFactor(src) && isKnownBlendFactor(dst))
        blend_ = BlendFunc{static_cast<unsigned>(src), static_cast<unsigned>(dst)};

    auto tex = d.find("textureFileName");
    if (tex != d.end() && !tex->second.asString().empty())
        setTexture(TextureCache::getInstance().addImage(tex->second.asString()));

    active_ = true;
    return true;
}

ParticleSystem::~ParticleSystem() {
    if (texture_) texture_->release();
}

void ParticleSystem::setTexture(Texture2D* texture) {
    // Retained before the old one is released, so setting the same texture again cannot destroy it
    // in between.
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
}

// Keeps the count between 0 and the maximum and drops surplus particles at once. The emission rate
// is not recomputed.
void ParticleSystem::setTotalParticles(int n) {
    total_ = std::max(0, std::min(n, kMaxTotalParticles));
    if (particles_.size() > static_cast<size_t>(total_)) particles_.resize(static_cast<size_t>(total_));
}

void ParticleSystem::traceEvent(const char* what) const {
    Vec2 w = convertToWorldSpace(Vec2(0, 0));
    Trace::instance().record("particle",
                             {{"file", file_}, {"what", what}, {"x", round2(w.x)}, {"y", round2(w.y)}});
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    // Particles are kept while the node is out of the scene and carry on from where they were when
    // it enters again.
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::stopSystem() {
    // Ends emission only; live particles run out their time in update.
    active_ = false;
    elapsed_ = duration_;
    emitCounter_ = 0;
    traceEvent("stop");
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
    traceEvent("reset");
}

void ParticleSystem::addParticle() {
    Particle p;
    // A lifespan of 2 with variance 0.5 gives 1.5 up to 2.5. A variance larger than the lifespan
    // could go negative, so the result is held at 0.
    p.timeToLive = std::max(0.0f, life_ + lifeVar_ * randomMinus1To1());
    p.local = Vec2(posVar_.x * randomMinus1To1(), posVar_.y * randomMinus1To1());

    Color4F start(clamp01(startColor_.r + startColorVar_.r * randomMinus1To1()),
                  clamp01(startColor_.g + startColorVar_.g * randomMinus1To1()),
                  clamp01(startColor_.b + startColorVar_.b * randomMinus1To1()),
                  clamp01(startColor_.a + startColorVar_.a * randomMinus1To1()));
    Color4F end(clamp01(endColor_.r + endColorVar_.r * randomMinus1To1()),
                clamp01(endColor_.g + endColorVar_.g * randomMinus1To1()),
                clamp01(endColor_.b + endColorVar_.b * randomMinus1To1()),
                clamp01(endColor_.a + endColorVar_.a * randomMinus1To1()));
    // A particle without life dies in this very step; its rates do not matter, but must be finite.
    const float perSecond = p.timeToLive > 0 ? 1.0f / p.timeToLive : 0.0f;
    p.color = start;
    // Rates are the whole change divided by the lifetime, so the end colour is reached at death:
    // red going from 1 to 0 in 2 seconds changes by -0.5 per second.
    p.deltaColor = Color4F((end.r - start.r) * perSecond, (end.g - start.g) * perSecond,
                           (end.b - start.b) * perSecond, (end.a - start.a) * perSecond);

    float startSize = std::max(0.0f, startSize_ + startSizeVar_ * randomMinus1To1());
    p.size = startSize;
    // The special value means the size stays constant, so no end size is drawn and no rate is set.
    if (endSize_ != START_SIZE_EQUAL_TO_END_SIZE) {
        float endSize = std::max(0.0f, endSize_ + endSizeVar_ * randomMinus1To1());
        p.deltaSize = (endSize - startSize) * perSecond;
    }

    float startSpin = startSpin_ + startSpinVar_ * randomMinus1To1();
    float endSpin = endSpin_ + endSpinVar_ * randomMinus1To1();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) * perSecond;

    // Remembers where the emitter was at birth. FREE particles stay put in the world when the
    // emitter moves, RELATIVE ones stay put in its parent's space, and GROUPED ones travel with it
    // and need no frame.
    switch (positionType_) {
        case PositionType::FREE:
            p.birth = getNodeToWorldTransform();
            break;
        case PositionType::RELATIVE:
            p.birth = getNodeToParentTransform();
            break;
        case PositionType::GROUPED:
            break;
    }

    float a = radians(angle_ + angleVar_ * randomMinus1To1());
    if (mode_ == Mode::GRAVITY) {
        float s = speed_ + speedVar_ * randomMinus1To1();
        p.dir = Vec2(std::cos(a) * s, std::sin(a) * s);
        p.radialAccel = radialAccel_ + radialAccelVar_ * randomMinus1To1();
        p.tangentialAccel = tangentialAccel_ + tangentialAccelVar_ * randomMinus1To1();
    } else {
        float startRadius = startRadius_ + startRadiusVar_ * randomMinus1To1();
        float endRadius = endRadius_ + endRadiusVar_ * randomMinus1To1();
        p.radius = startRadius;
        // Tests the configured value, not the randomised one, since the variance would hide the
        // special value.
        p.deltaRadius =
            endRadius_ == START_RADIUS_EQUAL_TO_END_RADIUS ? 0 : (endRadius - startRadius) * perSecond;
        p.angle = a;
        p.radiansPerSecond = radians(rotatePerSecond_ + rotatePerSecondVar_ * randomMinus1To1());
        // Replaces the position drawn from posVar_, which has no effect in this mode. Angle 0 with
        // radius 10 gives (-10, 0).
        p.local = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
    }
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (active_ && emissionRate_ > 0) {
        // Seconds per particle. At 50 per second this is 0.02, so a step of 0.05 emits two and
        // carries 0.01 over to the next step.
        const float rate = 1.0f / emissionRate_;
        const size_t total = static_cast<size_t>(total_);
        // The counter stands still while the system is full, so no backlog builds up to burst out
        // when places come free.
        if (particles_.size() < total) emitCounter_ += dt;
        while (particles_.size() < total && emitCounter_ > rate) {
            addParticle();
            emitCounter_ -= rate;
        }
    }
    if (active_) {
        // Counted after emission, so the step that passes the duration still emits its share.
        elapsed_ += dt;
        // The natural end of emission; not traced, unlike a stop asked for by the game.
        if (duration_ != DURATION_INFINITY && duration_ < elapsed_) {
            active_ = false;
            emitCounter_ = 0;
        }
    }

    // From the particles' birth frames into the emitter's space as it is now.
    Affine now;
    if (positionType_ == PositionType::FREE) now = getWorldToNodeTransform();
    if (positionType_ == PositionType::RELATIVE) now = getNodeToParentTransform().inverse();

    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        // New particles are aged in the step that created them, so one born without life is
        // dropped here before it is moved. The negated test also drops a NaN lifetime.
        if (!(p.timeToLive > 0)) {
            // The last particle fills the gap and i stays, so that particle is handled next at
            // this index. Removal needs no shifting, but the order is not kept.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (mode_ == Mode::GRAVITY) {
            Vec2 radial;
            float len = p.local.length();
            // At the exact centre there is no outward direction, so radial stays zero instead of
            // dividing by zero.
            if (len > 0) radial = p.local / len;
            // The outward direction turned by a quarter: (1, 0) becomes (0, 1).
            Vec2 tangential(-radial.y, radial.x);
            Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + gravity_;
            p.dir += accel * dt;
            p.local += p.dir * dt;
        } else {
            p.angle += p.radiansPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.local = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        // local stays in the birth frame and only position is converted. An emitter that was at x
        // 100 at birth and is now at 130 puts a FREE particle with local x 5 at 105 in the world,
        // which is -25 from the emitter.
        p.position = positionType_ == PositionType::GROUPED ? p.local : now.apply(p.birth.apply(p.local));
        ++i;
    }

    // Must stay the last statement: the parent may hold the last reference, so this object can be
    // gone when the call returns.
    if (!active_ && particles_.empty() && autoRemove_ && parent_) removeFromParentAndCleanup(true);
}

}  // namespace bw
