// The selector's button: label, click action and the disabled state of the running variant.
#include "framework/experiment_button.h"

#include "engine/game_object.h"
#include "framework/experiment_manager.h"
#include "framework/experiment_selector.h"
#include "platform/log.h"

namespace Kestrune {

void ExperimentButton::FindParts() {
    // Only empty references are looked up, so parts assigned beforehand win. Init and SetActive
    // both call this, so they work in either order.
    if (text.IsNull()) text = gameObject().GetComponentInChildren<Engine::Text>(true);
    if (button.IsNull()) button = gameObject().GetComponentInChildren<Engine::Button>(true);
}

void ExperimentButton::Init(ExperimentType experiment, ExperimentSelector* selector) {
    FindParts();
    Experiment = experiment;
    if (Engine::Text* label = text.Get()) label->SetText(ExperimentName(experiment));
    Engine::Button* clickable = button.Get();
    if (clickable == nullptr) {
        Platform::Log::Error(
            "[ExperimentButton] '{}' has no Button at or below it: the button template of "
            "the experiment selector needs one",
            gameObject().name());
        return;
    }
    if (clickListener_ != 0) clickable->onClick.RemoveListener(clickListener_);
    // Refs, not pointers: a copy made by Instantiate points at its own button and selector.
    Engine::Ref<ExperimentButton> self = this;
    Engine::Ref<ExperimentSelector> owner = selector;
    clickListener_ = clickable->onClick.AddListener([self, owner] {
        if (ExperimentButton* me = self.Get()) ExperimentManager::ChangeTest(me->Experiment);
        if (ExperimentSelector* s = owner.Get()) s->gameObject().SetActive(false);
    });
}

void ExperimentButton::SetActive(bool active) {
    FindParts();
    // Here active describes the variant, not the object: the button stays visible and only stops
    // reacting.
    if (Engine::Button* clickable = button.Get()) clickable->interactable = !active;
}

}  // namespace Kestrune
