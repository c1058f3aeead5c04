// ExperimentButton: one button of the tester's experiment selector. It shows its variant's name;
// a click switches the run to that variant and closes the selector. The running variant's button
// is not clickable.
#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "framework/experiment_type.h"

namespace Kestrune {

class ExperimentSelector;

class ExperimentButton final : public Engine::Component {
public:
    Engine::Ref<Engine::Text> text;      // its label; default: the Text at or below this object
    Engine::Ref<Engine::Button> button;  // the clickable part; default: the Button at or below it
    ExperimentType Experiment = ExperimentType::Origin;

    // Remembers the variant, shows its name, and makes a click call ChangeTest(experiment) and
    // then deactivate the selector's object. Calling it again replaces the earlier click action.
    void Init(ExperimentType experiment, ExperimentSelector* selector);
    // Clickable exactly when `active` is false (the running variant's button is disabled).
    void SetActive(bool active);

private:
    void FindParts();
    uint32_t clickListener_ = 0;  // handle of the click action added by Init, 0 for none
};

}  // namespace Kestrune
