#pragma once
// A render texture: an off-screen picture that nodes are drawn into, shown by a sprite of its own.
//
// Between begin() (or beginWithClear) and end(), visitNode(node) draws the node and its subtree at
// once with the node's own transform only: its ancestors' transforms do not apply. Pixel (i, j)
// covers [i, i+1) x [j, j+1) of the visited node's parent space, rows counted upward. end() sends
// the pixels to the texture.
//
// The texture keeps the rows bottom-up, as a GPU's render target would: a plain sprite made from
// getTexture() shows the picture upside down, and setFlippedY(true) sets it upright. The render
// texture's own sprite is flipped that way, so the node in a tree shows its picture upright,
// centred at its position. newImage() and saveToFile() give the picture upright (top row first).
//
//     auto* rt = bw::RenderTexture::create(1024, 768);
//     rt->beginWithClear(0, 0, 0, 0);
//     rt->visitNode(canvas);
//     rt->end();
//     rt->saveToFile("CaptureImg.png", bw::RenderTexture::Format::PNG_RGBA);
#include <memory>
#include <string>

#include "engine/node.h"

namespace bw {

class Image;
class RenderTarget;
class Sprite;
class Texture2D;

class RenderTexture : public Node {
  public:
    enum class Format { PNG_RGBA, PNG_RGB };

    /// A transparent width x height RGBA8888 render texture; null with one log line for a side
    /// outside 1..Image::kMaxSide.
    static RenderTexture* create(int width, int height);
    ~RenderTexture() override;
    std::string getClassName() const override { return "RenderTexture"; }

    /// Starts drawing into the texture; what it holds stays.
    void begin();
    /// Starts drawing after filling the texture with the straight colour (r, g, b, a), each 0..1.
    void beginWithClear(float r, float g, float b, float a);
    /// Draws `node` and its subtree now, in the node's parent space (see above). Only between begin
    /// and end; otherwise one log line and nothing drawn.
    void visitNode(Node* node);
    /// Ends drawing and uploads the pixels to the texture.
    void end();
    bool isDrawing() const { return drawing_; }

    /// The sprite that shows the texture (a child of this node, flipped upright).
    Sprite* getSprite() const { return sprite_; }
    /// The texture, rows bottom-up.
    Texture2D* getTexture() const { return texture_; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }

    /// A new upright picture of the content (top row first). The caller owns it: release it.
    Image* newImage() const;
    /// Writes the upright picture as PNG to the writable folder + `name`, through a temporary name.
    /// Records a `file` trace event on success; false with one log line when it cannot be written.
    bool saveToFile(const std::string& name, Format format = Format::PNG_RGBA);

  protected:
    RenderTexture();

  private:
    bool initWithSize(int width, int height);
    void upload();

    int width_ = 0;
    int height_ = 0;
    bool drawing_ = false;
    std::unique_ptr<RenderTarget> target_;
    Texture2D* texture_ = nullptr;
    Sprite* sprite_ = nullptr;
};

}  // namespace bw
