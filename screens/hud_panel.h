// HudPanel: a panel of the HUD (a dimmed full-screen layer with its window) that pops in when shown
// and pops out before it is switched off, with the popup animations' timing (0.3 s, back ease).
// While popping out it counts as closed (GlobalUI::PanelShown), so its claims cannot pay twice.
#pragma once

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/tween/tween_service.h"

namespace Kestrune {

class HudPanel : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> window;  // the part that scales; default: the panel itself
    float duration = 0.3f;                   // seconds of real time, default 0.3

    void Show();
    void Hide();
    bool closing() const { return closing_; }

private:
    Engine::Transform& Scaled();
    Engine::Tween tween_;
    bool closing_ = false;
};

}  // namespace Kestrune
