#pragma once
// A label: text in an installed system font, measured and drawn with cairo and fontconfig.
//
// The font is looked up by family name; when no installed font has that family, the label uses
// kFallbackFont ("DejaVu Sans") instead, so a missing font changes the look, never the behaviour.
// Text is laid out without hinting, so its size depends only on the font files, not on the screen.
//
// Without dimensions the content size is the text's own box: the widest line by the number of
// lines times the font's line height, rounded up to whole units; lines break only at '\n'. With a
// width the text wraps at spaces (a word wider than the box breaks between characters), and with
// a height too the content size is exactly the dimensions; the alignments place the text inside.
//
//     auto* title = bw::Label::createWithSystemFont("Good Work", "Arial Rounded MT BOLD", 90,
//                                                   bw::Size(400, 300), bw::TextHAlignment::CENTER);
//     title->setTextColor({255, 255, 255, 255});
//     layer->addChild(title, 1);
#include <string>
#include <vector>

#include "engine/node.h"

struct _cairo;

namespace bw {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
  public:
    /// The family drawn when the requested one is not installed.
    static const char* const kFallbackFont;

    /// A label of `text` in the system font `fontName` at `fontSize` units. Dimensions of 0 x 0
    /// size the label to its text; a width wraps the text.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size(0, 0),
                                       TextHAlignment hAlign = TextHAlignment::LEFT,
                                       TextVAlignment vAlign = TextVAlignment::TOP);
    std::string getClassName() const override { return "Label"; }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setSystemFontName(const std::string& name);
    const std::string& getSystemFontName() const { return fontName_; }
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return fontSize_; }
    /// The colour the glyphs are painted in (straight alpha); the node colour and opacity apply on top.
    void setTextColor(const Color4B& c) { textColor_ = c; }
    const Color4B& getTextColor() const { return textColor_; }
    /// The box the text is laid out in; 0 x 0 for none, width only for wrapping with a free height.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, vAlign_); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(hAlign_, v); }
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }

    /// The family the text is measured and drawn with: the requested one or kFallbackFont.
    const std::string& getFontFamily() const { return family_; }
    /// Number of lines after wrapping.
    size_t getLineCount() const { return lines_.size(); }

    /// Paints the text into `cr`, whose user space is the content box in units, y down from its top
    /// (the renderer sets that up). Clips to the box when dimensions are set.
    void paintText(_cairo* cr) const;

    /// `name` when an installed font has exactly that family (ignoring case), else kFallbackFont.
    static std::string resolveFontFamily(const std::string& name);
    /// Selects `family` at `size` on `cr` with the options every label uses: grey antialiasing, no
    /// hinting, unhinted metrics.
    static void selectFont(_cairo* cr, const std::string& family, float size);

  protected:
    Label();

  private:
    struct Line {
        std::string text;
        float x = 0;
        float baseline = 0;
    };
    void relayout();

    std::string text_;
    std::string fontName_;
    std::string family_;
    float fontSize_ = 12;
    Color4B textColor_{255, 255, 255, 255};
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
    std::vector<Line> lines_;
};

}  // namespace bw
