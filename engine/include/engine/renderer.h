#pragma once
// The renderer: draws a node tree into RGBA pixels on the CPU.
//
// Nothing is drawn unless pixels are asked for: a screenshot, a render texture or the window calls
// renderNode / renderRunningScene / drawNodeTree, which walk the tree at that moment.
//
// Drawing blends premultiplied colour into a RenderTarget that keeps straight RGBA8888 bytes, top
// row first, the form pictures are read back in. Its pixel space is the engine's GL space (y up):
// pixel (i, j) covers [i, i+1) x [j, j+1). A quad covers exactly the pixels whose centres fall
// inside it and takes the texel nearest to the centre, so a sprite at scale 1 on whole-pixel
// positions copies its picture exactly. The blend factors of a sprite apply to all four channels,
// alpha included, as a GPU with separate factors equal for colour and alpha would apply them;
// results are clamped to 0..1 and rounded to bytes after each quad. The usual cases (untinted
// pictures and colour fills under the premultiplied pair, over transparent or opaque pixels) are
// exact integer sums; the others are worked out in floats from the stored bytes.
//
// Large quads share their rows among worker threads that finish before the quad returns; the
// picture is the same for any number of threads.
//
// Draw order: each node draws after its children of negative local z and before the others; a
// hidden node hides its subtree; opacity and colour belong to the node alone. Nodes with a global
// z other than 0 are then moved, keeping their tree order among equals: negative before the
// rest, positive after it.
//
// Built-in types: labels, sprites, colour layers, progress timers (the sprite's picture clipped to
// the visible polygon), particle systems (one quad per live particle) and skeletons (one quad per
// slot showing a region attachment). Other node types plug in with registerNodeDrawer: a drawer is
// offered every node before the built-in types and draws it with the DrawContext's quads.
//
//     std::vector<uint8_t> rgba;
//     int w = 0, h = 0;
//     if (bw::renderRunningScene(rgba, w, h)) { ... }          // the window's picture, top row first
//
//     int id = bw::registerNodeDrawer([](bw::Node* n, bw::DrawContext& ctx) {
//         auto* p = dynamic_cast<MyParticles*>(n);
//         if (!p) return false;
//         for (auto& q : p->quads())
//             ctx.drawTexture(p->texture(), q.rect, q.size, false, false, p->blend(), q.color, q.alpha);
//         return true;
//     });
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/sprite.h"

struct _cairo;  // cairo_t, for drawers that paint text or shapes with cairo

namespace bw {

class Node;
class Texture2D;

/// Straight RGBA8888 pixels that drawing blends into, stored top row first; addressed y up.
class RenderTarget {
  public:
    /// A transparent target; sides below 1 count as 1.
    RenderTarget(int width, int height);
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    /// Sets every pixel to the straight colour `c` (channels 0..1); a transparent colour is all 0.
    void clear(const Color4F& c);
    /// The four straight bytes of pixel (x, y), y counted upward; no bounds check.
    uint8_t* pixelAt(int x, int y) { return &px_[(static_cast<size_t>(height_ - 1 - y) * width_ + x) * 4]; }
    const uint8_t* pixelAt(int x, int y) const {
        return &px_[(static_cast<size_t>(height_ - 1 - y) * width_ + x) * 4];
    }
    /// The pixels as straight RGBA8888, rows top first when `topFirst`, else bottom first.
    void readPixels(std::vector<uint8_t>& out, bool topFirst) const;
    /// Takes `rgba`'s memory as its pixels, now width x height (sides below 1 count as 1), and
    /// leaves `rgba` with the target's old memory. The pixels are what `rgba` held (zeros where it
    /// grew) until cleared: drawNodeTreeCleared clears them as it draws.
    void takePixels(std::vector<uint8_t>& rgba, int width, int height);
    /// Hands the pixels (straight RGBA8888, top row first) to `rgba` without copying them.
    void givePixels(std::vector<uint8_t>& rgba);

  private:
    int width_;
    int height_;
    std::vector<uint8_t> px_;
};

/// Straight-alpha RGBA8888 pixels, rows top first, as textures and pictures keep them.
struct PixelView {
    const uint8_t* rgba = nullptr;
    int width = 0;
    int height = 0;
};

/// One quad to draw: the rectangle (0, 0)-(size) of quad space, placed by `toPixels`.
struct QuadDraw {
    Affine toPixels;        ///< quad space to the target's pixel space
    Size size;              ///< extent of the quad in quad space
    PixelView pixels;       ///< the picture; null pixels draw solid white (a colour fill)
    Rect texRect;           ///< texels stretched over the quad, origin at the picture's top left
    bool flippedX = false;  ///< mirrors the picture left to right
    bool flippedY = false;  ///< mirrors the picture top to bottom
    BlendFunc blend;        ///< source and destination factors
    Color3B color;          ///< multiplies the premultiplied red, green and blue
    uint8_t opacity = 255;  ///< opacity / 255 multiplies all four premultiplied channels
    /// A straight colour (0..1) applied on top of `color` and `opacity`: red, green and blue
    /// multiply, alpha fades; for colours kept as floats (particles, skeleton slots).
    Color4F tint{1, 1, 1, 1};
    /// When set, only pixels whose centre lies inside this polygon (in quad space, even-odd rule)
    /// are drawn; fewer than three points draw nothing.
    const std::vector<Vec2>* clip = nullptr;
};

/// What a drawer gets: the target and the transform of the node being drawn.
///
/// A context made by drawNodeTree keeps the quads and cairo paintings it is given and draws them
/// together, in order, when the tree is done (or when the target is asked for), sharing the rows
/// among threads; a context made by hand draws each one at once unless setDeferred is called.
class DrawContext {
  public:
    explicit DrawContext(RenderTarget& target);
    /// Draws whatever is still pending.
    ~DrawContext();
    DrawContext(const DrawContext&) = delete;
    DrawContext& operator=(const DrawContext&) = delete;

