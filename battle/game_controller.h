// GameController: the battle phase of the level and the two side lists. Each frame it reads the
// developer keys, then runs the phase: the runner's movement while Running, the lose and win
// checks in Strategy and Combat; a win counts for the daily missions. One per gameplay scene, reachable as
// GameController::Instance().
#pragma once

#include <vector>

#include "engine/component.h"
#include "model/game_types.h"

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

    // Stores the new phase when it differs from the current one. Only Running has an entry step:
    // the player's chosen start cards are dealt into the runner's hand (so entering it twice deals
    // once).
    void ChangeState(GameState state);
    // ChangeState(Running), for binding to a control.
    void Play() { ChangeState(GameState::Running); }
    // Sets Combat without an entry step, for binding to a control.
    void ChangeToCombat() { currentState = GameState::Combat; }
    // Stops every tween and timed call and reloads the gameplay scene, for binding to a control.
    void Reset();

    // The lose check, then the win check (both set End, so each runs once per level; when both
    // sides are empty in the same frame the level is lost).
    void CheckEnd();
    // Castle falls, king flies off, after 1 s of game time the level counter rises, after a further
    // 1 s of real time the win screen opens.
    void StartWinSequence();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void EnterRunning();
    void DeveloperKeys();
    void ReloadLevel();

    static inline GameController* instance_ = nullptr;
};

}  // namespace Kestrune
