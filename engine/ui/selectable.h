// Selectable: an element the player can press (buttons, sliders). It tints its target graphic for
// its state (normal, pressed, disabled), or swaps its picture when given one per state (a skin's
// painted pressed and disabled looks); it shrinks slightly while pressed and springs back with a
// short punch on release. A non-interactive selectable keeps stopping the pointer but ignores it,
// and looks greyed out.
#pragma once

#include "engine/ui/graphic.h"
#include "engine/ui/pointer_target.h"
#include "engine/ui/ui_image.h"

namespace Kestrune::Engine {

class Selectable : public PointerTarget {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // the graphic that shows the state; default: one on this object
    Colour normalColour{1.0f};
    Colour pressedColour{0.78f, 0.78f, 0.78f, 1.0f};
    Colour disabledColour{0.6f, 0.6f, 0.6f, 0.5f};
    float pressScale = 0.95f;  // scale while pressed, default 0.95; 1: no press effect
    // The punch on release: the scale swells by up to punchAmount and settles (0: none).
    float punchAmount = 0.0f;     // fraction of the scale, default 0
    float punchDuration = 0.22f;  // seconds of real time, default 0.22
    // Pictures per state for a UiImage target; an empty name keeps the normal picture (and the tint
    // of that state applies instead).
    bool swapSprites = false;
    Sprite normalSprite, pressedSprite, disabledSprite;

    bool isPressed() const { return pressed_; }
    bool acceptsPointer() const override { return interactable && isActiveAndEnabled(); }

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerCancel() override;

    // Sets the tint of the target graphic for the current state (also done every frame).
    void ApplyState();

protected:
    Selectable() = default;
    Selectable(const Selectable& other);

private:
    void Release();
    bool pressed_ = false;
    glm::vec3 scaleBeforePress_{1.0f};
    float punchTime_ = -1.0f;  // seconds since the punch began; < 0: none running
};

}  // namespace Kestrune::Engine
