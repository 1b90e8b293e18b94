#pragma once
// SkeletonState: one posed, animated instance of shared skeleton data.
//
// The state owns its bones (local values and world transform), its slots (colour, attachment), the
// current skin and the animation tracks. A node owns one state, calls update(dt) every frame and
// then reads bones and slots in draw order to draw and to hit-test; getBoundingBox() gives the box
// of the drawn attachments in skeleton space.
//
// Tracks are numbered from 0; a higher track is applied over a lower one. Each track has a current
// entry and a queue of entries behind it (`next`). Timeline values are relative to the setup pose:
// a rotate key adds to the setup rotation, a translate key to the setup position, a shear key to the
// setup shear, and a scale key multiplies the setup scale. Bones and slots that no playing timeline
// keys keep whatever values they have.
//
// Listener calls happen inside the call that caused them (update, setAnimation, addAnimation,
// clearTrack, clearTracks); a listener may start or queue animations. A TrackEntry pointer stays
// valid until its end listener has returned.
//
//     bw::SkeletonState state(data);
//     state.setAnimation(0, "Idle", true);
//     state.addAnimation(1, "Wave", false, 0);
//     state.update(1.0f / 60);  // every frame
//     for (const bw::Slot* slot : state.getDrawOrder()) ...
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/skeleton_data.h"

namespace bw {

/// A bone of one skeleton instance. World values are in skeleton space and are valid after
/// SkeletonState::updateWorldTransform (update() calls it).
struct Bone {
    const BoneData* data = nullptr;
    Bone* parent = nullptr;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;  ///< local
    /// World transform: worldPoint = (a * lx + b * ly + worldX, c * lx + d * ly + worldY).
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;

    const std::string& getName() const { return data->name; }
    /// World rotation of the bone's x axis, in degrees counter-clockwise.
    float getWorldRotationX() const;
    /// World rotation of the bone's y axis, in degrees counter-clockwise.
    float getWorldRotationY() const;
    float getWorldScaleX() const;
    float getWorldScaleY() const;
    /// A point in the bone's space to skeleton space.
    Vec2 localToWorld(const Vec2& local) const;
    /// A point in skeleton space to the bone's space (the origin when the bone has no area).
    Vec2 worldToLocal(const Vec2& world) const;
    /// Back to the setup values (local values only; the world transform follows on the next update).
    void setToSetupPose();
};

/// A slot of one skeleton instance: what is drawn on a bone, and in which colour.
struct Slot {
    const SlotData* data = nullptr;
    Bone* bone = nullptr;
    Color4F color{1, 1, 1, 1};  ///< multiplies the attachment's colour; alpha may be fractional
    /// Name of the shown attachment, empty for none. A name the skins do not hold as a region
    /// (for instance a skipped mesh) draws nothing and leaves `attachment` null.
    std::string attachmentName;
    const RegionAttachment* attachment = nullptr;

    const std::string& getName() const { return data->name; }
    /// The four corners of the region attachment in skeleton space (bottom-left, top-left,
    /// top-right, bottom-right as x, y pairs); false when the slot shows no region.
    bool computeWorldVertices(float out[8]) const;
};

struct TrackEntry;
using TrackEntryListener = std::function<void(TrackEntry*)>;
using TrackEventListener = std::function<void(TrackEntry*, const SkeletonEvent&)>;

/// One animation placed on a track. Created by SkeletonState, owned by it.
struct TrackEntry {
    const AnimationData* animation = nullptr;
    int trackIndex = 0;
    bool loop = false;
    /// Seconds, in the previous entry's time, after its start at which this entry becomes
    /// current; for an entry that is current: seconds still to wait before it starts playing.
    float delay = 0;
    float mixDuration = 0;  ///< crossfade length from the entry it replaces
    float mixTime = 0;      ///< seconds of the crossfade so far
    /// Seconds played (scaled by timeScale). Kept in double so that long runs of small frame steps
    /// do not drift off the key and loop times they must meet.
    double trackTime = 0;
    float timeScale = 1;
    TrackEntry* next = nullptr;        ///< queued entry, or null
    TrackEntry* mixingFrom = nullptr;  ///< entry faded out during the crossfade, or null

    /// Per-entry listeners, called before the state's own.
    TrackEntryListener onStart, onInterrupt, onEnd, onComplete;
    TrackEventListener onEvent;

    const std::string& getAnimationName() const { return animation->name; }
    /// Time within the animation: wraps for a loop, holds at the end otherwise.
    float getAnimationTime() const;
    /// True once the track time has reached the animation's duration (a non-looping entry then
    /// holds its last frame).
    bool isComplete() const { return trackTime >= animation->duration; }

  private:
    friend class SkeletonState;
    double trackLast = -1;  ///< track time up to which events were reported; -1 before the first
    /// Pose captured when this entry replaced another with a crossfade: the value a property
    /// fades from (or back to) when only one of the two entries keys it.
    std::vector<Bone> fromBones;
    std::vector<Color4F> fromColors;
};

class SkeletonState {
  public:
    /// Builds an instance in the setup pose with the default skin. Null data gives an empty skeleton.
    explicit SkeletonState(std::shared_ptr<const SkeletonData> data);
    ~SkeletonState();
    SkeletonState(const SkeletonState&) = delete;
    SkeletonState& operator=(const SkeletonState&) = delete;

    const SkeletonData& getData() const { return *data_; }

    // --- time and tracks ---

    /// Advances every track by dt (times the state's time scale), starts queued entries whose time
    /// has come, reports listener calls, applies the animations and updates world transforms.
    void update(float dt);
    /// Applies the current entries to bones and slots at their present times (update() does this).
    void apply();

