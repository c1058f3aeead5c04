/*
 * Ties each screen's scene name to the function that builds it. Registering builds nothing: the
 * lambda handed over is what calls the builder. The names come from the scene table, not from
 * literals.
 */
#include "screens/screens.h"

#include <string>

#include "engine/world.h"
#include "framework/scene_id.h"
#include "screens/global_ui.h"
#include "screens/home_ui.h"
#include "screens/lose_ui.h"
#include "screens/upgrade_ui.h"
#include "screens/win_ui.h"

namespace Kestrune {

void RegisterScreens(Engine::World& world) {
    auto name = [](SceneID id) { return std::string(SceneNames::GetSceneName(id)); };
    // The lambdas hold `world` by reference, so it has to outlive these registrations.
    world.scenes().Register(name(SceneID::HomeUI), [&world](Engine::Scene&) { BuildHomeUI(world); });
    world.scenes().Register(name(SceneID::GlobalUI), [&world](Engine::Scene&) { BuildGlobalUI(world); });
    world.scenes().Register(name(SceneID::WinUI), [&world](Engine::Scene&) { BuildWinUI(world); });
    world.scenes().Register(name(SceneID::LoseUI), [&world](Engine::Scene&) { BuildLoseUI(world); });
    world.scenes().Register(name(SceneID::UpgradeUI), [&world](Engine::Scene&) { BuildUpgradeUI(world); });
}

}  // namespace Kestrune
