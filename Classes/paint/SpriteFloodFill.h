#pragma once
// The painting canvas: one picture held as pixel maps in memory and shown through a
// MutableTexture, filled with the bucket (fillFromPoint) and painted with the brush from the
// canvas's own touch listener.
//
// Canvas space: map position (x, y) is the canvas layer's point (x, y), y up, the picture's
// bottom-left pixel at (0, 0). The maps are fixed arrays inside the object (the object is large:
// create it with create(), never on the stack), so loading a picture, filling and painting
// allocate no map memory. A picture larger than the maps (kMapColumns x kMapRows) is cropped to
// them when it is set up, and a brush wider than kBrushColumns keeps its first kBrushColumns
// columns.
//
// Every batch of pixel writes (a picture load, a clear, one fill, one touch move or end) ends
// with exactly one upload of the canvas texture.
//
//     SpriteFloodFill* canvas = SpriteFloodFill::create();
//     canvas->createTexture(bw::Sprite::create("page.png"), "MainPaint_BG.png", "page.png");
//     canvas->Change_Picture("MainPaint_BG.png", "page.png", {255, 0, 0, 255});
//     canvas->setBrushSize(1.0f);
//     layer->addChild(canvas, 5);
//     canvas->fillFromPoint(touch->getLocation(), {0, 128, 255, 255});   // bucket
//     canvas->setEnabledDrawing(true);                                   // brush, Selected_Section 2
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/geometry.h"
#include "engine/scene.h"
#include "paint/RangeStack.h"

namespace bw {
class Event;
class Image;
class Node;
class RenderTexture;
class Sprite;
class Touch;
}  // namespace bw

class MutableTexture;

class SpriteFloodFill : public bw::Layer {
  public:
    /// Columns and rows of the pixel maps: the largest picture a canvas holds.
    static constexpr int kMapColumns = 1250;
    static constexpr int kMapRows = 770;
    /// Columns of a sampled brush.
    static constexpr int kBrushColumns = 200;
    /// Entries of the rainbow table and the last entry the rainbow index reaches.
    static constexpr int kRainbowEntries = 1250;
    static constexpr int kRainbowLast = 1190;
    static_assert(kMapColumns <= INT16_MAX && kMapRows <= INT16_MAX,
                  "fill ranges keep 16-bit columns and rows");

    /// A new autoreleased canvas, or null when it cannot be allocated or initialised.
    static SpriteFloodFill* create();
    ~SpriteFloodFill() override;
    bool init() override;
    std::string getClassName() const override { return "SpriteFloodFill"; }

    // Set-up
    /// Sizes the canvas from the picture sprite (which is then placed at the origin, flipped and
    /// hidden), puts the background file's sprite under the canvas and makes the transparent
    /// canvas texture. The item file has no effect. Once per canvas, before Change_Picture.
    void createTexture(bw::Sprite* pictureSprite, const std::string& backgroundFile,
                       const std::string& itemFile);
    /// Loads the picture file, with the item file drawn over its centre, into the maps and the
    /// canvas in the mode of Runningview. The colour has no effect.
    void Change_Picture(const std::string& pictureFile, const std::string& itemFile,
                        const bw::Color4B& color);
    /// Scales the brush sprite and samples its shape again.
    void setBrushSize(float scale);
    /// Samples the brush shape at its current scale into the ink columns.
    void Get_BrushData();
    /// Fills the rainbow table (the initialiser does it).
    void setMultiColor();

    // Play
    /// The colour of brush strokes and the bucket (all four channels).
    void change_color(const bw::Color4B& color) { currentColor_ = color; }
    /// Brush strokes are painted only while set (and Selected_Section is 2).
    void setEnabledDrawing(bool enabled) { drawingEnabled_ = enabled; }
    /// Restores the canvas and the work map to the picture as last loaded; one upload.
    void clearTexture();
    /// Bucket fill of the area at `point`, a world location (a touch location), with `color`.
    void fillFromPoint(const bw::Vec2& point, const bw::Color4B& color);

    /// The cheer voice: plays one of nine voices when the latch is set, then blocks for 1.5 s.
    void sound_vocal();
    /// Sets the cheer latch again.
    void sound_mange() { cheerLatch_ = true; }
    /// Lets the stroke sound start again.
    void ChotliSFXManage() { drawSoundLatch_ = false; }

    // The canvas's touch listener (registered by init; it claims every touch and swallows none).
    /// Keeps the point; claims the touch.
    virtual bool onTouchBegan(bw::Touch* touch, bw::Event* event);
    /// Stamps the brush every 6 units along the move while the brush is on; one upload.
    virtual void onTouchMoved(bw::Touch* touch, bw::Event* event);
    /// Stops the stroke sound; stamps once at the point while the brush is on; one upload.
    virtual void onTouchEnded(bw::Touch* touch, bw::Event* event);

