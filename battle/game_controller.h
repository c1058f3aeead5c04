// GameController: the battle phase of the level and the two side lists. Each frame it reads the
// developer keys, then runs the phase: the runner's movement while Running, the lose and win
// checks in Strategy and Combat. One per gameplay scene, reachable as GameController::Instance().
#pragma once

#include <vector>

#include "battle/game_types.h"
#include "engine/component.h"

namespace Kestrune {

class PlayerBase;

class GameController : public Engine::Component {
public:
    static constexpr bool kDisallowMultiple = true;

    // The controller of the loaded gameplay scene, or null.
    static GameController* Instance() { return instance_; }

    GameState currentState = GameState::Wait;
    // Every living unit of each side. A unit adds itself when it is initialised and removes
    // itself when it dies or is destroyed.
    std::vector<PlayerBase*> listPlayer;
    std::vector<PlayerBase*> listEnemy;

    // Stores the new phase and runs its entry step, when it differs from the current one.
    void ChangeState(GameState state);
    // ChangeState(Running), for binding to a control.
    void Play() { ChangeState(GameState::Running); }
    // Sets Combat without an entry step, for binding to a control.
    void ChangeToCombat() { currentState = GameState::Combat; }

    void Awake() override;
    void OnDestroy() override;

private:
    static inline GameController* instance_ = nullptr;
};

}  // namespace Kestrune
