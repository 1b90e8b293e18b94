/*
 * Plays keyed animations on numbered tracks and turns the result into bone matrices, slot colours
 * and slot attachments. One update advances track times, starts queued entries, collects
 * notifications, calls the listeners, writes the keyed values into the local pose, and finally
 * rebuilds world transforms. Track entries are owned by one list, while tracks, queues and
 * crossfades hold raw pointers into it; an entry is freed once its End notification has been
 * delivered. Local pose changes made outside an update reach the world transforms only when
 * updateWorldTransform runs again.
 */
#include "engine/skeleton_state.h"

#include <algorithm>
#include <cmath>

#include "engine/trace.h"

namespace bw {

namespace {

constexpr float kDegRad = 3.14159265358979f / 180.0f;

// Turns the short way round: fmod brings the difference within one full turn, and the two
// corrections bring it to -180..180. From 350 to 10 the difference is -340, which becomes 20, so p
// = 0.5 gives 360. The result is not wrapped back into a fixed range.
float lerpAngle(float from, float to, float p) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return from + d * p;
}

/// Final local values of a bone property at animation time t: the keyed value over the setup pose,
/// or the setup value itself before the first key.
void keyedValue(const BoneTimeline& tl, const BoneData& setup, float t, float out[2]) {
    bool isScale = tl.kind == BoneTimeline::Kind::Scale;
    // The starting values are the neutral ones for the way the key is combined below: scale keys
    // multiply the setup value, the other kinds add to it. A setup scale of 2 with a key of 1.5
    // gives 3, and a setup rotation of 30 with a key of 15 gives 45.
    float a = isScale ? 1.0f : 0.0f, b = a;
    tl.sample(t, &a, &b);
    switch (tl.kind) {
        case BoneTimeline::Kind::Rotate:
            out[0] = setup.rotation + a;
            out[1] = 0;
            break;
        case BoneTimeline::Kind::Translate:
            out[0] = setup.x + a;
            out[1] = setup.y + b;
            break;
        case BoneTimeline::Kind::Scale:
            out[0] = setup.scaleX * a;
            out[1] = setup.scaleY * b;
            break;
        case BoneTimeline::Kind::Shear:
            out[0] = setup.shearX + a;
            out[1] = setup.shearY + b;
            break;
    }
}

// Reads the local value in the same two-float layout that keyedValue produces, so that a captured
// pose and a sampled key can be blended with each other. Rotation uses just the first float.
void boneValue(const Bone& bone, BoneTimeline::Kind kind, float out[2]) {
    switch (kind) {
        case BoneTimeline::Kind::Rotate:
            out[0] = bone.rotation;
            out[1] = 0;
            break;
        case BoneTimeline::Kind::Translate:
            out[0] = bone.x;
            out[1] = bone.y;
            break;
        case BoneTimeline::Kind::Scale:
            out[0] = bone.scaleX;
            out[1] = bone.scaleY;
            break;
        case BoneTimeline::Kind::Shear:
            out[0] = bone.shearX;
            out[1] = bone.shearY;
            break;
    }
}

void setBoneValue(Bone& bone, BoneTimeline::Kind kind, const float v[2]) {
    switch (kind) {
        case BoneTimeline::Kind::Rotate:
            bone.rotation = v[0];
            break;
        case BoneTimeline::Kind::Translate:
            bone.x = v[0];
            bone.y = v[1];
            break;
        case BoneTimeline::Kind::Scale:
            bone.scaleX = v[0];
            bone.scaleY = v[1];
            break;
        case BoneTimeline::Kind::Shear:
            bone.shearX = v[0];
            bone.shearY = v[1];
            break;
    }
}

// The result replaces the contents of to; alpha 0 gives from and alpha 1 gives to. Rotation goes
// through lerpAngle so that a fade never takes the long way round, while the other kinds are plain
// linear blends.
void blend(BoneTimeline::Kind kind, const float from[2], float to[2], float alpha) {
    if (kind == BoneTimeline::Kind::Rotate) {
        to[0] = lerpAngle(from[0], to[0], alpha);
        return;
    }
    to[0] = from[0] + (to[0] - from[0]) * alpha;
    to[1] = from[1] + (to[1] - from[1]) * alpha;
}

Color4F blendColor(const Color4F& from, const Color4F& to, float alpha) {
    return {from.r + (to.r - from.r) * alpha, from.g + (to.g - from.g) * alpha,
            from.b + (to.b - from.b) * alpha, from.a + (to.a - from.a) * alpha};
}

}  // namespace

