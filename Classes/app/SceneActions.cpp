/*
 * Turns changes to nodes, audio and skeletons into steps that a sequence can run. An initialiser
 * stores the arguments and sets the duration before the action is handed out. The engine then
 * drives it: startWithTarget does the work of the sound, tag and z order steps, while the skeleton
 * steps wait for update. The picture change uses both, launching a separate action at the start
 * and aligning its timing in the first update.
 */
#include "app/SceneActions.h"

#include <new>

#include "engine/actions.h"
#include "engine/audio_engine.h"
#include "engine/director.h"
#include "engine/node.h"
#include "engine/sprite.h"

namespace {

// Takes a finished new expression because the constructors are private to their classes. init runs
// while the arguments of autoreleased are evaluated, so that call receives an initialised action
// and its success flag.
template <typename T, typename... Args>
T* made(T* action, Args&&... args) {
    if (!action) return nullptr;
    return bw::autoreleased(action, action->init(std::forward<Args>(args)...));
}

}  // namespace

// ---- SoundAction --------------------------------------------------------------------------------

SoundAction* SoundAction::create(const std::string& file, float seconds, int loop) {
    return made(new (std::nothrow) SoundAction(), file, seconds, loop);
}

bool SoundAction::init(const std::string& file, float seconds, int loop) {
    file_ = file;
    loop_ = loop;
    return initWithDuration(seconds);
}

void SoundAction::startWithTarget(bw::Node* target) {
    ActionInterval::startWithTarget(target);
    id_ = bw::AudioEngine::getInstance().playEffect(file_, loop_ != 0, 1.0f, 0.0f, 1.0f);
}

void SoundAction::stop() {
    // Reaches the effect of the latest start alone, since each start overwrites id_.
    bw::AudioEngine::getInstance().stopEffect(id_);
    ActionInterval::stop();
}

SoundAction* SoundAction::clone() const {
    return create(file_, getDuration(), loop_);
}

SoundAction* SoundAction::reverse() const {
    return create(file_, getDuration(), loop_);
}

// ---- ImageChange --------------------------------------------------------------------------------

ImageChange* ImageChange::create(const std::string& file, float seconds) {
    return made(new (std::nothrow) ImageChange(), file, seconds);
}

ImageChange* ImageChange::create(const std::string& file) {
    return made(new (std::nothrow) ImageChange(), file);
}

bool ImageChange::init(const std::string& file, float seconds) {
    file_ = file;
    return initWithDuration(seconds);
}

bool ImageChange::init(const std::string& file) {
    return init(file, 0);
}

ImageChange::~ImageChange() {
    dropPending();
}

// Gives up this action's reference but leaves the change running on the sprite. With the pointer
// cleared, a second call does nothing.
void ImageChange::dropPending() {
    if (pending_) pending_->release();
    pending_ = nullptr;
}

void ImageChange::startWithTarget(bw::Node* target) {
    ActionInterval::startWithTarget(target);
    // A restart before any update would otherwise overwrite the pointer and leak the retained
    // change.
    dropPending();
    startFrame_ = bw::Director::getInstance()->getFrameCount();
    auto* sprite = dynamic_cast<bw::Sprite*>(target);
    if (!sprite) return;
    bw::Animation* picture = bw::Animation::create();
    picture->addSpriteFrameWithFile(file_);
    picture->setDelayPerUnit(0.1f);
    bw::Action* change = sprite->runAction(
        bw::Sequence::create(bw::DelayTime::create(getDuration()), bw::Animate::create(picture)));
    if (change) {
        // Keeps the pointer valid for update even if the sprite has let go of the change by then.
        change->retain();
        pending_ = change;
    }
}

void ImageChange::update(float t) {
    if (!pending_) return;
    // Started by an enclosing sequence or spawn in the middle of a frame, this action has already
    // been given part of that frame, while the separate change on the sprite first steps in the
    // next one. Giving the change the same head start keeps the picture change on the very frame
    // in which the sequence moves on. A 0 s change keeps its next-step timing (no head start).
    const double ahead = static_cast<double>(t) * getDurationExact();
    // A first update in a later frame gives no head start. In the starting frame, 0.05 s at t =
    // 0.4 gives 0.02 s. The sprite's actions may have been stopped since the start, hence the last
    // two tests.
    if (bw::Director::getInstance()->getFrameCount() == startFrame_ && ahead > 0 &&
        !pending_->isCancelled() && !pending_->isDone())
        pending_->step(static_cast<float>(ahead));
    dropPending();
}

