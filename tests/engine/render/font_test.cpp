// Text through the shipped font: UTF-8 decoding, measurement and layout as a reader would see them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/texture_atlas.h"
#include "platform/log.h"

namespace Kestrune::Engine {
namespace {

class FontTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test's body from running, so no test measures with a font
    // that did not load.
    void SetUp() override { ASSERT_TRUE(font.Load(KESTRUNE_CONTENT_DIR "/fonts/DejaVuSans.ttf", atlas)); }
    // Declared before the font so that it is destroyed after it: Layout is not handed the atlas
    // yet paints new glyphs into it, so the font keeps hold of the one given to Load.
    TextureAtlas atlas{1024};
    Font font;
};

TEST(DecodeUtf8, CodePointsAndReplacementOfBadBytes) {
    struct Case {
        const char* name;
        std::string text;
        std::u32string expected;
    };
    // Each byte that cannot be part of a valid sequence becomes its own U+FFFD and decoding goes
    // on at the next byte, so the three bytes of the surrogate give three replacements and the z
    // after the lone continuation survives. A \x escape takes in every hex digit that follows it,
    // so the letter after \x80 must not be one of a to f.
    const std::vector<Case> cases = {
        {"ascii", "Ab1", U"Ab1"},
        {"two bytes", "\xC3\xA9", U"\u00E9"},
        {"three bytes", "\xE2\x99\xA5", U"\u2665"},
        {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"lone continuation", "a\x80z", U"a\uFFFDz"},
        {"truncated", "\xE2\x99", U"\uFFFD\uFFFD"},
        {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeUtf8(c.text), c.expected) << c.name;
}

TEST_F(FontTest, MeasuresWidthAndLines) {
    // Empty text is zero in both directions, not one line high.
    EXPECT_EQ(font.Measure("", 32.0f), glm::vec2(0.0f));
    const glm::vec2 w = font.Measure("W", 32.0f);
    EXPECT_GT(w.x, 20.0f);
    EXPECT_LT(w.x, 40.0f);
    EXPECT_NEAR(w.y, font.LineHeight(32.0f), 1e-4f);
    EXPECT_NEAR(font.Measure("W", 64.0f).x, 2.0f * w.x, 1e-3f) << "size scales linearly";
    // Four times one advance is 4 * w.x; the 2 pixels of slack are for kerning between the three
    // pairs.
    EXPECT_NEAR(font.Measure("WWWW", 32.0f).x, 4.0f * w.x, 2.0f) << "only kerning may differ";
    const glm::vec2 two = font.Measure("WW\nW", 32.0f);
    EXPECT_NEAR(two.y, 2.0f * font.LineHeight(32.0f), 1e-3f);
    EXPECT_NEAR(two.x, font.Measure("WW", 32.0f).x, 1e-3f) << "the widest line";
    EXPECT_LT(font.Measure("iii", 32.0f).x, font.Measure("mmm", 32.0f).x) << "proportional, not monospaced";
    const float e = font.Measure("e", 32.0f).x;
    EXPECT_NEAR(font.Measure("\xC3\xA9", 32.0f).x, e, 0.5f) << "é is one glyph as wide as e";
}

TEST_F(FontTest, LayoutAlignsAndSkipsBlanks) {
    struct Case {
        TextAlign align;
        float expectedLeft;  // the block's left edge, as a fraction of its width
    };
    // The expected edges below are fractions of this width: centred text runs from -0.5 to 0.5 of
    // it, right-aligned text from -1 to 0.
    const float width = font.Measure("Hello world", 20.0f).x;
    for (const Case& c :
         {Case{TextAlign::Left, 0.0f}, Case{TextAlign::Center, -0.5f}, Case{TextAlign::Right, -1.0f}}) {
        std::vector<GlyphQuad> quads;
        font.Layout("Hello world", 20.0f, c.align, quads);
        ASSERT_EQ(quads.size(), 10u) << "the space has no quad";
        // Glyph ink starts near the pen (a small side bearing) and ends near the last advance.
        EXPECT_NEAR(quads.front().min.x, c.expectedLeft * width, 3.0f);
        EXPECT_NEAR(quads.back().max.x, (c.expectedLeft + 1.0f) * width, 3.0f);
        // Strict comparisons, so a quad without area on screen or in the atlas fails, as does one
        // that is flipped on either axis.
        for (const GlyphQuad& q : quads) {
            EXPECT_LT(q.min.x, q.max.x);
            EXPECT_LT(q.min.y, q.max.y);
            EXPECT_GT(q.uv.z, q.uv.x);
            EXPECT_GT(q.uv.w, q.uv.y);
            // The block is centred vertically on y = 0.
            EXPECT_LT(std::abs(q.min.y), font.LineHeight(20.0f));
            EXPECT_LT(std::abs(q.max.y), font.LineHeight(20.0f));
        }
    }
    std::vector<GlyphQuad> lines;
    font.Layout("A\nA", 20.0f, TextAlign::Left, lines);
    ASSERT_EQ(lines.size(), 2u);
    // Y grows upwards, so the first line has the larger y. Both lines hold the same letter, so
    // their quads differ by the line height alone.
    EXPECT_NEAR(lines[0].min.y - lines[1].min.y, font.LineHeight(20.0f), 1e-3f)
        << "second line below the first";
}

TEST_F(FontTest, GlyphsArePaintedIntoTheAtlas) {
    std::vector<GlyphQuad> quads;
    // Read after SetUp has loaded the font, so that a later change can only come from the Layout
    // call below.
    const uint32_t before = atlas.version();
    font.Layout("\xE2\x99\xA5", 48.0f, TextAlign::Left, quads);  // not in the preloaded ASCII set
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_GT(atlas.version(), before) << "a new glyph changes the atlas";
    // The uv holds the min corner in x, y and the max corner in z, w as fractions of the atlas.
    // The 1024 has to match the fixture's atlas size, or the loop below reads other pixels.
    const AtlasRect r{static_cast<int>(quads[0].uv.x * 1024), static_cast<int>(quads[0].uv.y * 1024),
                      static_cast<int>((quads[0].uv.z - quads[0].uv.x) * 1024),
                      static_cast<int>((quads[0].uv.w - quads[0].uv.y) * 1024)};
    // Counts the pixels whose alpha is above 128; blank or misplaced pixels would leave the count
    // under a quarter of the rectangle.
    int ink = 0;
    for (int y = r.y; y < r.y + r.h; ++y) {
        for (int x = r.x; x < r.x + r.w; ++x)
            ink += atlas.image().At(x, y).w > 128 ? 1 : 0;
    }
    EXPECT_GT(ink, r.w * r.h / 4) << "a heart is mostly ink";
}

TEST(Font, MissingFileIsOneErrorLine) {
    // Created before Load so that it is already capturing when the error is logged.
    Platform::LogCapture log;
    TextureAtlas atlas(256);
    Font font;
    EXPECT_FALSE(font.Load("/nonexistent/NoSuchFont.ttf", atlas));
    EXPECT_FALSE(font.loaded());
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "NoSuchFont.ttf"), 1);
    EXPECT_EQ(font.Measure("abc", 10.0f).x, 0.0f) << "measuring without a font answers, with nothing";
}

}  // namespace
}  // namespace Kestrune::Engine