// --- Bone, Slot, TrackEntry ---

float Bone::getWorldRotationX() const {
    // The first matrix column (a, c) is the bone's x axis in world space, so its angle is the
    // world rotation, in degrees from -180 to 180.
    return std::atan2(c, a) / kDegRad;
}
float Bone::getWorldRotationY() const {
    return std::atan2(d, b) / kDegRad;
}
float Bone::getWorldScaleX() const {
    // This is the length of the axis, so a mirrored bone still reports a positive scale.
    return std::sqrt(a * a + c * c);
}
float Bone::getWorldScaleY() const {
    return std::sqrt(b * b + d * d);
}

Vec2 Bone::localToWorld(const Vec2& local) const {
    return {a * local.x + b * local.y + worldX, c * local.x + d * local.y + worldY};
}

// Applies the inverse of the 2x2 matrix after removing the translation. With a = 2, d = 4, b = c =
// 0 and a world offset of (10, 0), the point (14, 8) becomes (4, 8), the determinant is 8, and the
// result is (2, 2).
Vec2 Bone::worldToLocal(const Vec2& world) const {
    float det = a * d - b * c;
    // A bone scaled to zero on an axis has no inverse; a default Vec2 is returned instead of
    // dividing by zero.
    if (det == 0) return {};
    float x = world.x - worldX, y = world.y - worldY;
    return {(x * d - y * b) / det, (y * a - x * c) / det};
}

void Bone::setToSetupPose() {
    x = data->x;
    y = data->y;
    rotation = data->rotation;
    scaleX = data->scaleX;
    scaleY = data->scaleY;
    shearX = data->shearX;
    shearY = data->shearY;
}

// Moves the four attachment corners through the bone's current world matrix and writes them as x,
// y pairs. When there is no attachment or bone it returns false and leaves out untouched, so the
// result must be checked before out is read.
bool Slot::computeWorldVertices(float out[8]) const {
    if (!attachment || !bone) return false;
    for (int i = 0; i < 4; ++i) {
        Vec2 p = bone->localToWorld({attachment->offset[i * 2], attachment->offset[i * 2 + 1]});
        out[i * 2] = p.x;
        out[i * 2 + 1] = p.y;
    }
    return true;
}

// Maps the growing track time to a position inside the animation. With a duration of 1, a track
// time of 2.5 gives 0.5 when looping and 1 when not, as a non-looping entry holds its last pose.
// The duration test keeps fmod from dividing by zero, which would give NaN.
float TrackEntry::getAnimationTime() const {
    double duration = animation->duration;
    if (loop) return duration > 0 ? static_cast<float>(std::fmod(trackTime, duration)) : 0.0f;
    return static_cast<float>(std::min(trackTime, duration));
}

// --- construction and pose ---

SkeletonState::SkeletonState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    if (!data_) data_ = std::make_shared<SkeletonData>();
    // Sized once, before any address is taken: parent links, slot bones and the draw order all
    // point into these vectors, so adding or removing elements later would leave them dangling.
    bones_.resize(data_->bones.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        const BoneData& bd = data_->bones[i];
        // Points into the shared skeleton data, which data_ keeps alive for as long as this object
        // exists.
        bones_[i].data = &bd;
        bones_[i].parent = bd.parent >= 0 ? &bones_[bd.parent] : nullptr;
    }
    slots_.resize(data_->slots.size());
    for (size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].data = &data_->slots[i];
        slots_[i].bone = &bones_[data_->slots[i].bone];
    }
    setToSetupPose();
    updateWorldTransform();
}

// Entries are freed without listener calls: the owner of the listeners is usually being torn down.
SkeletonState::~SkeletonState() = default;

