// A small world with one portrait canvas for interface tests, and pointer helpers that feed a
// press, move or release and run one frame.
#pragma once

#include "engine/headless_runner.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_system.h"
#include "engine/world.h"
#include "platform/log.h"

namespace Kestrune::Testing {

struct UiFixture {
    Engine::World world;
    Engine::UiSystem& ui = world.Get<Engine::UiSystem>();
    Engine::UiBuilder canvas = Engine::UiBuilder::Canvas(world, "Canvas");

    // Real time of every frame, seconds.
    static constexpr double kFrame = 1.0 / 60.0;

    UiFixture() {
        ui.SetScreenSize({1080.0f, 1920.0f});  // one screen pixel per canvas unit
        // Fixed-width glyphs: 0.5 font sizes per character.
        ui.SetTextMeasure(
            [](std::string_view s, float size) { return 0.5f * size * static_cast<float>(s.size()); });
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i)
            world.Frame(kFrame);
    }
    void Press(glm::vec2 p) {
        world.input().FeedPointerDown(p);
        Frame();
    }
    void MoveTo(glm::vec2 p) {
        world.input().FeedPointerMove(p);
        Frame();
    }
    void Release(glm::vec2 p) {
        world.input().FeedPointerUp(p);
        Frame();
    }
    void Click(glm::vec2 p) {
        Press(p);
        Release(p);
    }
};

}  // namespace Kestrune::Testing
