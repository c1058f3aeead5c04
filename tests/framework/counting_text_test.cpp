// Counters count to their new value over their duration and end on it exactly, with separators;
// the font draws digits at one width, so a counting number keeps its width.
#include "framework/counting_text.h"

#include <gtest/gtest.h>

#include "engine/render/font.h"
#include "engine/render/texture_atlas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_fixture.h"

namespace Kestrune {
namespace {

TEST(CountingText, CountsUpOverItsDurationAndEndsOnTheValue) {
    Testing::UiFixture f;
    Engine::UiElement label = f.canvas.Label("Coins", "", 48);
    auto* counter = label.object().AddComponent<CountingText>();
    counter->Set(900);
    counter->CountTo(12500);
    std::vector<int64_t> seen;
    for (int i = 0; i < 45; ++i) {
        f.Frame();
        seen.push_back(counter->shown());
    }
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GT(seen[5], 900);
    EXPECT_LT(seen[5], 12500) << "still counting a tenth of a second in";
    EXPECT_EQ(seen.back(), 12500);
    EXPECT_EQ(label.Get<Engine::Text>()->text, "12,500");
    EXPECT_EQ(CountingText::Format(-1234567), "-1,234,567");
    EXPECT_EQ(CountingText::Format(999), "999");
}

TEST(FontDigits, EveryDigitHasOneWidth) {
    Engine::TextureAtlas atlas(1024);
    Engine::Font font;
    ASSERT_TRUE(font.Load(std::string(KESTRUNE_CONTENT_DIR) + "/fonts/DejaVuSans.ttf", atlas));
    const float width = font.Measure("0000", 40).x;
    for (const char* number : {"1111", "7171", "1,111", "9876"}) {
        const std::string digits = [&] {
            std::string d;
            for (const char* c = number; *c; ++c)
                if (*c != ',') d += *c;
            return d;
        }();
        EXPECT_FLOAT_EQ(font.Measure(digits, 40).x, width) << number;
    }
}

}  // namespace
}  // namespace Kestrune
