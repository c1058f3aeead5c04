// Scene name lookups.
#include "framework/scene_id.h"

namespace Kestrune {

std::string_view SceneNames::GetSceneName(SceneID sceneId) {
    const auto i = static_cast<int32_t>(sceneId);
    // Starting at 1 turns GameManager away although the table holds its name.
    if (i < 1 || i >= static_cast<int32_t>(ScenesNameArray.size())) return INVALID_SCENE;
    return ScenesNameArray[static_cast<size_t>(i)];
}

SceneID SceneNames::GetSceneID(std::string_view name) {
    // Starts at 0, so "GameManager" is found here, while "InvalidScene" matches nothing and gives
    // END.
    for (size_t i = 0; i < ScenesNameArray.size(); ++i) {
        if (ScenesNameArray[i] == name) return static_cast<SceneID>(i);
    }
    return SceneID::END;
}

}  // namespace Kestrune
