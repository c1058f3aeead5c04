// The player's frame meter: what each frame cost (the whole frame without the wait for the next
// one, the simulation, collecting and drawing the picture) and what it drew (draw calls and
// instances), the worst frame since a mark (the bot marks each level's start and reports the
// worst frame of the level), and with --stats the figures in the screen's top-left corner.
// One per world: World::Get<FrameStats>().
#pragma once

#include <cstddef>

#include "engine/subsystem.h"

namespace Kestrune::Engine {
class UiDrawList;
class World;
}  // namespace Kestrune::Engine

namespace Kestrune::Player {

class FrameStats : public Engine::Subsystem {
public:
    explicit FrameStats(Engine::World&) {}

    // --stats: the figures are shown, and the bot's report gets each level's worst frame.
    bool reported = false;

    struct Sample {
        double frame = 0.0;       // seconds: the whole frame's work (headless: the world's step)
        double simulation = 0.0;  // seconds: World::Frame without the picture
        double collect = 0.0;     // seconds: collecting the picture from the world
        double draw = 0.0;        // seconds: issuing and presenting it
        size_t drawCalls = 0, instances = 0;
    };

    void Note(const Sample& sample);
    const Sample& last() const { return last_; }
    // The figures averaged over the last frames (steady numbers to read on screen).
    const Sample& average() const { return average_; }
    // Seconds of the worst frame since the last Mark (0 before any frame).
    double worstSinceMark() const { return worst_; }
    void Mark() { worst_ = 0.0; }
    // Four lines of figures at the top-left corner of a screen `height` pixels tall.
    void AddOverlay(Engine::UiDrawList& ui, int height) const;

private:
    Sample last_, average_;
    double worst_ = 0.0;
    long frames_ = 0;
};

}  // namespace Kestrune::Player
