/*
 * Builds sprites that are children of a skeleton node and moves them with one of its bones.
 * Creation runs init first, which stores the skeleton pointer and schedules the per-frame update,
 * and then adds the sprite to the skeleton. That parent link is what the later calls check, so a
 * bone can be attached only after the sprite has been added. Once a bone is attached, each update
 * copies its transform plus the offsets.
 */
#include "app/SkeletonSprite.h"

#include <new>

#include "engine/skeleton_state.h"
#include "engine/texture_cache.h"
#include "engine/trace.h"

namespace {

template <typename... Args>
SkeletonSprite* made(SkeletonSprite* sprite, bw::SkeletonAnimation* skeleton, Args&&... args) {
    // The arguments go ahead of the skeleton, so a file alone picks the two-parameter init and a
    // file with a rectangle the three-parameter one. The sprite becomes a child only if init
    // succeeds.
    if (!sprite) return nullptr;
    if (!bw::autoreleased(sprite, sprite->initWithFile(std::forward<Args>(args)..., skeleton)))
        return nullptr;
    skeleton->addChild(sprite);
    return sprite;
}

}  // namespace

SkeletonSprite* SkeletonSprite::create(const std::string& file, bw::SkeletonAnimation* skeleton) {
    return made(new (std::nothrow) SkeletonSprite(), skeleton, file);
}

SkeletonSprite* SkeletonSprite::create(const std::string& file, const bw::Rect& rect,
                                       bw::SkeletonAnimation* skeleton) {
    return made(new (std::nothrow) SkeletonSprite(), skeleton, file, rect);
}

// Nothing is bound or scheduled here, so skeleton_ stays null and a later AttachBone logs and
// changes nothing.
SkeletonSprite* SkeletonSprite::create() {
    auto* s = new (std::nothrow) SkeletonSprite();
    if (!s) return nullptr;
    s->setAnchorPoint(bw::Vec2(0.5f, 0.5f));
    s->autorelease();
    return s;
}

bool SkeletonSprite::bind(bw::SkeletonAnimation* skeleton) {
    if (!skeleton) {
        bw::logLine("Invalid skeleton for sprite");
        return false;
    }
    skeleton_ = skeleton;
    setAnchorPoint(bw::Vec2(0.5f, 0.5f));
    scheduleUpdate();
    return true;
}

bool SkeletonSprite::initWithFile(const std::string& file, bw::SkeletonAnimation* skeleton) {
    if (file.empty()) {
        bw::logLine("Invalid filename for sprite");
        return false;
    }
    if (!bind(skeleton)) return false;
    // Never null: a missing picture gives the cache's placeholder.
    setTexture(bw::TextureCache::getInstance().addImage(file));
    return true;
}

bool SkeletonSprite::initWithFile(const std::string& file, const bw::Rect& rect,
                                  bw::SkeletonAnimation* skeleton) {
    if (!initWithFile(file, skeleton)) return false;
    setTextureRect(rect);
    return true;
}

// The stored pointer is only compared with the parent, not dereferenced, so the test also holds
// after the sprite has been removed from its skeleton.
bw::SkeletonAnimation* SkeletonSprite::getSkeletonNode() const {
    // The skeleton owns the sprite, so it is alive exactly while it is the sprite's parent.
    return skeleton_ && getParent() == skeleton_ ? skeleton_ : nullptr;
}

bw::Bone* SkeletonSprite::GetBone() const {
    return getSkeletonNode() ? bone_ : nullptr;
}

bool SkeletonSprite::attach(const std::string& name) {
    bw::SkeletonAnimation* skeleton = getSkeletonNode();
    bw::Bone* bone = skeleton ? skeleton->findBone(name) : nullptr;
    // The lookup comes before the writes, so a failed attach keeps the previous bone and name, and
    // the callers return before touching the offsets.
    if (!bone) {
        bw::logLine("Argument must be non-NULL, Can not find Bone");
        return false;
    }
    bone_ = bone;
    boneName_ = name;
    return true;
}

void SkeletonSprite::AttachBone(const std::string& name) {
    attach(name);
}

void SkeletonSprite::AttachBone(const std::string& name, float offsetX, float offsetY) {
    if (!attach(name)) return;
    offsetX_ = offsetX;
    offsetY_ = offsetY;
}

void SkeletonSprite::AttachBone(const std::string& name, float offsetX, float offsetY, float offsetScaleX,
                                float offsetScaleY, float offsetRotation) {
    if (!attach(name)) return;
    offsetX_ = offsetX;
    offsetY_ = offsetY;
    offsetScaleX_ = offsetScaleX;
    offsetScaleY_ = offsetScaleY;
    offsetRotation_ = offsetRotation;
}

void SkeletonSprite::ExcludedAnimationInList(const std::string& name) {
    bw::SkeletonAnimation* skeleton = getSkeletonNode();
    if (!skeleton || !skeleton->getState().getData().findAnimation(name))
        bw::logLine("Invalid Animation Name");
    // The name is added even when it was logged as unknown, and repeats are kept.
    excluded_.push_back(name);
}

void SkeletonSprite::update(float) {
    if (boneName_.empty()) return;
    bw::Bone* bone = GetBone();
    if (!bone) return;
    if (updateScaling_) {
        // Offsets are added, not multiplied, so 0 is neutral. A bone world scale of x 2, y 0.5
        // with offsets x 0.1, y 0.2 gives the sprite x 0.7, y 2.1.
        setScaleX(bone->getWorldScaleY() + offsetScaleY_);
        setScaleY(bone->getWorldScaleX() + offsetScaleX_);
    }
    // With an offset of 10 and a bone at 30, the sprite is set to -20.
    if (updateRotation_) setRotation(offsetRotation_ - bone->rotation);
    if (updatePosition_) setPosition(bone->worldX + offsetX_, bone->worldY + offsetY_);
}