    // State, for the screens that hold the canvas and for tests
    int getPictureWidth() const { return pictureWidth_; }
    int getPictureHeight() const { return pictureHeight_; }
    /// The shown pixels (null before createTexture); row y is canvas row y.
    MutableTexture* getCanvasTexture() const { return canvasTexture_; }
    /// The work map at (x, y); (0, 0, 0, 0) outside the maps.
    bw::Color4B getWorkColor(int x, int y) const;
    /// The reset map at (x, y); (0, 0, 0, 0) outside the maps.
    bw::Color4B getResetColor(int x, int y) const;
    const bw::Color4B& getCurrentColor() const { return currentColor_; }
    bool isDrawingEnabled() const { return drawingEnabled_; }
    bool isCheerLatchSet() const { return cheerLatch_; }
    int getRainbowIndex() const { return rainbowIndex_; }
    /// Rainbow entry i; (0, 0, 0, 0) outside the table.
    bw::Color4B getRainbowColor(int i) const;
    /// Index of the last sampled brush column (columns - 1), -1 when none.
    int getLastBrushColumn() const { return lastBrushColumn_; }
    /// First ink row of a brush column from the brush's top row, -1 without ink or column.
    int getFirstInk(int column) const;
    /// Ink pixels of a brush column minus 1, -1 without ink or column.
    int getInkCount(int column) const;
    /// The background sprite's box in canvas space.
    const bw::Rect& getDrawArea() const { return drawArea_; }
    /// Times the fill's span stack had to grow beyond its block (allocations during fills).
    size_t getFillStackGrowths() const { return rangeStack_.growths; }
    /// Whether every block summary that names one colour is true of the work map's pixels, and
    /// no block whose pixels are behind its summary is mixed.
    bool blockSummariesHold() const;
    /// The summary of the work-map block holding (x, y): its colour's red, green and blue, or
    /// kMixedBlock; kMixedBlock outside the maps.
    uint32_t getBlockSummary(int x, int y) const;

  protected:
    SpriteFloodFill();

    // Fill steps
    /// Starts a fill at a point of canvas space inside the picture.
    void floodFillTexture(const bw::Vec2& point, const bw::Color4B& color);
    /// Empties the stack for a new fill.
    void prepareFill();
    /// Paints the span of seed-coloured pixels through (x, y) and pushes it.
    void linearFillFromX(int x, int y, const bw::Color4B& color);
    /// Same red, green and blue (alpha ignored).
    static bool checkPixel(const bw::Color4B& color, const bw::Color4B& seed) {
        return color.r == seed.r && color.g == seed.g && color.b == seed.b;
    }

  private:
    enum class StampTest { WorkMap, Canvas };
    /// Draws `node` into `target` with the running scene's vertical scale at 1 and reads it back
    /// upright; the caller releases the image. Null when there is no target.
    bw::Image* renderOffscreen(bw::RenderTexture* target, bw::Node* node);
    /// Stamps the sampled brush at stampOrigin_.
    void stamp(StampTest test, bool cheer);
    /// Canvas space of a world point; NaN when the canvas is shown at no size (a zero scale on
    /// the way up), where every point would otherwise land on the origin.
    bw::Vec2 toCanvas(const bw::Vec2& world) const;
    void stepRainbow(int steps);
    /// Paints the span of seed-coloured pixels through (x, y), which matches the seed, and pushes
    /// it with `parent` (the span it was found from); its right end.
    int fillSpan(int x, int y, const PixelRange& parent);
    /// Paints the logged spans on rows [y0, y1) on the canvas.
    void paintLogged(int y0, int y1);
    /// Recomputes the block summaries of work-map row y from its pixels, as loaded: the reset
    /// summaries take them too.
    void summarizeLoadedRow(int y);
    /// The summary of the fill's block b on work row `row` (`summary`: that row's, or kNoSummary for
    /// rows beyond the fill): whether the search may decide it whole without reading its pixels.
    /// A block to be read by its pixels has them settled first.
    enum class BlockLook { None, All, Pixels };
    BlockLook lookAt(const uint32_t* summary, int row, int b);
    /// The work-map pixel at (x, y) of the maps, behind its block's summary or not.
    uint32_t workPixel(int x, int y) const;
    /// Settles every block of the work map: its pixels hold what its summary says.
    void settleAllBlocks();

    // No map of visited pixels: a painted pixel takes the fill colour, which a fill never starts
    // on, so "not yet visited" is the same as "still has the seed's colour".
    bw::Color4B rainbowTable_[kRainbowEntries];
    int rainbowIndex_ = 1;
    unsigned drawSoundId_ = 0;
    bw::Color4B fillColor_;
    bw::Color4B seedColor_;
    RangeStack rangeStack_;
    bw::Rect drawArea_;
    bool drawSoundLatch_ = false;
    // Maps are stored row by row (index [y][x]) so that spans and stamps walk memory in order;
    // colours are four bytes r, g, b, a in memory order, as in the canvas texture.
    uint32_t workMap_[kMapRows][kMapColumns];
    uint32_t resetMap_[kMapRows][kMapColumns];

