// The painter and the atlas it paints into: shapes cover the area they should (antialiased
// edges included), stay inside their region, and the atlas names and refuses images clearly.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "engine/render/painter.h"
#include "engine/render/texture_atlas.h"
#include "platform/log.h"

namespace Kestrune::Engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Sum of alpha over the image, in pixels.
float Ink(const Image& image) {
    // Dividing by 255 makes a fully covered opaque pixel count as 1 and a half covered one as
    // about 0.5, so for white shapes the sum is the area in pixels, soft edges included.
    float sum = 0.0f;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            sum += image.At(x, y).w / 255.0f;
    }
    return sum;
}

TEST(Painter, ShapesCoverTheirArea) {
    struct Case {
        const char* name;
        std::function<void(Painter&)> draw;
        float area;       // pixels
        float tolerance;  // pixels
    };
    const glm::vec4 white(1.0f);
    const std::array<glm::vec2, 3> triangle = {glm::vec2(10, 10), glm::vec2(90, 10), glm::vec2(10, 70)};
    const std::array<glm::vec2, 4> square = {glm::vec2(20, 20), glm::vec2(60, 20), glm::vec2(60, 60),
                                             glm::vec2(20, 60)};
    // Expected areas are plain geometry. The ring is 5 wide inward from radius 30, so pi * (30 *
    // 30 - 25 * 25). The rounded rect loses four corners: their 10 x 10 squares hold 400, the
    // quarter circles fill 314, so 2400 - 86 = 2314 remain. Two points enclose nothing, and the
    // zero tolerance demands that no pixel is touched.
    const std::vector<Case> cases = {
        {"rect on pixel edges", [&](Painter& p) { p.FillRect(10, 10, 30, 20, white); }, 600.0f, 0.01f},
        {"rect off the grid", [&](Painter& p) { p.FillRect(10.5f, 10.25f, 30, 20, white); }, 600.0f, 0.6f},
        {"circle", [&](Painter& p) { p.FillCircle(50, 50, 30, white); }, kPi * 900.0f, 6.0f},
        {"ring", [&](Painter& p) { p.StrokeCircle(50, 50, 30, 5, white); }, kPi * (900.0f - 625.0f), 6.0f},
        {"rounded rect", [&](Painter& p) { p.FillRoundedRect(10, 10, 60, 40, 10, white); },
         60.0f * 40.0f - (4.0f - kPi) * 100.0f, 6.0f},
        {"triangle", [&](Painter& p) { p.FillPolygon(triangle, white); }, 0.5f * 80.0f * 60.0f, 6.0f},
        {"square polygon", [&](Painter& p) { p.FillPolygon(square, white); }, 1600.0f, 2.0f},
        {"too few points", [&](Painter& p) { p.FillPolygon(std::span(triangle).first(2), white); }, 0.0f,
         0.0f},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh image, as ink left by an earlier shape would add to the sum.
        Image image(100, 100);
        Painter painter(image);
        c.draw(painter);
        EXPECT_NEAR(Ink(image), c.area, c.tolerance) << c.name;
    }
}

