/*
 * Node that plays a skeleton: it builds a SkeletonState from files or loaded data and advances it
 * in its scheduled update. Starting or queueing an animation first writes a trace record, if
 * recording is on, and then passes the call on to the state. Bounding boxes come from the state
 * and are mapped into the parent's space.
 */
#include "engine/skeleton_animation.h"

#include "engine/trace.h"

namespace bw {

SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& json, const std::string& atlas,
                                                         float scale) {
    return createWithData(SkeletonData::loadFromFiles(json, atlas, scale), json);
}

SkeletonAnimation* SkeletonAnimation::createWithData(std::shared_ptr<const SkeletonData> data,
                                                     const std::string& file) {
    // The loader returns a skeleton object even when it fails, so the state is built on a non-null
    // pointer.
    if (!data) data = SkeletonData::loadFromStrings("", "", 1);
    auto* s = new SkeletonAnimation();
    s->state_ = std::make_unique<SkeletonState>(std::move(data));
    s->file_ = file;
    s->state_->updateWorldTransform();
    s->scheduleUpdate();
    s->autorelease();
    return s;
}

namespace {
void traceTrack(const std::string& file, const char* what, int track, const std::string& name, bool loop) {
    Trace& trace = Trace::instance();
    if (!trace.isRecording()) return;
    trace.record("skeleton",
                 {{"file", file}, {"what", what}, {"track", track}, {"name", name}, {"loop", loop}});
}
}  // namespace

TrackEntry* SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
    traceTrack(file_, "set", track, name, loop);
    return state_->setAnimation(track, name, loop);
}

TrackEntry* SkeletonAnimation::addAnimation(int track, const std::string& name, bool loop, float delay) {
    traceTrack(file_, "add", track, name, loop);
    return state_->addAnimation(track, name, loop, delay);
}

Rect SkeletonAnimation::getBoundingBox() const {
    if (isPlaceholder()) return getNodeToParentTransform().applyRect(placeholderBox());
    Rect box = state_->getBoundingBox();
    // Only a box without width and height shrinks to the node's position; one that is flat along a
    // single axis is still transformed.
    if (box.size.width <= 0 && box.size.height <= 0) return Rect(getPosition(), Size());
    return getNodeToParentTransform().applyRect(box);
}

void SkeletonAnimation::update(float dt) {
    state_->update(dt);
}

}  // namespace bw
