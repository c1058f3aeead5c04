// UiController: the level's start control. The player's first drag on the touch field starts the
// run; later drags do not start it again. One per gameplay scene, reachable as Instance().
//
// HomeScreen: what the level's code asks of the home screen over it (the three-cards offer and the
// strategy panel at the end of the track, level 5's chicken tutorial, closing the upgrade panel
// once the run has started). The battle layer may not include the screens, so the home screen
// implements it and links itself to the level's UiController when it starts; with none linked
// (tests of the battle alone, the tools) the level does without.
#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "framework/scene_base.h"

namespace Kestrune {

namespace Engine {
class GameObject;
class Text;
}  // namespace Engine

class HomeScreen {
public:
    // Hides the upgrade panel and the start-card slots (0.1 s of real time after the run starts).
    virtual void CloseUpdate() = 0;
    // Hides the three-cards offer (combat begins with an empty hand).
    virtual void Close() = 0;
    // The runner has reached the end of the track: the three-cards offer and the strategy panel
    // show, the HUD's collection button goes.
    virtual void ShowStrategyOffers() = 0;
    // Level 5's chicken tutorial panel; its confirm button appears later (ShowChickenConfirm).
    virtual void ShowChickenTutorial(bool show) = 0;
    virtual bool chickenTutorialShown() const = 0;
    virtual void ShowChickenConfirm() = 0;

protected:
    ~HomeScreen() = default;
};

// Switches the touch field's image on or off: off, a drag on it no longer starts the run.
void SetTouchFieldImage(Engine::GameObject* touchField, bool on);

class UiController : public Engine::Component {
public:
    static UiController* Instance() { return instance_; }

    bool isPlay = false;                     // the run has been started
    Engine::Ref<Engine::GameObject> circle;  // the magic circle that follows a dragged card
    Engine::Ref<Engine::Text> levelText;     // "Level N" when no level is loaded
    Engine::Ref<Engine::GameObject> hand;    // the tutorial pointer of level 1
    Engine::Ref<Scene> homeScreen;           // the home screen over this level (a HomeScreen)

    // The linked home screen, or null.
    HomeScreen* home() const;

    // The touch field's drag start: starts the run unless it has started.
    void OnDragStart();
    // Gameplay.Play; the home screen's CloseUpdate after 0.1 s of real time;
    // GameController.ChangeState(Running) at once.
    void StartGame();
    // Reloads the gameplay scene.
    void Reload();

    void Awake() override;
    void OnDestroy() override;

private:
    static inline UiController* instance_ = nullptr;
};

}  // namespace Kestrune
