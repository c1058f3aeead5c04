// Screen identifiers and the names of their engine scenes. Each screen is an engine scene built
// by a function registered (World::scenes().Register) under the name SceneNames gives it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace Kestrune {

enum class SceneID : int32_t {
    GameManager = 0,  // the boot scene, never opened through the scene manager
    Gameplay = 1,
    HomeUI = 2,
    WinUI = 3,
    UpgradeUI = 4,
    LoseUI = 5,
    GlobalUI = 6,
    END = 7,  // no particular scene: the top one for a close, the answer of a failed lookup
};

enum class SceneOpenType : int32_t {
    Single = 0,    // opening closes every other visible full scene
    Additive = 1,  // the new scene is stacked on the visible ones
};

struct SceneNames {
    static constexpr std::array<std::string_view, 7> ScenesNameArray{
        "GameManager", "Gameplay", "HomeUI", "WinUI", "UpgradeUI", "LoseUI", "GlobalUI"};
    static constexpr std::string_view INVALID_SCENE = "InvalidScene";

    // The table entry for Gameplay .. GlobalUI; "InvalidScene" for GameManager, END and anything
    // outside the table.
    static std::string_view GetSceneName(SceneID sceneId);
    // The first identifier whose name equals `name`, or END.
    static SceneID GetSceneID(std::string_view name);
};

struct ExtentionHelpers {
    static std::string_view GetName(SceneID sceneId) { return SceneNames::GetSceneName(sceneId); }
};

}  // namespace Kestrune
