#pragma once
// A sprite that rides on one bone of a skeleton node: it is a child of the skeleton and, every
// frame, takes the bone's position, rotation and scale, each with an offset, so that a plain
// picture moves with an animated skeleton as if it were part of it.
//
// Each frame, once attached (each part only while its switch is on):
// - scale: the sprite's x scale is the bone's world y scale + offset scale y, and its y scale the
//   bone's world x scale + offset scale x (the axes are crossed on purpose);
// - rotation: offset rotation - the bone's local rotation (the skeleton turns counter-clockwise,
//   the engine clockwise);
// - position: the bone's world position + offset, in the skeleton's space (the sprite's parent).
// The sprite follows only while it is a child of its skeleton; the skeleton is not retained (it
// owns the sprite), and the bone name is copied.
//
//     auto* leaf = SkeletonSprite::create("TreeLeafParticle.png", tree);
//     leaf->AttachBone("leaf_1", 10, 0);
#include <string>
#include <vector>

#include "engine/skeleton_animation.h"
#include "engine/sprite.h"

class SkeletonSprite : public bw::Sprite {
  public:
    /// A sprite of the whole picture, added to `skeleton` as a child, following no bone yet. A
    /// missing picture gives the engine's placeholder; null only for an empty file name or a null
    /// skeleton (logged).
    static SkeletonSprite* create(const std::string& file, bw::SkeletonAnimation* skeleton);
    /// The same with a rectangle of the picture.
    static SkeletonSprite* create(const std::string& file, const bw::Rect& rect,
                                  bw::SkeletonAnimation* skeleton);
    /// A sprite with no picture and no skeleton; it never follows a bone.
    static SkeletonSprite* create();
    std::string getClassName() const override { return "SkeletonSprite"; }

    virtual bool initWithFile(const std::string& file, bw::SkeletonAnimation* skeleton);
    virtual bool initWithFile(const std::string& file, const bw::Rect& rect, bw::SkeletonAnimation* skeleton);
    void update(float dt) override;

    /// Follows the bone of that exact name (offsets unchanged). An unknown name is logged and
    /// changes nothing.
    void AttachBone(const std::string& name);
    /// The same, with the position offset.
    void AttachBone(const std::string& name, float offsetX, float offsetY);
    /// The same, with the position, scale and rotation offsets.
    void AttachBone(const std::string& name, float offsetX, float offsetY, float offsetScaleX,
                    float offsetScaleY, float offsetRotation);

    void CanUpdateScaling(bool on) { updateScaling_ = on; }
    void CanUpdateRotation(bool on) { updateRotation_ = on; }
    void CanUpdatePosition(bool on) { updatePosition_ = on; }
    bool GetAttachedScaling() const { return updateScaling_; }
    bool GetAttachedRotation() const { return updateRotation_; }
    bool GetAttachedPosition() const { return updatePosition_; }

    void SetOffsetPosition(float x, float y) {
        offsetX_ = x;
        offsetY_ = y;
    }
    void SetOffsetRotation(float degrees) { offsetRotation_ = degrees; }
    void SetOffsetScaleX(float value) { offsetScaleX_ = value; }
    void SetOffsetScaleY(float value) { offsetScaleY_ = value; }
    float GetOffsetX() const { return offsetX_; }
    float GetOffsetY() const { return offsetY_; }
    float GetOffsetRotation() const { return offsetRotation_; }
    float GetOffsetScaleX() const { return offsetScaleX_; }
    float GetOffsetScaleY() const { return offsetScaleY_; }

    /// The followed bone, or null (not attached, or no longer on its skeleton).
    bw::Bone* GetBone() const;
    /// The skeleton, or null once the sprite is no longer its child.
    bw::SkeletonAnimation* getSkeletonNode() const;

    /// Kept values with no effect on the update.
    int GetTrack() const { return track_; }
    void SetTrack(int track) { track_ = track; }
    void SetForcedVisibility(bool on) { forcedVisibility_ = on; }
    bool GetForcedVisibility() const { return forcedVisibility_; }
    /// Adds the name to the excluded list; a name the skeleton has no animation of is logged.
    void ExcludedAnimationInList(const std::string& name);
    const std::vector<std::string>& getExcludedAnimations() const { return excluded_; }

  private:
    SkeletonSprite() = default;
    bool bind(bw::SkeletonAnimation* skeleton);
    bool attach(const std::string& name);

    int track_ = 0;
    bw::SkeletonAnimation* skeleton_ = nullptr;
    std::string boneName_;
    float offsetX_ = 0, offsetY_ = 0;
    float offsetScaleX_ = 0, offsetScaleY_ = 0;
    float offsetRotation_ = 0;
    bool updateScaling_ = true;
    bool updateRotation_ = true;
    bool updatePosition_ = true;
    bool forcedVisibility_ = false;
    std::vector<std::string> excluded_;
    bw::Bone* bone_ = nullptr;
};
