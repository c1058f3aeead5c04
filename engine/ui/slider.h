// Slider: a value between min and max set by pressing or dragging along it (left is min). Its
// fill rectangle stretches from the left to the value and its handle sits at the value.
#pragma once

#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace Kestrune::Engine {

class Slider : public Selectable {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;      // values snap to integers
    Ref<RectTransform> fillRect;    // optional, its right anchor follows the value
    Ref<RectTransform> handleRect;  // optional, its anchors follow the value
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    // Clamps to min..max (rounds with wholeNumbers), moves the fill and handle, and notifies
    // when the value changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

    bool handlesDrag() const override { return true; }
    void Awake() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

private:
    void Set(float v, bool notify);
    void FollowPointer(const PointerEvent& e);
    void UpdateVisuals();
    float value_ = 0.0f;
};

}  // namespace Kestrune::Engine
