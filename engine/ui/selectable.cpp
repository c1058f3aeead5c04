// Pressable elements: state tint, press effect, buttons and sliders.
#include "engine/ui/selectable.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"

namespace Kestrune::Engine {

// ---------------------------------------------------------------- Selectable

Selectable::Selectable(const Selectable& other)
    : PointerTarget(other),
      interactable(other.interactable),
      targetGraphic(other.targetGraphic),
      normalColour(other.normalColour),
      pressedColour(other.pressedColour),
      disabledColour(other.disabledColour),
      pressScale(other.pressScale),
      punchAmount(other.punchAmount),
      punchDuration(other.punchDuration),
      swapSprites(other.swapSprites),
      normalSprite(other.normalSprite),
      pressedSprite(other.pressedSprite),
      disabledSprite(other.disabledSprite) {}

void Selectable::Awake() {
    // A target that is already set is kept.
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
    ApplyState();
}

void Selectable::OnDisable() {
    // Release() comes first because it may start a punch, which the next lines then end; otherwise
    // the scale could stay part-way.
    Release();
    if (punchTime_ >= 0.0f) {
        transform().SetLocalScale(scaleBeforePress_);
        punchTime_ = -1.0f;
    }
    ApplyState();
}

void Selectable::LateUpdate() {
    if (punchTime_ >= 0.0f) {
        punchTime_ += Time::unscaledDeltaTime();
        // A duration of zero or less finishes the punch in its first frame.
        const float u = punchDuration > 0.0f ? std::min(punchTime_ / punchDuration, 1.0f) : 1.0f;
        // Out and back once, fading: 1 -> 1 + amount -> a little under 1 -> 1.
        const float swell = punchAmount * std::sin(2.0f * std::numbers::pi_v<float> * u) * (1.0f - u);
        // Scales from the stored scale, not the current one, so errors do not build up. With an
        // amount of 0.1 the factor is 1.075 at u 0.25, 0.975 at u 0.75 and exactly 1 at the end.
        transform().SetLocalScale(scaleBeforePress_ * (1.0f + swell));
        if (u >= 1.0f) punchTime_ = -1.0f;
    }
    // interactable and the colours are plain fields without setters, so a change to them is picked
    // up here.
    ApplyState();
}

void Selectable::ApplyState() {
    Graphic* g = targetGraphic.Get();
    if (g == nullptr) return;
    const Sprite* swap = nullptr;
    // Disabled wins over pressed, so an element switched off in mid-press shows its disabled look
    // at once.
    if (!interactable) {
        g->tint = disabledColour;
        swap = &disabledSprite;
    } else {
        g->tint = pressed_ ? pressedColour : normalColour;
        swap = pressed_ ? &pressedSprite : &normalSprite;
    }
    if (!swapSprites) return;
    auto* image = dynamic_cast<UiImage*>(g);
    if (image == nullptr) return;
    if (!swap->name.empty()) {
        image->sprite = *swap;
        g->tint = normalColour;  // the painted look is the state
    } else if (!normalSprite.name.empty()) {
        // Without a picture for this state the normal one returns, so that of the previous state
        // does not linger; the tint set above stays.
        image->sprite = normalSprite;
    }
}

void Selectable::OnPointerDown(const PointerEvent&) {
    // A second press would store the already shrunken scale as the one to return to.
    if (!acceptsPointer() || pressed_) return;
    pressed_ = true;
    // During a punch the current scale is swollen or shrunken, and storing it would make the
    // element drift in size with quick presses.
    if (punchTime_ < 0.0f) scaleBeforePress_ = transform().localScale();  // not mid-punch
    punchTime_ = -1.0f;
    if (pressScale != 1.0f) transform().SetLocalScale(scaleBeforePress_ * pressScale);
    ApplyState();
}

void Selectable::OnPointerUp(const PointerEvent&) {
    Release();
}
void Selectable::OnPointerCancel() {
    Release();
}

// Shared by release, cancel and disable; without a press it does nothing. It does not ask
// acceptsPointer(), so an element made non-interactive while pressed still gets its scale back.
void Selectable::Release() {
    if (!pressed_) return;
    pressed_ = false;
    // The punch counts here even with a pressScale of 1, because a press may have stopped an
    // earlier punch part-way.
    if (pressScale != 1.0f || punchAmount != 0.0f) transform().SetLocalScale(scaleBeforePress_);
    if (punchAmount != 0.0f && isActiveAndEnabled()) punchTime_ = 0.0f;
    ApplyState();
}

// ---------------------------------------------------------------- Button

void Button::Click() {
    // Checked here too, so a call from code cannot click a disabled button.
    if (acceptsPointer()) onClick.Invoke();
}

void Button::OnPointerClick(const PointerEvent&) {
    Click();
}

// ---------------------------------------------------------------- Slider

void Slider::Awake() {
    Selectable::Awake();
    // Brings the starting value into the configured range and places the fill and handle without
    // an event.
    Set(value_, false);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // Also holds for a reversed range: min 10, max 0 and value 7 give -3 / -10 = 0.3.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    // NaN would pass through the clamp; infinities also become minValue.
    if (!std::isfinite(v)) v = minValue;
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    // Compared after clamping and rounding: with whole numbers, dragging from 3.1 to 3.3 stays at
    // 3 and sends nothing.
    const bool changed = v != value_;
    value_ = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

// Sets only the horizontal anchors. It runs from Set(), so changing minValue or maxValue alone
// moves nothing until the next value is set.
void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin.x = 0.0f;
        fill->anchorMax.x = t;
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin.x = t;
        handle->anchorMax.x = t;
    }
}

void Slider::FollowPointer(const PointerEvent& e) {
    const auto* rt = gameObject().GetComponent<RectTransform>();
    if (rt == nullptr) return;
    const UiLayout l = rt->layout();
    Affine2 inv;
    if (!l.toCanvas.Inverse(inv) || l.rect.width() <= 0.0f) return;
    const glm::vec2 local = inv.Apply(e.position);
    // On a slider 200 wide with its pivot at 0.5, a local x of 50 gives (50 + 100) / 200 = 0.75.
    SetNormalizedValue(std::clamp((local.x - l.rect.min.x) / l.rect.width(), 0.0f, 1.0f));
}

void Slider::OnPointerDown(const PointerEvent& e) {
    // The base call ignores such a press by itself, but FollowPointer() would still change the
    // value.
    if (!acceptsPointer()) return;
    Selectable::OnPointerDown(e);
    FollowPointer(e);
}

void Slider::OnDrag(const PointerEvent& e) {
    if (acceptsPointer()) FollowPointer(e);
}

}  // namespace Kestrune::Engine
