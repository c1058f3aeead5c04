#include "screens/screens.h"

#include <string>

#include "engine/world.h"
#include "framework/scene_id.h"
#include "screens/global_ui.h"
#include "screens/home_ui.h"
#include "screens/lose_ui.h"
#include "screens/settings_panel.h"
#include "screens/upgrade_ui.h"
#include "screens/win_ui.h"

namespace Kestrune {

void RegisterScreens(Engine::World& world) {
    auto name = [](SceneID id) { return std::string(SceneNames::GetSceneName(id)); };
    world.scenes().Register(name(SceneID::HomeUI), [&world](Engine::Scene&) { BuildHomeUI(world); });
    // The HUD's scene also holds the settings gear (it shows before the run only).
    world.scenes().Register(name(SceneID::GlobalUI), [&world](Engine::Scene& scene) {
        BuildGlobalUI(world);
        AddSettingsGearToScreen(scene);
    });
    world.scenes().Register(name(SceneID::WinUI), [&world](Engine::Scene&) { BuildWinUI(world); });
    world.scenes().Register(name(SceneID::LoseUI), [&world](Engine::Scene&) { BuildLoseUI(world); });
    world.scenes().Register(name(SceneID::UpgradeUI), [&world](Engine::Scene&) { BuildUpgradeUI(world); });
}

}  // namespace Kestrune