void SkeletonState::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void SkeletonState::setBonesToSetupPose() {
    for (Bone& b : bones_) b.setToSetupPose();
}

void SkeletonState::setSlotsToSetupPose() {
    drawOrder_.clear();
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        s.color = s.data->color;
        s.attachmentName = s.data->attachmentName;
        // Looked up through the current skin, so returning to the setup pose keeps the chosen skin
        // and restores just the attachment names.
        s.attachment = resolve(static_cast<int>(i), s.attachmentName);
        drawOrder_.push_back(&s);
    }
}

void SkeletonState::updateWorldTransform() {
    // Bones are stored parents first, so each parent's world transform is ready before its children.
    for (Bone& bone : bones_) {
        // The y axis stands 90 degrees ahead of the x axis and has its own shear, so unequal
        // shears skew the bone. With no rotation or shear and a scale of 1, the local matrix comes
        // out as the identity.
        float rotY = bone.rotation + 90 + bone.shearY;
        float la = std::cos((bone.rotation + bone.shearX) * kDegRad) * bone.scaleX;
        float lb = std::cos(rotY * kDegRad) * bone.scaleY;
        float lc = std::sin((bone.rotation + bone.shearX) * kDegRad) * bone.scaleX;
        float ld = std::sin(rotY * kDegRad) * bone.scaleY;
        const Bone* p = bone.parent;
        // A root bone takes the skeleton's own scale and position in place of a parent. scaleX_
        // multiplies the world x row and scaleY_ the world y row, so the scale acts after the
        // bone's rotation, and a negative value mirrors the whole figure.
        if (!p) {
            bone.a = la * scaleX_;
            bone.b = lb * scaleX_;
            bone.c = lc * scaleY_;
            bone.d = ld * scaleY_;
            bone.worldX = bone.x * scaleX_ + x_;
            bone.worldY = bone.y * scaleY_ + y_;
            continue;
        }
        // The bone's position is measured along its parent's axes, and its matrix is the parent
        // matrix times the local one, so the parent's rotation, scale and shear are all inherited.
        bone.worldX = p->a * bone.x + p->b * bone.y + p->worldX;
        bone.worldY = p->c * bone.x + p->d * bone.y + p->worldY;
        bone.a = p->a * la + p->b * lc;
        bone.b = p->a * lb + p->b * ld;
        bone.c = p->c * la + p->d * lc;
        bone.d = p->c * lb + p->d * ld;
    }
}

Bone* SkeletonState::findBone(const std::string& name) {
    for (Bone& b : bones_)
        if (b.data->name == name) return &b;
    return nullptr;
}

Slot* SkeletonState::findSlot(const std::string& name) {
    for (Slot& s : slots_)
        if (s.data->name == name) return &s;
    return nullptr;
}

// The chosen skin wins and the default skin fills in what it lacks, so a skin need only hold the
// attachments that differ. An empty name means that the slot shows nothing.
const RegionAttachment* SkeletonState::resolve(int slot, const std::string& name) const {
    if (name.empty()) return nullptr;
    if (skin_)
        if (const RegionAttachment* a = skin_->getAttachment(slot, name)) return a;
    return data_->defaultSkin.getAttachment(slot, name);
}

bool SkeletonState::setAttachment(const std::string& slotName, const char* attachmentName) {
    Slot* slot = findSlot(slotName);
    if (!slot) {
        logLine("slot not found: " + slotName);
        return false;
    }
    // A null or empty name clears the slot and counts as success, unlike an unknown name, which
    // fails and leaves the slot as it was.
    if (!attachmentName || !*attachmentName) {
        slot->attachmentName.clear();
        slot->attachment = nullptr;
        return true;
    }
    const RegionAttachment* a = resolve(slot->data->index, attachmentName);
    if (!a) {
        logLine("attachment not found: " + slotName + ", " + attachmentName);
        return false;
    }
    slot->attachmentName = attachmentName;
    slot->attachment = a;
    return true;
}

const RegionAttachment* SkeletonState::getAttachment(const std::string& slotName,
                                                     const std::string& attachmentName) const {
    int slot = data_->findSlot(slotName);
    return slot < 0 ? nullptr : resolve(slot, attachmentName);
}