ImageChange* ImageChange::clone() const {
    return create(file_, getDuration());
}

// ---- AddAnimation, SetAnimation -----------------------------------------------------------------

SkeletonTrackAction::~SkeletonTrackAction() {
    if (skeleton_) skeleton_->release();
}

bool SkeletonTrackAction::initWithAniamtion(bw::SkeletonAnimation* skeleton, const std::string& name,
                                            bool loop) {
    // Retaining before releasing means that initialising again with the same skeleton cannot drop
    // its last reference in between.
    if (skeleton) skeleton->retain();
    if (skeleton_) skeleton_->release();
    skeleton_ = skeleton;
    name_ = name;
    loop_ = loop;
    return initWithDuration(0);
}

// Asked at the moment of acting, because the skeleton can leave its scene after the action was
// created. Also null when none was given.
bw::SkeletonAnimation* SkeletonTrackAction::liveSkeleton() const {
    // Held by this action alone: it was removed from its scene and nothing else keeps it.
    if (!skeleton_ || skeleton_->getReferenceCount() <= 1) return nullptr;
    return skeleton_;
}

AddAnimation* AddAnimation::create(bw::SkeletonAnimation* skeleton, const std::string& name, bool loop) {
    auto* a = new (std::nothrow) AddAnimation();
    if (!a) return nullptr;
    return bw::autoreleased(a, a->initWithAniamtion(skeleton, name, loop));
}

// Progress is ignored: each call queues the animation once more, so this relies on the zero
// duration giving one step.
void AddAnimation::update(float) {
    if (bw::SkeletonAnimation* s = liveSkeleton()) s->addAnimation(1, name_, loop_, 0);
}

SetAnimation* SetAnimation::create(bw::SkeletonAnimation* skeleton, const std::string& name, bool loop) {
    auto* a = new (std::nothrow) SetAnimation();
    if (!a) return nullptr;
    return bw::autoreleased(a, a->initWithAniamtion(skeleton, name, loop));
}

void SetAnimation::update(float) {
    bw::SkeletonAnimation* s = liveSkeleton();
    if (!s) return;
    // The pose is reset before the new animation is set, so changes left by the old one do not
    // carry into it.
    s->setToSetupPose();
    s->setAnimation(1, name_, loop_);
}

// ---- TagChange, ZorderLocal, ZorderGlobal -------------------------------------------------------

TagChange* TagChange::create(const unsigned int& tag) {
    return made(new (std::nothrow) TagChange(), tag);
}

bool TagChange::init(unsigned int tag) {
    tag_ = tag;
    return initWithDuration(0);
}

void TagChange::startWithTarget(bw::Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) target->setTag(static_cast<int>(tag_));
}

ZorderLocal* ZorderLocal::create(const unsigned int& z) {
    return made(new (std::nothrow) ZorderLocal(), z);
}

bool ZorderLocal::init(unsigned int z) {
    z_ = z;
    return initWithDuration(0);
}

void ZorderLocal::startWithTarget(bw::Node* target) {
    ActionInterval::startWithTarget(target);
    // A negative z cast to unsigned by the caller is restored here: -1 is stored as 4294967295 and
    // set as -1.
    if (target) target->setLocalZOrder(static_cast<int>(z_));
}

ZorderGlobal* ZorderGlobal::create(const unsigned int& z) {
    return made(new (std::nothrow) ZorderGlobal(), z);
}

bool ZorderGlobal::init(unsigned int z) {
    z_ = z;
    return initWithDuration(0);
}

void ZorderGlobal::startWithTarget(bw::Node* target) {
    ActionInterval::startWithTarget(target);
    // A float holds whole numbers exactly up to 16777216; 16777217 would be set as 16777216.
    if (target) target->setGlobalZOrder(static_cast<float>(z_));
}
