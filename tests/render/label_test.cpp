/*
 * Checks how labels measure, wrap and draw text, using real font files rather than fixed metrics.
 * Sizes are therefore compared with each other or with loose bounds, not with exact numbers. The
 * first two tests change a label through its setters and read size and line count straight back,
 * so layout has to be up to date without a frame being drawn. The last one renders a label and
 * inspects its pixels.
 */
#include "engine/label.h"

#include <gtest/gtest.h>

#include "engine/renderer.h"
#include "harness.h"
#include "render_support.h"

using namespace bw;

namespace {

TEST(LabelTest, SizeComesFromTheRealFontAndAMissingFontFallsBack) {
    bwtest::Harness h;
    Label* a = Label::createWithSystemFont("Good Work", "Arial Rounded MT BOLD", 30);
    Label* b = Label::createWithSystemFont("Good Work", "Arial Rounded MT BOLD", 30);
    EXPECT_EQ(a->getClassName(), "Label");
    EXPECT_EQ(a->getFontFamily(), "DejaVu Sans") << "the named font is not installed here";
    EXPECT_EQ(a->getAnchorPoint(), Vec2(0.5f, 0.5f));
    Size s = a->getContentSize();
    EXPECT_GT(s.width, 60);
    EXPECT_GT(s.height, 30);
    EXPECT_EQ(s, b->getContentSize()) << "measuring is deterministic";
    // The measured width is a whole number of units.
    EXPECT_EQ(s.width, std::ceil(s.width));

    Label* dejavu = Label::createWithSystemFont("Good Work", "dejavu sans", 30);
    EXPECT_EQ(dejavu->getFontFamily(), "dejavu sans") << "an installed family matches whatever its case";
    EXPECT_EQ(dejavu->getContentSize(), s);

    a->setString("Good Work, Good Work");
    EXPECT_GT(a->getContentSize().width, s.width);
    a->setString("Good\nWork");
    EXPECT_EQ(a->getLineCount(), 2u);
    EXPECT_LT(a->getContentSize().width, s.width);
    // Two lines should be about twice as high as one; 1.9 leaves room for rounding and line
    // spacing.
    EXPECT_GT(a->getContentSize().height, 1.9f * s.height);
    a->setString("");
    EXPECT_EQ(a->getContentSize(), Size(0, 0));
}

TEST(LabelTest, DimensionsFixTheSizeAndWrapTheText) {
    bwtest::Harness h;
    Label* l = Label::createWithSystemFont("one two three four five six", "Arial Rounded MT BOLD", 20,
                                           Size(80, 200), TextHAlignment::CENTER, TextVAlignment::CENTER);
    EXPECT_EQ(l->getContentSize(), Size(80, 200));
    EXPECT_GE(l->getLineCount(), 3u);
    // A height of 0 leaves the height free while the width stays fixed.
    l->setDimensions(1000, 0);
    EXPECT_EQ(l->getLineCount(), 1u);
    EXPECT_EQ(l->getContentSize().width, 1000);
    l->setDimensions(5, 0);
    // The text has 22 letters besides its spaces, so at width 5 nearly each letter must get its
    // own line.
    EXPECT_GE(l->getLineCount(), 20u) << "a word wider than the box breaks between characters";
}

TEST(LabelTest, TextIsDrawnInItsColourInsideItsBox) {
    bwtest::Harness h;
    Label* l = Label::createWithSystemFont("HH", "Arial Rounded MT BOLD", 20, Size(40, 24));
    l->setTextColor(Color4B(0, 255, 0, 255));
    l->setAnchorPoint(Vec2(0, 0));
    l->setPosition(10, 8);  // box covers x 10..50, y 8..32 of a 60 x 40 canvas
    auto out = rendertest::render(l, 60, 40);
    size_t inked = 0;
    for (int row = 0; row < 40; ++row)
        for (int x = 0; x < 60; ++x) {
            Color4B c = rendertest::at(out, 60, x, row);
            // Partly covered edge pixels also have to be in the box and free of red and blue; only
            // fully opaque ones count as ink.
            if (c.a == 0) continue;
            EXPECT_TRUE(x >= 10 && x < 50 && row >= 40 - 32 && row < 40 - 8) << x << "," << row;
            EXPECT_EQ(c.r, 0);
            EXPECT_EQ(c.b, 0);
            if (c.a == 255) ++inked;
        }
    EXPECT_GT(inked, 20u);
}

}  // namespace
