#include "screens/screens.h"

#include <string>

#include "engine/world.h"
#include "framework/scene_id.h"
#include "screens/global_ui.h"
#include "screens/home_ui.h"
#include "screens/result_ui.h"

namespace Kestrune {

void RegisterScreens(Engine::World& world) {
    auto name = [](SceneID id) { return std::string(SceneNames::GetSceneName(id)); };
    world.scenes().Register(name(SceneID::HomeUI), [&world](Engine::Scene&) { BuildHomeUI(world); });
    world.scenes().Register(name(SceneID::GlobalUI), [&world](Engine::Scene&) { BuildGlobalUI(world); });
    world.scenes().Register(name(SceneID::WinUI),
                            [&world](Engine::Scene&) { BuildResultUI(world, SceneID::WinUI); });
    world.scenes().Register(name(SceneID::LoseUI),
                            [&world](Engine::Scene&) { BuildResultUI(world, SceneID::LoseUI); });
}

}  // namespace Kestrune
