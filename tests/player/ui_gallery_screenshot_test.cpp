// The skin's gallery end to end: `kestrune --scene ui` draws a screen that is not blank and shows
// its panels as separate regions: two light panels (buttons, icons) and three dark ones (the coin
// and gem plates and the controls), counted as connected areas of the panel body colours.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "player/png_file.h"
#include "support/run_command.h"

namespace Kestrune::Player {
namespace {

bool Near(Engine::Rgba8 a, Engine::Rgba8 b, int tolerance) {
    for (int i = 0; i < 3; ++i) {
        if (std::abs(int(a[i]) - int(b[i])) > tolerance) return false;
    }
    return true;
}

// Connected areas (4-neighbour) of pixels near `colour` that cover at least `minimum` pixels.
std::string lastBoxes;  // the regions' boxes of the last count, for the failure message

int Regions(const Engine::Image& image, Engine::Rgba8 colour, int tolerance, int minimum) {
    lastBoxes.clear();
    const int w = image.width(), h = image.height();
    std::vector<uint8_t> seen(static_cast<size_t>(w) * h, 0);
    std::vector<int> stack;
    int regions = 0;
    for (int start = 0; start < w * h; ++start) {
        if (seen[static_cast<size_t>(start)] || !Near(image.At(start % w, start / w), colour, tolerance))
            continue;
        int size = 0;
        int x0 = w, y0 = h, x1 = 0, y1 = 0;
        stack = {start};
        seen[static_cast<size_t>(start)] = 1;
        while (!stack.empty()) {
            const int p = stack.back();
            stack.pop_back();
            ++size;
            const int x = p % w, y = p / w;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
                const int q = n[1] * w + n[0];
                if (seen[static_cast<size_t>(q)] || !Near(image.At(n[0], n[1]), colour, tolerance)) continue;
                seen[static_cast<size_t>(q)] = 1;
                stack.push_back(q);
            }
        }
        if (size >= minimum) {
            ++regions;
            lastBoxes += " [" + std::to_string(x0) + "," + std::to_string(y0) + " " + std::to_string(x1) +
                         "," + std::to_string(y1) + "]";
        }
    }
    return regions;
}

TEST(UiGalleryScreenshot, DrawsTheSkinsPanelsAsSeparateRegions) {
    const auto path =
        std::filesystem::temp_directory_path() / ("kestrune_ui_gallery_" + std::to_string(getpid()) + ".png");
    std::filesystem::remove(path);
    const Testing::CommandRun run = Testing::RunCommand(
        "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 '" +
        std::string(KESTRUNE_PLAYER_EXE) + "' --scene ui --frames 30 --fps 1000 --screenshot '" +
        path.string() + "' --at 0.3");
    ASSERT_EQ(run.code, 0) << run.output;
    const auto image = ReadPng(path.string());
    ASSERT_TRUE(image.has_value()) << run.output;
    std::filesystem::remove(path);
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;

    // Not blank: many colours.
    std::vector<uint32_t> colours;
    for (int y = 0; y < image->height(); y += 7) {
        for (int x = 0; x < image->width(); x += 7) {
            const Engine::Rgba8 c = image->At(x, y);
            colours.push_back((c.x >> 4) << 8 | (c.y >> 4) << 4 | (c.z >> 4));
        }
    }
    std::sort(colours.begin(), colours.end());
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    EXPECT_GT(colours.size(), 60u);
    // The panel bodies are gradients from a lighter top to the palette colour: a tolerance that
    // takes the whole body and none of the backdrop.
    const int pixels = image->width() * image->height();
    EXPECT_EQ(Regions(*image, {255, 245, 228, 255}, 14, pixels / 200), 2)
        << "light panels: buttons, icons;" << lastBoxes;
    EXPECT_EQ(Regions(*image, {40, 54, 98, 255}, 22, pixels / 600), 3)
        << "dark panels: coins, gems, controls;" << lastBoxes;
}

}  // namespace
}  // namespace Kestrune::Player
