// A level that cannot start (its content has errors, or the level table names a level that is not
// there) must not leave the player running with nothing to play: the headless player ends with
// exit status kLevelFailedExitCode, and the windowed one shows the errors over the level until it
// is closed. The errors themselves come from the gameplay scene's build (LevelSession::startErrors).
#pragma once

#include <string>
#include <vector>

#include "engine/ref.h"

namespace Kestrune::Engine {
class GameObject;
class World;
}  // namespace Kestrune::Engine

namespace Kestrune::Player {

inline constexpr int kLevelFailedExitCode = 1;
inline constexpr int kLevelErrorSortingOrder = 1000;  // above every screen and popup
inline constexpr const char* kLevelErrorCanvasName = "LevelError";

// Shows the errors on a canvas of its own: a dark band across the middle of the screen with the
// title "The level cannot start" and the first lines of `errors` (the log has them all). Builds
// the canvas when `shown` does not hold one (the first call, or after a scene load freed it) and
// otherwise only updates its text; returns it.
Engine::GameObject* ShowLevelError(Engine::World& world, const std::vector<std::string>& errors,
                                   Engine::Ref<Engine::GameObject>& shown);

// The text ShowLevelError puts under the title: up to `maxLines` lines, then "... and N more".
std::string LevelErrorText(const std::vector<std::string>& errors, size_t maxLines = 6);

}  // namespace Kestrune::Player
