// The first versions of the home screen, the HUD and the two result screens, under their real
// scene identifiers: the home screen shows the level number and "Drag to start" over a touch field
// whose first drag starts the run; the HUD shows the coin and gem balances; the win and lose
// screens show the result and continue to the next or the same level by reloading the gameplay
// scene (the level counter has already moved on a win). They pay nothing yet.
#pragma once

#include "engine/ref.h"
#include "engine/ui/pointer_target.h"
#include "framework/scene_base.h"

namespace Kestrune {

namespace Engine {
class Text;
class World;
}  // namespace Engine

// The home screen's touch field: the start of a drag on it is the run's start.
class TouchField : public Engine::PointerTarget {
public:
    bool handlesDrag() const override { return true; }
    void OnBeginDrag(const Engine::PointerEvent&) override;
};

class HomeUI : public Scene {
public:
    Engine::Ref<Engine::Text> levelLabel;
    Engine::Ref<Engine::GameObject> startHint;
    Engine::Ref<Engine::GameObject> touchField;    // switched off once the run has started
    Engine::Ref<Engine::GameObject> tutorialHand;  // level 1's pointer from the hand to the army
    void Start() override;   // the level number; hands the tutorial pointer to the UiController
    void Update() override;  // the hint and the touch field go once the run has started
};

class GlobalUI : public Scene {
public:
    Engine::Ref<Engine::Text> coinText;
    Engine::Ref<Engine::Text> gemText;
    void Update() override;  // balances: the profile's plus what the level has earned so far

private:
    int shownCoins_ = -1, shownGems_ = -1;  // the texts are remade only when a balance changes
};

// The object name of the win and lose screens' one button (tests and the bot press it by name).
inline constexpr const char* kResultButtonName = "ContinueButton";

// Win and lose screens: a title and one button that continues.
class ResultUI : public Scene {
public:
    SceneID screen = SceneID::WinUI;
    // Closes the result, the home screen and the HUD and reloads the gameplay scene.
    void Continue();
};

// Registers HomeUI, GlobalUI, WinUI and LoseUI as engine scenes for the scene manager.
void RegisterBasicScreens(Engine::World& world);

}  // namespace Kestrune
