// Toggle: an on/off switch. A click flips it (same rules as a button's click) and notifies; its
// knob slides to the end of the value and its track shows the on or off picture.
#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_image.h"

namespace Kestrune::Engine {

class Toggle : public Selectable {
public:
    UiEvent<bool> onValueChanged;
    Ref<RectTransform> knob;  // optional: pinned to the left end when off, the right end when on
    Ref<UiImage> track;       // optional: shows onSprite or offSprite
    Sprite onSprite, offSprite;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void Awake() override;
    void OnPointerClick(const PointerEvent& e) override;

private:
    void UpdateVisuals();
    bool isOn_ = false;
};

}  // namespace Kestrune::Engine
