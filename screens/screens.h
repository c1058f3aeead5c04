// The screens over the game, registered as engine scenes under their scene identifiers so that
// the scene manager can open them.
#pragma once

namespace Kestrune {

namespace Engine {
class World;
}  // namespace Engine

// Registers HomeUI, GlobalUI, WinUI, LoseUI and UpgradeUI.
void RegisterScreens(Engine::World& world);

}  // namespace Kestrune
