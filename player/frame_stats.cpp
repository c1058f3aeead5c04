// The frame meter's figures and its corner of the screen.
#include "player/frame_stats.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "engine/render/ui_draw_list.h"

namespace Kestrune::Player {

namespace {

constexpr double kSmoothing = 0.1;  // weight of the newest frame in the average (about 10 frames)

// Moves the average a tenth of the way to the new sample: from 10 ms, a 20 ms frame gives 11 ms.
// The first sample is taken whole, as the average would otherwise climb slowly from 0.
double Smooth(double average, double sample, bool first) {
    return first ? sample : average + (sample - average) * kSmoothing;
}

}  // namespace

void FrameStats::Note(const Sample& sample) {
    // frames_ is not reset by Mark, so a new mark restarts the worst frame but leaves the averages
    // running.
    const bool first = frames_++ == 0;
    last_ = sample;
    average_.frame = Smooth(average_.frame, sample.frame, first);
    average_.simulation = Smooth(average_.simulation, sample.simulation, first);
    average_.collect = Smooth(average_.collect, sample.collect, first);
    average_.draw = Smooth(average_.draw, sample.draw, first);
    // The two counts are whole numbers of the newest frame, copied without smoothing.
    average_.drawCalls = sample.drawCalls;
    average_.instances = sample.instances;
    worst_ = std::max(worst_, sample.frame);
}

void FrameStats::AddOverlay(Engine::UiDrawList& ui, int height) const {
    const Sample& a = average_;
    const std::string lines[] = {
        fmt::format("frame {:.1f} ms (worst {:.1f})", a.frame * 1e3, worst_ * 1e3),
        fmt::format("sim {:.1f}  collect {:.1f}  draw {:.1f} ms", a.simulation * 1e3, a.collect * 1e3,
                    a.draw * 1e3),
        fmt::format("{} draw calls, {} instances", a.drawCalls, a.instances),
    };
    constexpr float kLine = 18.0f, kPixels = 15.0f, kLeft = 8.0f;  // pixels
    // y grows upwards from the bottom edge. On a screen 720 pixels tall top is 714, the lines
    // centre on 705, 687 and 669, and the box behind them spans 654 to 716.
    const float top = static_cast<float>(height) - 6.0f;
    ui.AddRect({{2.0f, top - kLine * 3.0f - 6.0f}, {300.0f, kLine * 3.0f + 8.0f}}, {0.0f, 0.0f, 0.0f, 0.55f});
    for (size_t i = 0; i < std::size(lines); ++i) {
        ui.AddText({kLeft, top - kLine * (static_cast<float>(i) + 0.5f)}, lines[i], kPixels,
                   {1.0f, 1.0f, 0.85f, 1.0f}, Engine::TextAlign::Left);
    }
}

}  // namespace Kestrune::Player