bool SkeletonState::setSkin(const std::string& name) {
    const Skin* skin = nullptr;
    // An empty name or "default" selects no extra skin, which leaves resolve with the default skin
    // alone. An unknown name returns before skin_ is touched, so the current skin stays.
    if (!name.empty() && name != "default") {
        skin = data_->findSkin(name);
        if (!skin) {
            logLine("skin not found: " + name);
            return false;
        }
    }
    skin_ = skin;
    // The attachment pointers came from the previous skin and must be looked up again. A name
    // found in neither skin gives a null attachment, but the name is kept, so a later skin can
    // bring it back.
    for (Slot& s : slots_) s.attachment = resolve(s.data->index, s.attachmentName);
    return true;
}

Rect SkeletonState::getBoundingBox() const {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;
    for (const Slot* slot : drawOrder_) {
        float v[8];
        if (!slot->computeWorldVertices(v)) continue;
        for (int i = 0; i < 4; ++i) {
            float x = v[i * 2], y = v[i * 2 + 1];
            // The first vertex seeds the limits; starting from the zeros above would wrongly pull
            // the origin into the box.
            if (!any) {
                minX = maxX = x;
                minY = maxY = y;
                any = true;
            }
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    return any ? Rect(minX, minY, maxX - minX, maxY - minY) : Rect();
}

// --- tracks ---

void SkeletonState::setMix(const std::string& from, const std::string& to, float duration) {
    for (Mix& m : mixes_) {
        if (m.from == from && m.to == to) {
            m.duration = duration;
            return;
        }
    }
    mixes_.push_back({from, to, duration});
}

float SkeletonState::getMix(const std::string& from, const std::string& to) const {
    for (const Mix& m : mixes_)
        if (m.from == from && m.to == to) return m.duration;
    return defaultMix_;
}

TrackEntry* SkeletonState::getCurrent(int track) const {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return nullptr;
    return tracks_[track];
}

// Creates an entry without placing it on the track. The mix duration is looked up here, so a later
// setMix does not change entries already made; without a preceding entry it is 0. Each entry has
// its own allocation, so raw pointers to it stay valid while entries_ grows.
TrackEntry* SkeletonState::newEntry(int track, const AnimationData* anim, bool loop, const TrackEntry* last) {
    auto entry = std::make_unique<TrackEntry>();
    entry->animation = anim;
    entry->trackIndex = track;
    entry->loop = loop;
    entry->mixDuration = last ? getMix(last->animation->name, anim->name) : 0;
    entries_.push_back(std::move(entry));
    return entries_.back().get();
}

// Queues the End notification, whose delivery frees the entry, so the caller must already have
// unlinked it from its track or crossfade. Entries still queued behind it are ended first. Its own
// mixingFrom is merely forgotten, so the caller has to end that one separately or it would never
// be freed.
void SkeletonState::endEntry(TrackEntry* entry) {
    discardQueue(entry);
    entry->mixingFrom = nullptr;
    pending_.push_back({Pending::Kind::End, entry, {}});
}

void SkeletonState::discardQueue(TrackEntry* entry) {
    TrackEntry* n = entry->next;
    entry->next = nullptr;
    while (n) {
        TrackEntry* after = n->next;
        // Unlinked at once, because the entries are freed one by one later and no link may lead to
        // a freed one.
        n->next = nullptr;
        pending_.push_back({Pending::Kind::End, n, {}});
        n = after;
    }
}

// Makes an entry current and decides whether the old one fades out or ends now. Listeners see
// Interrupt for the old entry, then any End, then Start for the new one. The track slot must
// already exist, and the old entry's queue must have been detached, since ending that entry would
// discard the queue too.
void SkeletonState::setCurrent(int track, TrackEntry* entry) {
    TrackEntry* from = tracks_[track];
    tracks_[track] = entry;
    if (from) {
        pending_.push_back({Pending::Kind::Interrupt, from, {}});
        // A crossfade still running under the replaced entry stops here: the new crossfade starts
        // from the pose shown now, which already includes it.
        if (from->mixingFrom) {
            TrackEntry* older = from->mixingFrom;
            from->mixingFrom = nullptr;
            from->fromBones.clear();
            from->fromColors.clear();
            endEntry(older);
        }
        // An entry that never played has no pose to fade from.
        if (entry->mixDuration > 0 && from->trackLast >= 0) {
            entry->mixingFrom = from;
            entry->mixTime = 0;
            // Captures the pose as last applied. It stands in for whichever side of the fade has
            // no key for a property, and it must be a copy because bones_ is overwritten on each
            // frame.
            entry->fromBones = bones_;
            entry->fromColors.clear();
            for (const Slot& s : slots_) entry->fromColors.push_back(s.color);
        } else {
            endEntry(from);
        }
    }
    pending_.push_back({Pending::Kind::Start, entry, {}});
}

// Compares addresses without following the pointer, so it may be asked about an entry that has
// already been freed.
bool SkeletonState::isLive(const TrackEntry* entry) const {
    for (const auto& e : entries_)
        if (e.get() == entry) return true;
    return false;
}

const AnimationData* SkeletonState::animationForTrack(int track, const std::string& name) {
    const AnimationData* anim = data_->findAnimation(name);
    if (!anim) {
        logLine("animation not found: " + name);
        return nullptr;
    }
    if (track < 0) {
        logLine(formatString("bad track: %d", track));
        return nullptr;
    }
    // Runs after both checks, so a failed request leaves the tracks alone. Asking for track 3 when
    // there are none makes four places, the unused ones null.
    if (track >= static_cast<int>(tracks_.size())) tracks_.resize(track + 1, nullptr);
    return anim;
}

TrackEntry* SkeletonState::setAnimation(int track, const std::string& name, bool loop) {
    const AnimationData* anim = animationForTrack(track, name);
    if (!anim) return nullptr;
    TrackEntry* current = tracks_[track];
    if (current) discardQueue(current);
    TrackEntry* entry = newEntry(track, anim, loop, current);
    setCurrent(track, entry);
    // Listeners run here and may change this very track. When the call itself comes from a
    // listener, this returns at once and the outer drain delivers the notifications.
    drain();
    // A start listener may already have replaced the new entry.
    return isLive(entry) ? entry : nullptr;
}

TrackEntry* SkeletonState::addAnimation(int track, const std::string& name, bool loop, float delay) {
    const AnimationData* anim = animationForTrack(track, name);
    if (!anim) return nullptr;
    // The new entry goes behind the last one queued, and both its delay and its mix duration
    // relate to that entry, not to the one now playing.
    TrackEntry* last = tracks_[track];
    if (last)
        while (last->next) last = last->next;
    TrackEntry* entry = newEntry(track, anim, loop, last);
    if (!last) {
        // On an empty track the entry becomes current at once and its Start is reported now;
        // update counts the delay down before its time moves or its pose is applied.
        entry->delay = std::max(0.0f, delay);
        setCurrent(track, entry);
        drain();
        return isLive(entry) ? entry : nullptr;
    }
    last->next = entry;
    // The delay is counted in the previous entry's track time, from its start.
    float duration = last->animation->duration;
    // Zero or less means relative to the end of the previous entry, minus the crossfade, so that
    // the fade finishes as that animation ends. For a loop of length 2 at track time 3 with a mix
    // of 0.5, the current cycle ends at 4 and the new entry starts at 3.5; a delay of -1 would
    // make it 2.5.
    if (delay <= 0) {
        if (duration > 0) {
            if (last->loop) {
                delay += duration * (1 + std::floor(last->trackTime / duration));
            } else {
                delay += std::max(duration, static_cast<float>(last->trackTime));
            }
            delay -= entry->mixDuration;
        } else {
            delay = static_cast<float>(last->trackTime);
        }
    } else if (last->loop && duration > 0) {
        // A loop is not cut mid-cycle: start at the end of the cycle in which the delay runs out,
        // and never before the end of the cycle now playing.
        double cycles =
            std::max<double>(std::ceil(delay / duration), 1 + std::floor(last->trackTime / duration));
        delay = static_cast<float>(duration * cycles);
    }
    entry->delay = delay;
    return entry;
}

// Ends the playing entry, its queue and any entry fading out beneath it. The pose is left as it
// stands; call setToSetupPose to reset it.
void SkeletonState::clearTrack(int track) {
    if (track < 0 || track >= static_cast<int>(tracks_.size()) || !tracks_[track]) return;
    TrackEntry* entry = tracks_[track];
    tracks_[track] = nullptr;
    // Must come before ending the entry itself, as endEntry drops this link.
    if (entry->mixingFrom) endEntry(entry->mixingFrom);
    endEntry(entry);
    drain();
}

void SkeletonState::clearTracks() {
    for (size_t i = 0; i < tracks_.size(); ++i) {
        TrackEntry* entry = tracks_[i];
        if (!entry) continue;
        tracks_[i] = nullptr;
        if (entry->mixingFrom) endEntry(entry->mixingFrom);
        endEntry(entry);
    }
    // Runs after the loop, so a listener finds all tracks already empty and an animation it starts
    // is not cleared again.
    drain();
}

void SkeletonState::queueTimedEvents(TrackEntry* entry, double from, double to) {
    // Reports the event keys and loop ends that lie in (from, to] of the entry's track time; the
    // first report (from < 0) includes time 0.
    if (to < from || (to == from && from >= 0)) return;
    const AnimationData* anim = entry->animation;
    double duration = anim->duration;
    auto passed = [from, to](double t) { return (from < 0 ? t >= 0 : t > from) && t <= to; };
    auto queueEvent = [&](const EventKey& key) {
        SkeletonEvent ev;
        ev.data = &data_->events[key.event];
        // The time within the animation, not the track time, so it is the same in each cycle of a
        // loop.
        ev.time = key.time;
        ev.intValue = key.intValue;
        ev.floatValue = key.floatValue;
        ev.stringValue = key.stringValue;
        pending_.push_back({Pending::Kind::Event, entry, ev});
    };
    if (!entry->loop || duration <= 0) {
        for (const EventKey& key : anim->events)
            if (passed(key.time)) queueEvent(key);
        // A non-looping entry completes once, in the step that crosses its duration. A looping one
        // without length has no cycles to count, so it completes each time its track time
        // advances.
        if (entry->loop || (from < duration && to >= duration))
            pending_.push_back({Pending::Kind::Complete, entry, {}});
    } else {
        // A loop far shorter than a frame would pass countless cycles in one update (so many that
        // the cycle count no longer even counts in a double): report its keys and one loop end.
        const double kMaxCycles = 64;
        if (to - std::max(from, 0.0) > kMaxCycles * duration) {
            for (const EventKey& key : anim->events) queueEvent(key);
            pending_.push_back({Pending::Kind::Complete, entry, {}});
            entry->trackLast = to;
            return;
        }
        // Starts in the cycle that holds from, so its remaining keys and its end are included.
        // With a duration of 1, a key at 0.25 and a step from 0.9 to 2.3, the order is Complete at
        // 1, the key at 1.25, Complete at 2, and the key at 2.25.
        for (double cycle = from < 0 ? 0 : std::floor(from / duration);; cycle += 1) {
            double base = cycle * duration;
            if (base > to) break;
            for (const EventKey& key : anim->events)
                if (passed(base + key.time)) queueEvent(key);
            double end = base + duration;
            if (end > from && end <= to) pending_.push_back({Pending::Kind::Complete, entry, {}});
        }
    }
    // The next report starts where this one stopped, so a key on the boundary is reported once. A
    // value of zero or more also tells setCurrent that the entry has played.
    entry->trackLast = to;
}

void SkeletonState::update(float dt) {
    dt *= timeScale_;
    for (size_t i = 0; i < tracks_.size(); ++i) {
        TrackEntry* entry = tracks_[i];
        if (!entry) continue;
        // The crossfade reached full weight on the previous frame, and that frame has been applied.
        if (entry->mixingFrom && entry->mixTime >= entry->mixDuration) {
            TrackEntry* from = entry->mixingFrom;
            entry->mixingFrom = nullptr;
            entry->fromBones.clear();
            entry->fromColors.clear();
            endEntry(from);
        }
        if (TrackEntry* from = entry->mixingFrom) {
            entry->mixTime += dt;
            // The outgoing entry keeps moving while it fades, but its events and loop ends are no
            // longer reported.
            from->trackTime += dt * from->timeScale;
        }
        float delta = dt * entry->timeScale;
        if (entry->delay > 0) {
            entry->delay -= delta;
            if (entry->delay > 0) continue;
            // The part of the step left after the delay ran out is still played: a delay of 0.1
            // and a step of 0.25 move the track time by 0.15.
            delta = -entry->delay;
            entry->delay = 0;
        }
        entry->trackTime += delta;
        // Start queued entries whose time has come; leftover time carries over to the new entry.
        while (TrackEntry* next = entry->next) {
            if (entry->trackTime < next->delay) break;
            // Reports the old entry's events just up to the moment of the switch, not up to the
            // overshot track time.
            queueTimedEvents(entry, entry->trackLast, next->delay);
            double over = entry->trackTime - next->delay;
            // Converts the overshoot from the old entry's track time back to seconds before
            // applying the new entry's speed. With an overshoot of 0.2 at time scale 2, 0.1
            // seconds remain for the new entry.
            double seconds = entry->timeScale > 0 ? over / entry->timeScale : 0;
            // Cut before setCurrent, which may end the old entry and with it everything still
            // queued behind it, including next.
            entry->next = nullptr;
            // From here on a positive delay would be read as a countdown, and the entry would
            // neither advance nor be applied.
            next->delay = 0;
            next->trackTime = seconds * next->timeScale;
            setCurrent(static_cast<int>(i), next);
            // Must follow setCurrent, which sets the mix time to 0; the fade has already been
            // running for the leftover seconds.
            if (next->mixingFrom) next->mixTime = static_cast<float>(seconds);
            entry = next;
        }
        queueTimedEvents(entry, entry->trackLast, entry->trackTime);
    }
    // Listeners run before the pose is applied, so an animation started by one of them shows in
    // this same frame.
    drain();
    apply();
    updateWorldTransform();
}

// Tracks are applied in rising order without blending between them, so a higher track overwrites a
// lower one where both key the same property. Properties keyed by neither keep their current
// values.
void SkeletonState::apply() {
    for (TrackEntry* entry : tracks_)
        if (entry && entry->delay <= 0) applyEntry(entry);
}

void SkeletonState::applyEntry(TrackEntry* entry) {
    const AnimationData* anim = entry->animation;
    const TrackEntry* from = entry->mixingFrom;
    float t = entry->getAnimationTime();
    float ft = from ? from->getAnimationTime() : 0;
    float alpha = 1;
    // A mix time of 0.1 in a mix of 0.4 gives 0.25, so an x fading from 10 to 20 stands at 12.5.
    // The cap matters when a step overshoots the end of the fade.
    if (from && entry->mixDuration > 0) alpha = std::min(1.0f, entry->mixTime / entry->mixDuration);

    // Crossfade: each property fades from the old entry's value to the new one's; where only one of
    // the two keys it, the other side is the pose captured when the new entry took over.
    for (const BoneTimeline& tl : anim->boneTimelines) {
        Bone& bone = bones_[tl.bone];
        float v[2] = {0, 0};
        keyedValue(tl, *bone.data, t, v);
        if (from) {
            float f[2] = {0, 0};
            if (const BoneTimeline* ftl = from->animation->findBoneTimeline(tl.bone, tl.kind)) {
                keyedValue(*ftl, *bone.data, ft, f);
            } else {
                boneValue(entry->fromBones[tl.bone], tl.kind, f);
            }
            blend(tl.kind, f, v, alpha);
        }
        setBoneValue(bone, tl.kind, v);
    }
    if (from) {
        for (const BoneTimeline& ftl : from->animation->boneTimelines) {
            // Already blended in the loop above; handling it again would replace the new entry's
            // value with the captured one as the target.
            if (anim->findBoneTimeline(ftl.bone, ftl.kind)) continue;
            Bone& bone = bones_[ftl.bone];
            float f[2] = {0, 0}, v[2] = {0, 0};
            keyedValue(ftl, *bone.data, ft, f);
            boneValue(entry->fromBones[ftl.bone], ftl.kind, v);
            blend(ftl.kind, f, v, alpha);
            setBoneValue(bone, ftl.kind, v);
        }
    }

    for (const ColorTimeline& tl : anim->colorTimelines) {
        Slot& slot = slots_[tl.slot];
        // The setup colour goes in as the starting value for sample. Unlike bone keys, the sampled
        // colour is used as it is and not combined with the setup value.
        Color4F c = slot.data->color;
        tl.sample(t, &c);
        if (from) {
            Color4F f = entry->fromColors[tl.slot];
            if (const ColorTimeline* ftl = from->animation->findColorTimeline(tl.slot)) {
                f = slot.data->color;
                ftl->sample(ft, &f);
            }
            c = blendColor(f, c, alpha);
        }
        slot.color = c;
    }
    if (from) {
        for (const ColorTimeline& ftl : from->animation->colorTimelines) {
            if (anim->findColorTimeline(ftl.slot)) continue;
            Slot& slot = slots_[ftl.slot];
            Color4F f = slot.data->color;
            ftl.sample(ft, &f);
            slot.color = blendColor(f, entry->fromColors[ftl.slot], alpha);
        }
    }

    // Attachments switch, they do not fade: the new entry's keys rule at once.
    for (const AttachmentTimeline& tl : anim->attachmentTimelines) {
        Slot& slot = slots_[tl.slot];
        const AttachmentTimeline::Key* key = tl.keyAt(t);
        // Without a key at this time the slot shows its setup attachment. Keyed slots are set on
        // each apply, so an attachment chosen by setAttachment lasts there only until the next
        // one.
        const std::string& name = key ? key->name : slot.data->attachmentName;
        slot.attachmentName = name;
        slot.attachment = resolve(tl.slot, name);
    }
}

void SkeletonState::drain() {
    // Listener calls are queued while the tracks change and made here, so a listener that starts or
    // queues animations never runs in the middle of a change. Nested drains leave the work to the
    // outer one.
    if (draining_) return;
    draining_ = true;
    // Listeners may append to pending_ while this runs, so the size is read again on each pass,
    // and the item is copied because growth could move the vector's storage.
    for (size_t i = 0; i < pending_.size(); ++i) {
        Pending p = pending_[i];
        dispatch(p);
    }
    pending_.clear();
    draining_ = false;
}

void SkeletonState::dispatch(const Pending& p) {
    TrackEntry* e = p.entry;
    // Copies, so that a listener may replace itself while it runs.
    TrackEntryListener entryFn, stateFn;
    switch (p.kind) {
        case Pending::Kind::Start:
            entryFn = e->onStart;
            stateFn = onStart_;
            break;
        case Pending::Kind::Interrupt:
            entryFn = e->onInterrupt;
            stateFn = onInterrupt_;
            break;
        case Pending::Kind::End:
            entryFn = e->onEnd;
            stateFn = onEnd_;
            break;
        case Pending::Kind::Complete:
            entryFn = e->onComplete;
            stateFn = onComplete_;
            break;
        // Event listeners take the event as a second argument, so this case makes its own calls
        // and returns before the shared ones.
        case Pending::Kind::Event: {
            TrackEventListener ef = e->onEvent, sf = onEvent_;
            if (ef) ef(e, p.event);
            if (sf) sf(e, p.event);
            return;
        }
    }
    // The entry's own listener runs before the one set on the whole state.
    if (entryFn) entryFn(e);
    if (stateFn) stateFn(e);
    // The entry is freed after both End listeners have run, so they may still read it, but a
    // pointer kept beyond that call dangles.
    if (p.kind == Pending::Kind::End) {
        auto it = std::find_if(entries_.begin(), entries_.end(), [e](const auto& u) { return u.get() == e; });
        if (it != entries_.end()) entries_.erase(it);
    }
}

}  // namespace bw
