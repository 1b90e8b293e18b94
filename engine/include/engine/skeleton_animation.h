#pragma once
// A skeleton on stage: a node that owns the pose of a shared skeleton and plays its animations.
//
// The data (bones, slots, skins, animations) is shared and not owned by the node, so many nodes
// can show one skeleton file. The pose advances once a frame while the node runs, after the
// actions, so bone positions read in timers are those of the current frame. Setting and queueing
// animations is traced (`skeleton` set/add).
//
//     auto* boy = bw::SkeletonAnimation::createWithJsonFile("Boy_1.json", "Boy_1.atlas");
//     boy->setAnimation(0, "Idle", true);
//     boy->addAnimation(1, "Happy", false, 0);
#include <memory>
#include <string>

#include "engine/node.h"
#include "engine/skeleton_data.h"
#include "engine/skeleton_state.h"

namespace bw {

class SkeletonAnimation : public Node {
public:
    /// Loads the files (a missing or broken file gives an empty skeleton and a log line).
    static SkeletonAnimation* createWithJsonFile(const std::string& json, const std::string& atlas, float scale = 1);
    /// Shares data loaded elsewhere (the game's skeleton cache).
    static SkeletonAnimation* createWithData(std::shared_ptr<const SkeletonData> data, const std::string& file = "");
    std::string getClassName() const override { return "SkeletonAnimation"; }

    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    TrackEntry* getCurrent(int track = 0) const { return state_->getCurrent(track); }
    void clearTracks() { state_->clearTracks(); }
    void clearTrack(int track) { state_->clearTrack(track); }
    void setMix(const std::string& from, const std::string& to, float d) { state_->setMix(from, to, d); }
    void setDefaultMix(float d) { state_->setDefaultMix(d); }

    void setToSetupPose() { state_->setToSetupPose(); }
    void setBonesToSetupPose() { state_->setBonesToSetupPose(); }
    void setSlotsToSetupPose() { state_->setSlotsToSetupPose(); }
    Bone* findBone(const std::string& name) { return state_->findBone(name); }
    Slot* findSlot(const std::string& name) { return state_->findSlot(name); }
    bool setAttachment(const std::string& slot, const std::string& attachment) {
        return state_->setAttachment(slot, attachment);
    }
    bool setAttachment(const std::string& slot, const char* attachment) { return state_->setAttachment(slot, attachment); }
    bool setSkin(const std::string& name) { return state_->setSkin(name); }
    void setTimeScale(float s) { state_->setTimeScale(s); }
    float getTimeScale() const { return state_->getTimeScale(); }
    /// Mirrors the skeleton about its origin (the node's own scale is left alone).
    void setFlipX(bool f) { state_->setFlipX(f); }
    void setFlipY(bool f) { state_->setFlipY(f); }

    void setStartListener(TrackEntryListener f) { state_->setStartListener(std::move(f)); }
    void setEndListener(TrackEntryListener f) { state_->setEndListener(std::move(f)); }
    void setCompleteListener(TrackEntryListener f) { state_->setCompleteListener(std::move(f)); }
    void setEventListener(TrackEventListener f) { state_->setEventListener(std::move(f)); }

    /// The animations of the data, in file order, and their lengths in seconds.
    std::vector<std::string> getAnimationNames() const { return state_->getData().getAnimationNames(); }
    float getAnimationDuration(const std::string& name) const { return state_->getData().getAnimationDuration(name); }

    /// Box of the current pose in the parent's space (taps on characters). A skeleton whose files
    /// were missing is a placeholder box of kPlaceholderWidth x kPlaceholderHeight standing on its
    /// origin (about a character's size), so a screen without its art can still be played through.
    Rect getBoundingBox() const override;
    static constexpr float kPlaceholderWidth = 128;
    static constexpr float kPlaceholderHeight = 256;
    /// True when the skeleton has no data (its files were missing or broken).
    bool isPlaceholder() const { return state_->getData().isEmpty(); }
    /// The placeholder box in skeleton space.
    static Rect placeholderBox() { return Rect(-kPlaceholderWidth / 2, 0, kPlaceholderWidth, kPlaceholderHeight); }
    SkeletonState& getState() { return *state_; }
    const std::string& getFile() const { return file_; }

    void update(float dt) override;

protected:
    SkeletonAnimation() = default;
    std::unique_ptr<SkeletonState> state_;
    std::string file_;
};

}  // namespace bw
