/*
 * Builds a canvas at sorting order 5 that carries an UpgradeUI component and no controls.
 */
#include "screens/upgrade_ui.h"

#include "engine/ui/ui_builder.h"
#include "engine/world.h"
#include "framework/scene_id.h"

namespace Kestrune {

void BuildUpgradeUI(Engine::World& world) {
    Engine::UiBuilder ui =
        Engine::UiBuilder::Canvas(world, std::string(SceneNames::GetSceneName(SceneID::UpgradeUI)), 5);
    ui.parent().AddComponent<UpgradeUI>();
}

}  // namespace Kestrune
