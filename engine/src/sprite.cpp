/*
 * Gives sprites their picture, as a counted texture plus the rectangle of it to draw, and plays
 * frame animations on them. A file name goes through the texture cache to a texture, and both
 * setTexture and setSpriteFrame end in setTextureRect, which also sizes the sprite. Sprites,
 * frames, animations and Animate retain what they point to and release it in their destructors.
 * The objects made by the create functions are autoreleased, so a caller who keeps one must retain
 * it.
 */
#include "engine/sprite.h"

#include "engine/texture.h"
#include "engine/texture_cache.h"

namespace bw {

const BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{BlendFunc::ONE, BlendFunc::ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{BlendFunc::SRC_ALPHA, BlendFunc::ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::ADDITIVE{BlendFunc::SRC_ALPHA, BlendFunc::ONE};
const BlendFunc BlendFunc::DISABLE{BlendFunc::ONE, BlendFunc::ZERO};

namespace {
Rect wholeOf(const Texture2D* t) {
    return t ? Rect(0, 0, t->getContentSize().width, t->getContentSize().height) : Rect();
}
}  // namespace

SpriteFrame* SpriteFrame::create(const std::string& file) {
    Texture2D* t = TextureCache::getInstance().addImage(file);
    return createWithTexture(t, wholeOf(t));
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    auto* f = new SpriteFrame();
    f->texture_ = texture;
    if (texture) texture->retain();
    f->rect_ = rect;
    f->autorelease();
    return f;
}

SpriteFrame::~SpriteFrame() {
    if (texture_) texture_->release();
}

Sprite* Sprite::create() {
    auto* s = new Sprite();
    s->setAnchorPoint(Vec2(0.5f, 0.5f));
    s->autorelease();
    return s;
}

Sprite* Sprite::create(const std::string& file) { return createWithTexture(TextureCache::getInstance().addImage(file)); }

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return createWithTexture(TextureCache::getInstance().addImage(file), rect);
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    Sprite* s = create();
    s->setTexture(texture);
    return s;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    Sprite* s = create();
    s->setTexture(texture);
    // Must follow setTexture, which resets the rectangle to the whole texture.
    s->setTextureRect(rect);
    return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* s = create();
    s->setSpriteFrame(frame);
    return s;
}

Sprite::~Sprite() {
    if (texture_) texture_->release();
}

void Sprite::setTexture(Texture2D* texture) {
    // Retained before the old one is released: setting the same texture again could otherwise free
    // it in between.
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
    setTextureRect(wholeOf(texture));
}

void Sprite::setTexture(const std::string& file) { setTexture(TextureCache::getInstance().addImage(file)); }

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Only the texture and the rectangle are taken over; the frame itself is not retained.
    Texture2D* t = frame->getTexture();
    if (t) t->retain();
    if (texture_) texture_->release();
    texture_ = t;
    setTextureRect(frame->getRect());
}

std::string Sprite::getFileName() const { return texture_ ? texture_->getPath() : std::string(); }

Animation* Animation::create() {
    auto* a = new Animation();
    a->autorelease();
    return a;
}

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delay) {
    Animation* a = create();
    for (auto* f : frames) a->addSpriteFrame(f);
    a->delay_ = delay;
    return a;
}

Animation::~Animation() {
    for (auto* f : frames_) f->release();
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    frame->retain();
    frames_.push_back(frame);
}

void Animation::addSpriteFrameWithFile(const std::string& file) { addSpriteFrame(SpriteFrame::create(file)); }

Animate* Animate::create(Animation* animation) {
    if (!animation) return nullptr;
    auto* a = new Animate();
    a->animation_ = animation;
    animation->retain();
    // Taken once: frames added to the animation later do not lengthen this action.
    a->setDuration(animation->getDuration());
    a->autorelease();
    return a;
}

Animate::~Animate() {
    if (animation_) animation_->release();
    if (original_) original_->release();
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No frame has index -1, so the first update sets a frame even when it is frame 0.
    shown_ = -1;
    if (original_) original_->release();
    original_ = nullptr;
    if (auto* s = dynamic_cast<Sprite*>(target); s && animation_->getRestoreOriginalFrame()) {
        original_ = SpriteFrame::createWithTexture(s->getTexture(), s->getTextureRect());
        original_->retain();
    }
}

void Animate::update(float t) {
    auto* s = dynamic_cast<Sprite*>(target_);
    const auto& frames = animation_->getFrames();
    if (!s || frames.empty()) return;
    int n = static_cast<int>(frames.size());
    // Each frame gets an equal share of the time. With 4 frames, t = 0.5 gives 2 and t = 0.99
    // gives 3; t = 1 would give 4, so the end is pinned to the last frame.
    int i = t >= 1.0f ? n - 1 : std::min(n - 1, static_cast<int>(t * static_cast<float>(n)));
    if (i < 0) i = 0;
    if (i != shown_) {
        s->setSpriteFrame(frames[static_cast<size_t>(i)]);
        shown_ = i;
    }
}

void Animate::stop() {
    // The frame is put back before the base class stops, as this needs target_.
    if (original_)
        if (auto* s = dynamic_cast<Sprite*>(target_)) s->setSpriteFrame(original_);
    ActionInterval::stop();
}

FlipX* FlipX::create(bool flipped) {
    auto* a = new FlipX();
    a->flipped_ = flipped;
    a->autorelease();
    return a;
}

void FlipX::update(float) {
    if (auto* s = dynamic_cast<Sprite*>(target_)) s->setFlippedX(flipped_);
}

FlipY* FlipY::create(bool flipped) {
    auto* a = new FlipY();
    a->flipped_ = flipped;
    a->autorelease();
    return a;
}

void FlipY::update(float) {
    if (auto* s = dynamic_cast<Sprite*>(target_)) s->setFlippedY(flipped_);
}

}  // namespace bw