TEST(Painter, EdgesAreSoftAndCentresSolid) {
    Image image(64, 64);
    Painter painter(image);
    painter.FillCircle(32, 32, 20, {1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(image.At(32, 32), Rgba8(255, 0, 0, 255));
    EXPECT_EQ(image.At(2, 2).w, 0);
    int partial = 0;
    // Row 32 has its centre at y = 32.5, half a pixel off the circle's middle. The half width
    // there is sqrt(400 - 0.25) = 19.994, so the edges fall at 12.006 and 51.994 and pixels 12 and
    // 51 are just short of full.
    for (int x = 0; x < 64; ++x)
        partial += image.At(x, 32).w > 0 && image.At(x, 32).w < 255 ? 1 : 0;
    EXPECT_EQ(partial, 2) << "one antialiased pixel at each edge of the row";
}

TEST(Painter, BlendsOverAndStaysInsideItsArea) {
    Image image(40, 20, {0, 0, 255, 255});
    Painter left(image, AtlasRect{0, 0, 20, 20});
    // The rectangle overshoots the area on every side, so only the painter's own clipping keeps
    // columns 20 to 39 blue.
    left.FillRect(-100, -100, 1000, 1000, {1.0f, 0.0f, 0.0f, 0.5f});
    EXPECT_EQ(image.At(5, 5), Rgba8(128, 0, 127, 255)) << "half red (128/255) over blue";
    EXPECT_EQ(image.At(25, 5), Rgba8(0, 0, 255, 255)) << "outside the area: untouched";
    // Clear must replace pixels: blending a colour with alpha 0 would leave the old alpha of 255.
    // Column 19 is the last inside the area and 20 the first outside it.
    left.Clear({0, 0, 0, 0});
    EXPECT_EQ(image.At(19, 19).w, 0);
    EXPECT_EQ(image.At(20, 19), Rgba8(0, 0, 255, 255));
}

TEST(Painter, DrawsTextWithTheFont) {
    TextureAtlas atlas(512);
    Font font;
    ASSERT_TRUE(font.Load(KESTRUNE_CONTENT_DIR "/fonts/DejaVuSans.ttf", atlas));
    Image image(200, 50);
    Painter painter(image);
    const float width = painter.DrawText(font, "Kestrune", 100, 36, 28, {1, 1, 1, 1}, TextAlign::Center);
    EXPECT_GT(width, 80.0f);
    EXPECT_LT(width, 160.0f);
    // The ink is centred on x = 100 and lies between the top of the capitals and the baseline.
    float sumX = 0.0f, ink = 0.0f;
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 200; ++x) {
            const float a = image.At(x, y).w / 255.0f;
            // Weighting x by alpha gives the centre of the ink once divided by the total, so soft
            // edge pixels count in proportion.
            sumX += a * x;
            ink += a;
            if (a > 0.0f) {
                EXPECT_GE(y, 8) << "above the capitals";
                EXPECT_LE(y, 37) << "below the baseline (no descenders in Kestrune)";
            }
        }
    }
    // Stops the test before the division below if next to nothing was drawn.
    ASSERT_GT(ink, 100.0f);
    EXPECT_NEAR(sumX / ink, 100.0f, 8.0f);
}

TEST(TextureAtlas, NamedImagesAndClearRefusals) {
    // The capture has to exist before the refused calls, whose errors are counted by text further
    // down.
    Platform::LogCapture log;
    TextureAtlas atlas(128);
    const AtlasRegion dot = atlas.Add("Dot", 16, 16, [](Painter& p) { p.FillCircle(8, 8, 8, {0, 1, 0, 1}); });
    ASSERT_TRUE(dot.valid());
    EXPECT_EQ(atlas.Find("Dot").rect, dot.rect);
    EXPECT_FLOAT_EQ(dot.uv.x, dot.rect.x / 128.0f);
    EXPECT_FLOAT_EQ(dot.uv.w, (dot.rect.y + 16) / 128.0f);
    // The callback painted at (8, 8), and the pixel is found at that offset from the region's
    // corner: paint coordinates are relative to the region, wherever the atlas placed it.
    EXPECT_EQ(atlas.image().At(dot.rect.x + 8, dot.rect.y + 8), Rgba8(0, 255, 0, 255));
    const AtlasRect w = atlas.white().rect;
    EXPECT_EQ(atlas.image().At(w.x, w.y), Rgba8(255, 255, 255, 255));

    EXPECT_FALSE(atlas.Add("Dot", 4, 4, nullptr).valid());
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "already painted"), 1);
    // 200 is wider than the whole 128 pixel atlas, so this fails however empty the atlas is.
    EXPECT_FALSE(atlas.Add("Huge", 200, 200, nullptr).valid());
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "no room for 'Huge'"), 1);
    EXPECT_FALSE(atlas.Find("Missing").valid());
}

}  // namespace
}  // namespace Kestrune::Engine