    /// The target, with everything given so far drawn into it.
    RenderTarget& target();
    /// Node space of the node being drawn to pixel space (y up).
    const Affine& transform() const { return transform_; }
    void setTransform(const Affine& t) { transform_ = t; }

    /// Rasterises one quad: every pixel whose centre lies inside takes the nearest texel.
    void drawQuad(const QuadDraw& quad);
    /// The texture's uploaded pixels as RGBA8888. A texture stored in another format is converted
    /// once into a buffer the context keeps for its own life.
    PixelView pixelsOf(const Texture2D* texture);
    /// Draws `texRect` of the texture's uploaded pixels over (0, 0)-(size) of the current node space.
    void drawTexture(const Texture2D* texture, const Rect& texRect, const Size& size, bool flippedX,
                     bool flippedY, const BlendFunc& blend, const Color3B& color, uint8_t opacity);
    /// Fills (0, 0)-(size) of the current node space with `color` at `opacity`.
    void fillRect(const Size& size, const Color3B& color, uint8_t opacity,
                  const BlendFunc& blend = BlendFunc::ALPHA_PREMULTIPLIED);
    /// Lets `paint` draw with cairo over the box (0, 0)-(size) of the current node space, grown by
    /// `margin` on every side. Cairo's user space is the box with y down from its top edge, in node
    /// units; what it paints is then blended like a quad (pixels it leaves untouched stay as they are).
    void paintWithCairo(const Size& size, float margin, const std::function<void(_cairo*)>& paint,
                        const BlendFunc& blend, const Color3B& color, uint8_t opacity);
    /// paintWithCairo whose painting is kept between pictures under `key` and painted again only
    /// when the key, the size, the margin, the transform or the clipping by the target change.
    /// `key` must name everything `paint` depends on (text, font, colours...).
    void paintWithCairo(const std::string& key, const Size& size, float margin,
                        const std::function<void(_cairo*)>& paint, const BlendFunc& blend,
                        const Color3B& color, uint8_t opacity);

    /// While set, what is given is kept and drawn at flush(); the textures it reads must not
    /// change until then.
    void setDeferred(bool deferred);
    /// Draws everything pending, in the order it was given.
    void flush();
    /// Clears the target to transparent at the next flush, each band of rows just before it is
    /// drawn on (so the clear shares the threads and the rows are still cached when drawn).
    void clearBeforeDrawing() { clearFirst_ = true; }

  private:
    struct Pending;
    void paintCairo(const std::string* key, const Size& size, float margin,
                    const std::function<void(_cairo*)>& paint, const BlendFunc& blend, const Color3B& color,
                    uint8_t opacity);
    RenderTarget& target_;
    Affine transform_;
    std::unique_ptr<Pending> pending_;
    bool deferred_ = false;
    bool clearFirst_ = false;
};

/// Draws `root` and its subtree into `target`. `base` maps the root's parent space to pixel space
/// (y up); the root's own transform applies, its ancestors' do not.
void drawNodeTree(Node* root, RenderTarget& target, const Affine& base = Affine());
/// drawNodeTree into a target that is cleared to transparent first.
void drawNodeTreeCleared(Node* root, RenderTarget& target, const Affine& base = Affine());

/// Draws `root` into a new transparent width x height picture, straight RGBA8888, top row first.
/// `base` maps the root's parent space to pixels (y up). False with one log line for a null root
/// or a size outside 1..Image::kMaxSide.
bool renderNode(Node* root, int width, int height, std::vector<uint8_t>& rgbaOut,
                const Affine& base = Affine());

/// The running scene at the window (frame) size, the design size stretched over it, straight
/// RGBA8888 with the top row first. False with one log line without a running scene.
bool renderRunningScene(std::vector<uint8_t>& rgbaOut, int& width, int& height);

/// How many threads large quads share their rows among (the caller's included); 0 or less picks
/// the default (the processor's cores, at most 8). The picture does not depend on it.
void setRenderThreads(int threads);
int getRenderThreads();

/// Draws one node's own content (not its children); true when it did, false to pass the node on.
using NodeDrawer = std::function<bool(Node*, DrawContext&)>;
/// Adds a drawer, tried after those added earlier and before the built-in types; returns its id.
int registerNodeDrawer(NodeDrawer drawer);
/// Removes the drawer with `id`; unknown ids are ignored.
void unregisterNodeDrawer(int id);

}  // namespace bw
