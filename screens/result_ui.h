// The win and lose screens: a title and one button that continues to the next or the same level
// by reloading the gameplay scene (the level counter has already moved on a win).
#pragma once

#include "framework/scene_base.h"
#include "framework/scene_id.h"

namespace Kestrune {

namespace Engine {
class World;
}  // namespace Engine

// The object name of the win and lose screens' one button (tests and the bot press it by name).
inline constexpr const char* kResultButtonName = "ContinueButton";

// Win and lose screens: a title and one button that continues.
class ResultUI : public Scene {
public:
    SceneID screen = SceneID::WinUI;
    // Closes the result, the home screen and the HUD and reloads the gameplay scene.
    void Continue();
};

// Builds the result screen `id` (WinUI or LoseUI) in the scene being loaded.
void BuildResultUI(Engine::World& world, SceneID id);

}  // namespace Kestrune
