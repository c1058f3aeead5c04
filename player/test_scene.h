// The player's test scene, shown until the game's own scenes exist: lit primitive shapes on a
// ground, a painted sprite, world text, a particle burst, a trail and a line of UI text.
#pragma once

namespace Kestrune::Engine {
class World;
}

namespace Kestrune::Player {

inline constexpr const char* kTestSceneName = "PlayerTestScene";

// Paints the scene's images into the world's atlas and registers the scene under kTestSceneName.
void RegisterTestScene(Engine::World& world);

}  // namespace Kestrune::Player
