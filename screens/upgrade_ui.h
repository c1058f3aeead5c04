// UpgradeUI: a screen with no behaviour of its own. Its scene identifier is in the scene table, so
// it is registered (an empty canvas), but nothing opens it: the upgrades live on the home screen.
#pragma once

#include "framework/scene_base.h"

namespace Kestrune {

namespace Engine {
class World;
}  // namespace Engine

class UpgradeUI : public Scene {};

// Builds the (empty) screen in the scene being loaded.
void BuildUpgradeUI(Engine::World& world);

}  // namespace Kestrune
