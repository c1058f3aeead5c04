// On/off switches.
#include "engine/ui/toggle.h"

namespace Kestrune::Engine {

// Keeps the state in isOn_ and redraws the knob and track on each set, with clicks going through
// SetIsOn() so that they notify.
void Toggle::Awake() {
    Selectable::Awake();
    UpdateVisuals();
}

void Toggle::SetIsOn(bool on) {
    const bool changed = on != isOn_;
    SetIsOnWithoutNotify(on);
    // Sent last, so listeners find the new state and visuals in place.
    if (changed) onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    UpdateVisuals();
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (acceptsPointer()) SetIsOn(!isOn_);
}

void Toggle::UpdateVisuals() {
    if (RectTransform* k = knob.Get()) {
        const float end = isOn_ ? 1.0f : 0.0f;
        k->anchorMin = {end, 0.5f};
        k->anchorMax = {end, 0.5f};
        // Moving the pivot with the anchors keeps the knob inside the track at both ends when its
        // offset is zero.
        k->pivot = {end, 0.5f};
    }
    if (UiImage* t = track.Get()) {
        const Sprite& s = isOn_ ? onSprite : offSprite;
        if (!s.name.empty()) t->sprite = s;
    }
}

}  // namespace Kestrune::Engine
