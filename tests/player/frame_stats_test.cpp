// The frame meter: the worst frame since a mark (the bot's per-level figure) and its corner of
// the screen.
#include <gtest/gtest.h>

#include "engine/render/ui_draw_list.h"
#include "engine/world.h"
#include "player/frame_stats.h"

namespace Kestrune::Player {
namespace {

// Times go in as seconds, and in each sample the three parts add up to the first figure, as in
// 0.004 + 0.003 + 0.003 = 0.010.
TEST(FrameStats, TheWorstFrameIsKeptUntilTheNextMarkAndTheCornerShowsTheFigures) {
    Engine::World world;
    FrameStats& stats = world.Get<FrameStats>();
    EXPECT_EQ(stats.worstSinceMark(), 0.0);
    stats.Note({0.010, 0.004, 0.003, 0.003, 12, 3400});
    stats.Note({0.050, 0.040, 0.005, 0.005, 14, 3500});  // the spike
    stats.Note({0.012, 0.005, 0.004, 0.003, 12, 3400});
    EXPECT_DOUBLE_EQ(stats.worstSinceMark(), 0.050);
    EXPECT_EQ(stats.last().instances, 3400u);
    // Only bounds are checked, the shortest and the longest frame noted, so the test holds for
    // more than one way of averaging.
    EXPECT_GT(stats.average().frame, 0.010) << "the spike weighs in the average";
    EXPECT_LT(stats.average().frame, 0.050);
    stats.Mark();  // the next level
    stats.Note({0.020, 0.010, 0.005, 0.005, 12, 3400});
    EXPECT_DOUBLE_EQ(stats.worstSinceMark(), 0.020) << "the last level's spike is not this one's";

    Engine::UiDrawList ui;
    stats.AddOverlay(ui, 960);
    std::string text;
    for (const Engine::UiDrawList::Command& c : ui.commands()) {
        // Y grows upwards here, so with a height of 960 the text must lie above 880. Without any
        // text the loop checks nothing, but the searches below then fail.
        if (c.kind == Engine::UiDrawList::Kind::Text) {
            text += c.text + "\n";
            EXPECT_GT(c.anchor.y, 960.0f - 80.0f) << "in the top corner";
            EXPECT_LT(c.anchor.x, 20.0f);
        }
    }
    // 0.020 s since the mark reads as 20.0 ms; a worst frame kept across the mark would read 50.0.
    EXPECT_NE(text.find("worst 20.0"), std::string::npos) << text;
    EXPECT_NE(text.find("12 draw calls, 3400 instances"), std::string::npos) << text;
    EXPECT_NE(text.find("sim "), std::string::npos) << text;
}

}  // namespace
}  // namespace Kestrune::Player