    /// Replaces the current entry of the track and discards its queue. Unknown name: null, one log
    /// line "animation not found: NAME", nothing changes.
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    /// Queues an animation after the last entry of the track; on an empty track it becomes current
    /// at once and starts after `delay`. A delay <= 0 after an entry means: when that entry ends
    /// (non-looping) or at the end of its current loop cycle (looping), plus the delay, less the mix
    /// time; a positive delay after a looping entry is rounded up to a cycle end. Unknown name: null
    /// and one log line.
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay);
    /// The current entry of the track, or null.
    TrackEntry* getCurrent(int track) const;
    /// Ends the track's entries; the pose stays as it is.
    void clearTrack(int track);
    void clearTracks();

    /// Crossfade seconds when `to` replaces `from` on a track.
    void setMix(const std::string& from, const std::string& to, float duration);
    /// Crossfade seconds for pairs without their own mix (0 by default).
    void setDefaultMix(float duration) { defaultMix_ = duration; }
    float getMix(const std::string& from, const std::string& to) const;

    void setTimeScale(float s) { timeScale_ = s; }
    float getTimeScale() const { return timeScale_; }

    /// State-wide listeners, called for every entry after the entry's own.
    void setStartListener(TrackEntryListener f) { onStart_ = std::move(f); }
    void setInterruptListener(TrackEntryListener f) { onInterrupt_ = std::move(f); }
    void setEndListener(TrackEntryListener f) { onEnd_ = std::move(f); }
    void setCompleteListener(TrackEntryListener f) { onComplete_ = std::move(f); }
    void setEventListener(TrackEventListener f) { onEvent_ = std::move(f); }

    // --- pose ---

    void setToSetupPose();
    void setBonesToSetupPose();
    /// Setup colours and attachments of every slot, and the setup draw order.
    void setSlotsToSetupPose();
    /// Recomputes every bone's world transform, parents first.
    void updateWorldTransform();

    Bone* findBone(const std::string& name);
    Slot* findSlot(const std::string& name);
    std::vector<Bone>& getBones() { return bones_; }
    std::vector<Slot>& getSlots() { return slots_; }
    /// Slots in the order they are drawn, back to front.
    const std::vector<Slot*>& getDrawOrder() const { return drawOrder_; }

    /// Shows the named attachment in the slot (looked up in the current skin, then the default
    /// skin); an empty or null name shows nothing. False (and one log line) when the slot or the
    /// attachment does not exist; nothing changes then.
    bool setAttachment(const std::string& slotName, const char* attachmentName);
    bool setAttachment(const std::string& slotName, const std::string& attachmentName) {
        return setAttachment(slotName, attachmentName.c_str());
    }
    /// The region attachment of that name for the slot (current skin, then default skin), or null.
    const RegionAttachment* getAttachment(const std::string& slotName,
                                          const std::string& attachmentName) const;

    /// Switches to a named skin ("default" or empty for none but the default); slots keep their
    /// attachment names, now looked up in the new skin. False (and one log line) for an unknown skin.
    bool setSkin(const std::string& name);
    const Skin* getSkin() const { return skin_; }

    /// Skeleton origin, applied to the root bones.
    void setPosition(float x, float y) {
        x_ = x;
        y_ = y;
    }
    float getX() const { return x_; }
    float getY() const { return y_; }
    /// Scale of the root; -1 mirrors. Flipping sets the sign.
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setFlipX(bool flip) { scaleX_ = flip ? -std::fabs(scaleX_) : std::fabs(scaleX_); }
    void setFlipY(bool flip) { scaleY_ = flip ? -std::fabs(scaleY_) : std::fabs(scaleY_); }
    bool getFlipX() const { return scaleX_ < 0; }
    bool getFlipY() const { return scaleY_ < 0; }

    /// Axis-aligned box in skeleton space around the corners of every slot's region attachment in
    /// the current pose (slots with no attachment are left out); an empty rect when there is none.
    Rect getBoundingBox() const;

    /// AnimationData names in file order, and their durations (0 for an unknown name).
    std::vector<std::string> getAnimationNames() const { return data_->getAnimationNames(); }
    float getAnimationDuration(const std::string& name) const { return data_->getAnimationDuration(name); }

  private:
    struct Pending {
        enum class Kind { Start, Interrupt, End, Complete, Event };
        Kind kind;
        TrackEntry* entry;
        SkeletonEvent event;
    };
    struct Mix {
        std::string from, to;
        float duration;
    };

    TrackEntry* newEntry(int track, const AnimationData* anim, bool loop, const TrackEntry* last);
    void setCurrent(int track, TrackEntry* entry);
    void endEntry(TrackEntry* entry);
    void discardQueue(TrackEntry* entry);
    void queueTimedEvents(TrackEntry* entry, double from, double to);
    void applyEntry(TrackEntry* entry);
    void drain();
    bool isLive(const TrackEntry* entry) const;
    /// The named animation when it exists and the track index is valid (the track list grows to
    /// hold it); null and one log line otherwise.
    const AnimationData* animationForTrack(int track, const std::string& name);
    const RegionAttachment* resolve(int slot, const std::string& name) const;
    void dispatch(const Pending& p);

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<Slot*> drawOrder_;
    const Skin* skin_ = nullptr;
    float x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1;

    std::vector<TrackEntry*> tracks_;
    std::vector<std::unique_ptr<TrackEntry>> entries_;
    std::vector<Mix> mixes_;
    float defaultMix_ = 0;
    float timeScale_ = 1;
    std::vector<Pending> pending_;
    bool draining_ = false;
    TrackEntryListener onStart_, onInterrupt_, onEnd_, onComplete_;
    TrackEventListener onEvent_;
};

}  // namespace bw
