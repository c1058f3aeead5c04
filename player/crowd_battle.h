// A battle scene for measuring and checking crowd drawing: N units a side of the shipped unit
// kinds (the game's own templates, models and all), in two blocks whose fronts meet, under the
// battle camera (10 up, pitched 36 degrees, as the strategy view), with the sun and the ground.
// Combat runs for a while first, so the units stand as in a fight: turned to their enemies,
// running, striking, some fallen. BM_RenderBattle and the crowd screenshot test draw it.
#pragma once

#include <memory>

namespace Kestrune::Engine {
class World;
}

namespace Kestrune::Player {

class CrowdBattle {
public:
    // perSide: units of each side; fightFrames: 0.02 s combat frames run before it is drawn.
    CrowdBattle(int perSide, int fightFrames);
    ~CrowdBattle();
    CrowdBattle(const CrowdBattle&) = delete;
    CrowdBattle& operator=(const CrowdBattle&) = delete;

    Engine::World& world();
    // One more 0.02 s frame of the fight.
    void Step();
    // Units alive on both sides.
    int alive() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace Kestrune::Player
