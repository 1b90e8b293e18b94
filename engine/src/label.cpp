/*
 * Lays out text into positioned lines and paints them with cairo. A change to text, font, size,
 * box or alignment reruns the layout: paragraphs are split and wrapped, measured on a shared
 * context, and stored with an x and a baseline. Painting only walks those stored lines, so it
 * relies on both steps choosing the font in the same way. The requested font name is first
 * resolved to an installed family or to one fixed fallback, and that answer is remembered.
 */
#include "engine/label.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace bw {

const char* const Label::kFallbackFont = "DejaVu Sans";

namespace {

// The context labels are measured with, kept for the life of the process: labels are measured on
// every change and a context per measurement would cost more than the measurement. At exit it
// also hands back the font caches cairo and fontconfig keep, so leak checkers see a clean exit.
class FontSystem {
  public:
    static FontSystem& instance() {
        static FontSystem fonts;
        return fonts;
    }
    cairo_t* measuringContext() const { return cr_; }

  private:
    // surface_ is declared before cr_ and so is made first, as cairo_create needs. One pixel is
    // enough, since the context only measures.
    FontSystem() : surface_(cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1)), cr_(cairo_create(surface_)) {}
    ~FontSystem() {
        // Context and surface go before the resets: cairo's static data may only be reset when no
        // cairo object is in use, and its font caches hold fontconfig data, so FcFini comes last.
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
        cairo_debug_reset_static_data();
        FcFini();
    }
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

cairo_t* measuringContext() {
    return FontSystem::instance().measuringContext();
}

// Uses the font currently selected on cr, so selectFont must come first. The advance, unlike the
// ink width, includes spaces at the ends.
float advanceOf(cairo_t* cr, const std::string& text) {
    if (text.empty()) return 0;
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    return static_cast<float>(e.x_advance);
}

// Length of the UTF-8 sequence that starts with `lead` (1 for stray continuation bytes, so a
// broken string still advances).
size_t utf8Length(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Keeps empty pieces, so two line breaks in a row leave a blank line between them. An empty string
// gives one empty piece.
std::vector<std::string> splitOn(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t at = s.find(sep, start);
        out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return out;
}

// Greedy wrapping of one paragraph to `width`: words stay whole unless a word alone is wider than
// the box, which then breaks between characters (at least one character per line).
void wrapParagraph(cairo_t* cr, const std::string& paragraph, float width, std::vector<std::string>& out) {
    std::string line;
    for (const std::string& word : splitOn(paragraph, ' ')) {
        // Runs of spaces yield empty words, so in wrapped text they shrink to one space.
        if (word.empty()) continue;
        std::string candidate = line.empty() ? word : line + " " + word;
        // For a width of 100 with words of 40, 50 and 30 and a space of 10, the first two make
        // exactly 100 and share a line; the third starts a new one.
        if (advanceOf(cr, candidate) <= width) {
            line = std::move(candidate);
            continue;
        }
        if (!line.empty()) {
            out.push_back(line);
            line.clear();
        }
        if (advanceOf(cr, word) <= width) {
            line = word;
            continue;
        }
        std::string chunk;
        for (size_t i = 0; i < word.size();) {
            size_t n = std::min(utf8Length(static_cast<unsigned char>(word[i])), word.size() - i);
            std::string ch = word.substr(i, n);
            if (!chunk.empty() && advanceOf(cr, chunk + ch) > width) {
                out.push_back(chunk);
                chunk.clear();
            }
            chunk += ch;
            i += n;
        }
        line = chunk;
    }
    // Pushed even when empty, which gives a blank paragraph its line.
    out.push_back(line);
}

}  // namespace

Label::Label() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    auto* l = new Label();
    l->text_ = text;
    l->fontName_ = fontName;
    l->family_ = resolveFontFamily(fontName);
    l->fontSize_ = fontSize;
    l->dimensions_ = dimensions;
    l->hAlign_ = hAlign;
    l->vAlign_ = vAlign;
    l->relayout();
    l->autorelease();
    return l;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setSystemFontName(const std::string& name) {
    fontName_ = name;
    family_ = resolveFontFamily(name);
    relayout();
}

void Label::setSystemFontSize(float size) {
    fontSize_ = size;
    relayout();
}

void Label::setDimensions(float width, float height) {
    dimensions_ = Size(width, height);
    relayout();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    hAlign_ = h;
    vAlign_ = v;
    relayout();
}

void Label::relayout() {
    lines_.clear();
    cairo_t* cr = measuringContext();
    float size = std::max(fontSize_, 0.0f);
    // The context is shared, so the font left on it may belong to another label.
    selectFont(cr, family_, size);

    std::vector<std::string> texts;
    if (!text_.empty()) {
        for (const std::string& paragraph : splitOn(text_, '\n')) {
            if (dimensions_.width > 0)
                wrapParagraph(cr, paragraph, dimensions_.width, texts);
            else
                texts.push_back(paragraph);
        }
    }

    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    float lineHeight = size > 0 ? static_cast<float>(fe.height) : 0;
    float ascent = size > 0 ? static_cast<float>(fe.ascent) : 0;

    std::vector<float> widths;
    float widest = 0;
    for (const std::string& t : texts) {
        widths.push_back(advanceOf(cr, t));
        widest = std::max(widest, widths.back());
    }
    float textHeight = lineHeight * static_cast<float>(texts.size());
    // An unset side takes the text's size rounded up, so 61.3 becomes 62; a set one is kept even
    // when the text is larger.
    float boxW = dimensions_.width > 0 ? dimensions_.width : std::ceil(widest);
    float boxH = dimensions_.height > 0 ? dimensions_.height : std::ceil(textHeight);

    float top = 0;
    if (vAlign_ == TextVAlignment::CENTER) top = (boxH - textHeight) / 2;
    if (vAlign_ == TextVAlignment::BOTTOM) top = boxH - textHeight;
    for (size_t i = 0; i < texts.size(); ++i) {
        Line line;
        line.text = texts[i];
        if (hAlign_ == TextHAlignment::CENTER) line.x = (boxW - widths[i]) / 2;
        if (hAlign_ == TextHAlignment::RIGHT) line.x = boxW - widths[i];
        // Cairo places text by its baseline, with y growing downwards. For a box 100 high, two
        // lines of 20, ascent 15 and centred text, top is 30 and the baselines are 45 and 65.
        line.baseline = top + lineHeight * static_cast<float>(i) + ascent;
        lines_.push_back(std::move(line));
    }
    setContentSize(Size(boxW, boxH));
}

void Label::paintText(_cairo* cr) const {
    if (lines_.empty() || fontSize_ <= 0) return;
    const Size& box = getContentSize();
    // With a set side the text can be larger than the box, so it is cut at the edges. The clip,
    // font and colour stay on cr afterwards, so a caller that goes on drawing has to save and
    // restore it.
    if (dimensions_.width > 0 || dimensions_.height > 0) {
        cairo_rectangle(cr, 0, 0, box.width, box.height);
        cairo_clip(cr);
    }
    selectFont(cr, family_, fontSize_);
    cairo_set_source_rgba(cr, textColor_.r / 255.0, textColor_.g / 255.0, textColor_.b / 255.0,
                          textColor_.a / 255.0);
    for (const Line& line : lines_) {
        if (line.text.empty()) continue;
        cairo_move_to(cr, line.x, line.baseline);
        cairo_show_text(cr, line.text.c_str());
    }
}

std::string Label::resolveFontFamily(const std::string& name) {
    // Answers, misses included, are kept for the life of the process, so a font installed after
    // its name was first asked for goes unnoticed.
    static std::map<std::string, std::string> resolved;
    auto it = resolved.find(name);
    if (it != resolved.end()) return it->second;

    // Fontconfig always answers with some font; only a family that really matches counts, so a
    // missing font falls back to one fixed family instead of whatever the machine prefers.
    FontSystem::instance();
    bool found = false;
    if (!name.empty()) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        if (match) {
            FcChar8* family = nullptr;
            // A font can carry several family names, for example in different languages; one equal
            // to the request, ignoring case, is enough. The strings belong to match, so it is
            // destroyed only after the loop.
            for (int i = 0; !found && FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i)
                found = FcStrCmpIgnoreCase(family, reinterpret_cast<const FcChar8*>(name.c_str())) == 0;
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    std::string family = found ? name : std::string(kFallbackFont);
    resolved[name] = family;
    return family;
}

void Label::selectFont(_cairo* cr, const std::string& family, float size) {
    FontSystem::instance();  // made before the first font, so it is torn down after the last use
    cairo_select_font_face(cr, family.c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    // Without hinting, glyph shapes and advances are not fitted to whole pixels, so widths
    // measured here still hold when the text is painted at another scale.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

}  // namespace bw
