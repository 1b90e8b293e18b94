#pragma once
// Sprites: nodes that show a picture, or a rectangle of one.
//
// A sprite points at a texture it shares with others (the texture cache owns the loaded pictures;
// each sprite retains the texture it shows). Its content size follows the picture, or the texture
// rectangle when one is set. Flips mirror the sprite's own picture only, not its children. The
// blend factors are kept as data for the renderer; the default blends premultiplied colour
// (ONE, ONE_MINUS_SRC_ALPHA).
//
//     auto* ball = bw::Sprite::create("ball.png");     // placeholder 64 x 64 when missing
//     ball->setFlippedX(true);
//     ball->setBlendFunc({bw::BlendFunc::ZERO, bw::BlendFunc::ONE_MINUS_SRC_COLOR});
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/node.h"

namespace bw {

class Texture2D;

/// Source and destination blend factors, with the usual GL values.
struct BlendFunc {
    enum : unsigned {
        ZERO = 0,
        ONE = 1,
        SRC_COLOR = 0x0300,
        ONE_MINUS_SRC_COLOR = 0x0301,
        SRC_ALPHA = 0x0302,
        ONE_MINUS_SRC_ALPHA = 0x0303,
        DST_ALPHA = 0x0304,
        ONE_MINUS_DST_ALPHA = 0x0305,
        DST_COLOR = 0x0306,
        ONE_MINUS_DST_COLOR = 0x0307,
    };
    unsigned src = ONE;
    unsigned dst = ONE_MINUS_SRC_ALPHA;
    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    bool operator!=(const BlendFunc& o) const { return !(*this == o); }
    static const BlendFunc ALPHA_PREMULTIPLIED;  // ONE, ONE_MINUS_SRC_ALPHA
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;  // SRC_ALPHA, ONE_MINUS_SRC_ALPHA
    static const BlendFunc ADDITIVE;  // SRC_ALPHA, ONE
    static const BlendFunc DISABLE;  // ONE, ZERO
};

/// A rectangle of a texture, in pixels (origin top left of the picture).
class SpriteFrame : public Ref {
public:
    /// The whole picture of a file (through the texture cache).
    static SpriteFrame* create(const std::string& file);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    ~SpriteFrame() override;
    Texture2D* getTexture() const { return texture_; }
    const Rect& getRect() const { return rect_; }

private:
    SpriteFrame() = default;
    Texture2D* texture_ = nullptr;
    Rect rect_;
};

class Sprite : public Node {
public:
    /// A sprite without a picture (it draws nothing).
    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    ~Sprite() override;
    std::string getClassName() const override { return "Sprite"; }

    /// Shows the whole picture; the content size follows it. Null clears the picture.
    void setTexture(Texture2D* texture);
    void setTexture(const std::string& file);
    Texture2D* getTexture() const { return texture_; }
    /// The part of the texture shown, in pixels; the content size becomes its size.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }
    void setSpriteFrame(SpriteFrame* frame);
    /// The file the picture came from ("" without a picture).
    std::string getFileName() const;

    void setFlippedX(bool f) { flippedX_ = f; }
    void setFlippedY(bool f) { flippedY_ = f; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }
    void setBlendFunc(const BlendFunc& b) { blend_ = b; }
    const BlendFunc& getBlendFunc() const { return blend_; }

protected:
    Sprite() = default;
    Texture2D* texture_ = nullptr;
    Rect rect_;
    bool flippedX_ = false, flippedY_ = false;
    BlendFunc blend_;
};

/// Frames shown one after the other, `delay` seconds each.
class Animation : public Ref {
public:
    static Animation* create();
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delay);
    ~Animation() override;
    void addSpriteFrame(SpriteFrame* frame);
    void addSpriteFrameWithFile(const std::string& file);
    void setDelayPerUnit(float d) { delay_ = d; }
    float getDelayPerUnit() const { return delay_; }
    float getDuration() const { return delay_ * static_cast<float>(frames_.size()); }
    /// Whether the sprite's first picture comes back at the end (off by default).
    void setRestoreOriginalFrame(bool r) { restore_ = r; }
    bool getRestoreOriginalFrame() const { return restore_; }
    const std::vector<SpriteFrame*>& getFrames() const { return frames_; }

private:
    Animation() = default;
    std::vector<SpriteFrame*> frames_;
    float delay_ = 0;
    bool restore_ = false;
};

/// Plays an animation on a sprite: frame i shows from i * delay on; the last frame stays.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    ~Animate() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    Animation* animation_ = nullptr;
    int shown_ = -1;
    SpriteFrame* original_ = nullptr;
};

/// Instant: mirrors the target sprite's picture horizontally (true) or back (false).
class FlipX : public ActionInstant {
public:
    static FlipX* create(bool flipped);
    void update(float t) override;

private:
    bool flipped_ = false;
};

class FlipY : public ActionInstant {
public:
    static FlipY* create(bool flipped);
    void update(float t) override;

private:
    bool flipped_ = false;
};

}  // namespace bw
