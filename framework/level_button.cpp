// The level list's row: its label, its greyed-out state and its click.
#include "framework/level_button.h"

#include <fmt/format.h>

#include "engine/game_object.h"
#include "framework/level_manager.h"
#include "framework/level_selector.h"
#include "framework/profile.h"
#include "framework/scene_manager.h"
#include "platform/log.h"

namespace Kestrune {

// Ties recycled list rows to entries of the level table. Awake wires the click once, OnVisible
// gives the row its item, and OnClick reads the index stored there, so one handler serves
// whichever item the row shows at the time. Indexes count from 0, profile levels from 1.
void LevelButton::FindParts() {
    if (text.IsNull()) text = gameObject().GetComponentInChildren<Engine::Text>(true);
    if (button.IsNull()) button = gameObject().GetComponentInChildren<Engine::Button>(true);
}

void LevelButton::Awake() {
    OptimizedScrollItem::Awake();
    FindParts();
    Engine::Button* clickable = button.Get();
    if (clickable == nullptr) {
        Platform::Log::Error(
            "[LevelButton] '{}' has no Button at or below it: the level list's item template needs one",
            gameObject().name());
        return;
    }
    // A repeated Awake would otherwise add a second listener, and one click would call OnClick
    // twice.
    if (clickListener_ != 0) clickable->onClick.RemoveListener(clickListener_);
    Engine::Ref<LevelButton> self = this;
    clickListener_ = clickable->onClick.AddListener([self] {
        if (LevelButton* me = self.Get()) me->OnClick();
    });
}

void LevelButton::OnVisible(int index) {
    FindParts();
    _index = index;
    // Index 4 is level 5, so that row is greyed out while the profile's level is 5.
    if (Engine::Button* clickable = button.Get()) clickable->interactable = Profile::Level() != index + 1;
    std::string name;
    try {
        const std::vector<std::string>& levels = LevelManager::Levels();
        if (index >= 0 && static_cast<size_t>(index) < levels.size())
            name = levels[static_cast<size_t>(index)];
    } catch (const LevelTableError& e) {
        // A bad table costs the row only its name: index 4 is then labelled "5 - ".
        Platform::Log::Error("[LevelButton] {}", e.what());
    }
    if (Engine::Text* label = text.Get()) label->SetText(fmt::format("{} - {}", index + 1, name));
}

void LevelButton::OnClick() {
    // The new number is stored before the reload is asked for, so it is already in the profile
    // when the scene comes up again.
    Profile::SetLevel(_index + 1);
    SceneManager::ReloadScene(SceneID::Gameplay);
    if (LevelSelector* list = gameObject().GetComponentInParent<LevelSelector>())
        list->gameObject().SetActive(false);
}

}  // namespace Kestrune