  public:
    /// Columns of a work-map block and blocks of a row in the block summaries.
    static constexpr int kSummaryBlock = 64;
    static constexpr int kSummaryBlocks = (kMapColumns + kSummaryBlock - 1) / kSummaryBlock;
    /// The summary of a block whose pixels are not all of one red, green and blue.
    static constexpr uint32_t kMixedBlock = 0xFFFFFFFFu;

  private:
    // A summary per block of kSummaryBlock columns of each work-map row: the red, green and blue
    // every pixel of the block has (alpha bits zero), or kMixedBlock. Every writer of the work
    // map keeps it true, so the fill passes over uniform blocks without reading their pixels.
    // resetSummary_ holds the summaries as the last load left them, of which a clear takes those
    // of the blocks wholly inside the picture.
    uint32_t blockSummary_[kMapRows][kSummaryBlocks];
    uint32_t resetSummary_[kMapRows][kSummaryBlocks];
    // Non-zero for a block a fill painted whole without writing its work pixels, which are then
    // behind its summary (every one is the fill colour, alpha 255). Writing whole blocks is most
    // of a large fill's work, and the next fill decides them by their summaries anyway; whatever
    // reads or writes some of their pixels (a fill looking inside, the brush, a load) settles
    // them first, and a clear overwrites them. Blocks behind are never mixed.
    uint8_t blockBehind_[kMapRows][kSummaryBlocks];
    bool cheerLatch_ = false;
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
    bool pictureTargetMade_ = false;
    MutableTexture* canvasTexture_ = nullptr;
    bw::Color4B currentColor_;
    bw::Sprite* backgroundSprite_ = nullptr;
    bw::Sprite* canvasSprite_ = nullptr;
    bw::Sprite* pictureSprite_ = nullptr;
    bw::Sprite* itemSprite_ = nullptr;
    bw::RenderTexture* pictureTarget_ = nullptr;
    bw::RenderTexture* brushTarget_ = nullptr;
    bw::Vec2 touchPoint_;
    bw::Vec2 previousPoint_;
    bw::Vec2 lastPoint_;
    bw::Sprite* brushSprite_ = nullptr;
    bw::Vec2 stampOrigin_;
    bool drawingEnabled_ = false;
    int lastBrushColumn_ = -1;
    int inkCount_[kBrushColumns];
    int firstInk_[kBrushColumns];
    // The lowest ink row of any brush column (counted from the brush's top row): the stamp's rows
    // run from 0 to it.
    int brushInkRows_ = 0;
    // The brush by rows: the runs of ink columns [first, last] of stamp row k are
    // inkRuns_[inkRowStart_[k]] .. inkRuns_[inkRowStart_[k + 1] - 1]. Made when the brush is sampled.
    std::vector<std::pair<int, int>> inkRuns_;
    std::vector<int> inkRowStart_;
    // Column and row limits of the running fill: the picture within the canvas layer's box.
    int fillColumns_ = 0;
    int fillRows_ = 0;
    // The running fill's colour and seed, packed, and the canvas pixels it writes.
    uint32_t fillPacked_ = 0;
    uint32_t seedRgb_ = 0;
    uint32_t* fillCanvas_ = nullptr;
    // The long spans of the running fill (kLogFrom pixels or more), whose canvas pixels are painted
    // after the search, in bands of rows when there are many; shorter spans and those beyond the
    // log's room are painted on the canvas as they are found.
    static constexpr int kLogFrom = 64;
    static constexpr int kSpanLog = 8192;
    PixelRange spanLog_[kSpanLog];
    int spanCount_ = 0;
    size_t loggedPixels_ = 0;
    // The box of the spans the running fill painted, reported to the canvas texture once at the
    // end: [fillX0_, fillX1_] x [fillY0_, fillY1_], empty when fillX0_ > fillX1_.
    int fillX0_ = 0, fillX1_ = -1, fillY0_ = 0, fillY1_ = -1;
    // The previous stamp of the running move, in canvas columns by stamp row: a stamp with the
    // same paint that follows it writes nothing new over the pixels it covered (they hold the
    // paint already, or are outlines neither stamp paints), so those are skipped. Valid only
    // between two stamps of one move event (stampMemoOn_), nothing else writing in between.
    bool stampMemoOn_ = false;
    bool stampMemoValid_ = false;
    uint32_t stampMemoPaint_ = 0;
    bool stampMemoMulti_ = false;
    int stampMemoY0_ = 0;
    std::vector<std::pair<int, int>> stampMemoRuns_, stampNextRuns_;
    std::vector<int> stampMemoRowStart_, stampNextRowStart_;
    std::vector<int> stampMemoRowY_, stampNextRowY_;
};
