// The selector's set-up from its template and its refresh.
#include "framework/experiment_selector.h"

#include "engine/game_object.h"
#include "engine/world.h"
#include "framework/experiment_manager.h"
#include "platform/log.h"

namespace Kestrune {

// Tops up the children from the template, ties child i to variant i and records the buttons in
// _buttons, which Refresh then walks. OnEnable may come before this set-up; the list is still
// empty then and Refresh does nothing.
void ExperimentSelector::Start() {
    const auto& experiments = ExperimentManager::Experiments();
    Engine::GameObject& self = gameObject();
    // Ends because each copy is made under this object and raises childCount: one child and two
    // variants give one copy. Surplus children are left alone.
    while (self.childCount() < experiments.size()) {
        const Engine::GameObject* original = buttonTemplate.Get();
        if (original == nullptr) {
            Platform::Log::Error(
                "[ExperimentSelector] '{}' has {} buttons for {} variants and no button "
                "template: set buttonTemplate to an object with an ExperimentButton",
                self.name(), self.childCount(), experiments.size());
            break;
        }
        Engine::World::Current()->Instantiate(*original, &self);
    }
    _buttons.clear();
    for (size_t i = 0; i < experiments.size() && i < self.childCount(); ++i) {
        ExperimentButton* button = self.child(i)->GetComponent<ExperimentButton>();
        if (button == nullptr) {
            Platform::Log::Error(
                "[ExperimentSelector] child {} ('{}') of '{}' has no ExperimentButton: the "
                "selector's children must be experiment buttons",
                i, self.child(i)->name(), self.name());
            // Variant i stays without a button and later entries of _buttons move up, which is why
            // Refresh compares each button's own Experiment and not its position.
            continue;
        }
        button->Init(experiments[i], this);
        _buttons.push_back(button);
    }
    Refresh();
}

void ExperimentSelector::OnEnable() {
    Refresh();
}

void ExperimentSelector::Refresh() {
    if (_buttons.empty()) return;  // not started yet: Start refreshes
    const ExperimentType active = ExperimentManager::ActiveExperiment();
    for (const Engine::Ref<ExperimentButton>& ref : _buttons) {
        // True here means running, so it makes the button unclickable.
        if (ExperimentButton* button = ref.Get()) button->SetActive(button->Experiment == active);
    }
}

}  // namespace Kestrune
