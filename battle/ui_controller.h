// UiController: the level's start control. The player's first drag on the touch field starts the
// run; later drags do not start it again. One per gameplay scene, reachable as Instance().
#pragma once

#include "engine/component.h"
#include "engine/ref.h"

namespace Kestrune {

namespace Engine {
class GameObject;
class Text;
}  // namespace Engine

class UiController : public Engine::Component {
public:
    static UiController* Instance() { return instance_; }

    bool isPlay = false;                     // the run has been started
    Engine::Ref<Engine::GameObject> circle;  // the magic circle that follows a dragged card
    Engine::Ref<Engine::Text> levelText;     // "Level N" when no level is loaded
    Engine::Ref<Engine::GameObject> hand;    // the tutorial pointer of level 1

    // The touch field's drag start: starts the run unless it has started.
    void OnDragStart();
    // Gameplay.Play, then GameController.ChangeState(Running).
    void StartGame();
    // Reloads the gameplay scene.
    void Reload();

    void Awake() override;
    void OnDestroy() override;

private:
    static inline UiController* instance_ = nullptr;
};

}  // namespace Kestrune
