// ScrollRect: a scroll area. Dragging moves its content inside the viewport; on release the
// content keeps moving with the drag's speed and slows down (inertia); it never leaves the
// viewport's edges (clamping). Every change of the content's position is reported through
// onValueChanged with the normalised position (0..1 per axis; x 0 = left, y 1 = top).
// The content must be a direct child of the viewport.
#pragma once

#include "engine/ui/pointer_target.h"
#include "engine/ui/rect_transform.h"

namespace Kestrune::Engine {

class ScrollRect : public PointerTarget {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // default: this element's own rectangle
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    // Fraction of the speed kept after one second of coasting, default 0.135.
    float decelerationRate = 0.135f;
    UiEvent<glm::vec2> onValueChanged;

    glm::vec2 velocity() const { return velocity_; }
    bool dragging() const { return dragging_; }
    void StopMovement() { velocity_ = glm::vec2(0.0f); }

    glm::vec2 normalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 position);

    bool handlesDrag() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    void OnPointerCancel() override;
    void LateUpdate() override;

private:
    RectTransform* viewRect() const;
    // Moves the content by `delta` canvas units on the scrolling axes, clamped to the edges;
    // returns the movement actually made.
    glm::vec2 MoveContent(glm::vec2 delta);
    // How far the content may move from where it is: min and max delta per axis.
    void Limits(glm::vec2& lo, glm::vec2& hi) const;
    void NotifyIfMoved();

    glm::vec2 velocity_{0.0f};  // canvas units per second
    glm::vec2 dragThisFrame_{0.0f};
    glm::vec2 lastNotified_{0.0f};
    bool notifiedOnce_ = false;
    bool dragging_ = false;
    mutable bool reportedBadContent_ = false;  // the misplaced-content error is written once
};

}  // namespace Kestrune::Engine
