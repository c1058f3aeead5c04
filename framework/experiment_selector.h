// ExperimentSelector: the tester's list of experiment variants, one ExperimentButton per variant
// in variant order. When it starts it makes the buttons it lacks from its template (as its last
// children) and initialises one per variant; each time it is enabled it disables the running
// variant's button and enables the others.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "framework/experiment_button.h"

namespace Kestrune {

class ExperimentSelector final : public Engine::Component {
public:
    // A template object holding one ExperimentButton (set with the screen content); needed only
    // when the selector has fewer children than there are variants.
    Engine::Ref<Engine::GameObject> buttonTemplate;

    void Start() override;
    void OnEnable() override;
    // For every button set up: disabled exactly when its variant is the active one.
    void Refresh();

    const std::vector<Engine::Ref<ExperimentButton>>& buttons() const { return _buttons; }

private:
    std::vector<Engine::Ref<ExperimentButton>> _buttons;
};

}  // namespace Kestrune
