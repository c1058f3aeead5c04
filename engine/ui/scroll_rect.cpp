// Scroll area: drag, inertia, clamping to the viewport and change notifications.
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/time.h"
#include "platform/log.h"

namespace Kestrune::Engine {

// Moves the content by drag, by coasting and by code, with each move passing through
// MoveContent(), which clamps it to what Limits() allows. Drag events move the content at once and
// add up the distance in dragThisFrame_; LateUpdate() turns that into velocity_ and, once the drag
// has ended, coasts on it. NotifyIfMoved() compares the content's position with the last one seen,
// so it must run after a move. Drags count only between OnBeginDrag() and an end or cancel.
RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return gameObject().GetComponent<RectTransform>();
}

// Leaves both limits at zero, so nothing moves, when the content is missing or misplaced. Example:
// view top 50 and height 100, content top 50 and height 300 give a vertical range of 0 to 200
// upwards.
void ScrollRect::Limits(glm::vec2& lo, glm::vec2& hi) const {
    lo = hi = glm::vec2(0.0f);
    RectTransform* c = content.Get();
    RectTransform* v = viewRect();
    if (c == nullptr || v == nullptr) return;
    if (c->parentRect() != v) {
        if (reportedBadContent_) return;
        reportedBadContent_ = true;
        Platform::Log::Error("scroll area '{}': its content '{}' must be a direct child of the viewport",
                             gameObject().name(), c->gameObject().name());
        return;
    }
    const UiBounds view = v->rect();
    const UiBounds in = c->rectInParent();
    // Horizontal: content's left edge in [view.left - (content wider part), view.left].
    const float spareX = std::max(0.0f, in.width() - view.width());
    const float leftTarget = std::clamp(in.min.x, view.min.x - spareX, view.min.x);
    // Vertical: content's top edge in [view.top, view.top + (content taller part)].
    const float spareY = std::max(0.0f, in.height() - view.height());
    const float topTarget = std::clamp(in.max.y, view.max.y, view.max.y + spareY);
    lo = {view.min.x - spareX - in.min.x, view.max.y - in.max.y};
    hi = {view.min.x - in.min.x, view.max.y + spareY - in.max.y};
    // Already out of bounds (content resized): the only allowed move brings it back.
    if (leftTarget != in.min.x) lo.x = hi.x = leftTarget - in.min.x;
    // With a top at 80 where 50 to 60 is allowed, both limits become -20, so even a requested move
    // of zero brings the content back.
    if (topTarget != in.max.y) lo.y = hi.y = topTarget - in.max.y;
}

// A zero delta is not a no-op, as the clamp can turn it into a correction. An axis that does not
// scroll is neither moved nor corrected.
glm::vec2 ScrollRect::MoveContent(glm::vec2 delta) {
    RectTransform* c = content.Get();
    if (c == nullptr) return glm::vec2(0.0f);
    if (!horizontal) delta.x = 0.0f;
    if (!vertical) delta.y = 0.0f;
    glm::vec2 lo, hi;
    Limits(lo, hi);
    if (horizontal) delta.x = std::clamp(delta.x, lo.x, hi.x);
    if (vertical) delta.y = std::clamp(delta.y, lo.y, hi.y);
    if (delta != glm::vec2(0.0f)) c->SetAnchoredPosition(c->anchoredPosition() + delta);
    return delta;
}

glm::vec2 ScrollRect::normalizedPosition() const {
    RectTransform* c = content.Get();
    RectTransform* v = viewRect();
    if (c == nullptr || v == nullptr) return glm::vec2(0.0f);
    const UiBounds view = v->rect();
    const UiBounds in = c->rectInParent();
    const float spareX = in.width() - view.width(), spareY = in.height() - view.height();
    // Y runs downwards from 1: with 200 spare and the content's top 50 above the view's, the
    // result is 1 - 50 / 200 = 0.75. Content that fits reports x 0 and y 1.
    return {spareX > 0.0f ? std::clamp((view.min.x - in.min.x) / spareX, 0.0f, 1.0f) : 0.0f,
            spareY > 0.0f ? std::clamp(1.0f - (in.max.y - view.max.y) / spareY, 0.0f, 1.0f) : 1.0f};
}

void ScrollRect::SetNormalizedPosition(glm::vec2 position) {
    RectTransform* c = content.Get();
    RectTransform* v = viewRect();
    if (c == nullptr || v == nullptr) return;
    const UiBounds view = v->rect();
    const UiBounds in = c->rectInParent();
    const float spareX = std::max(0.0f, in.width() - view.width());
    const float spareY = std::max(0.0f, in.height() - view.height());
    const glm::vec2 delta{(view.min.x - spareX * std::clamp(position.x, 0.0f, 1.0f)) - in.min.x,
                          (view.max.y + spareY * (1.0f - std::clamp(position.y, 0.0f, 1.0f))) - in.max.y};
    // velocity_ is left alone, so a coast in progress carries on from the new place unless
    // StopMovement() is called.
    MoveContent(delta);
    NotifyIfMoved();
}

void ScrollRect::OnPointerDown(const PointerEvent&) {
    velocity_ = glm::vec2(0.0f);
}

void ScrollRect::OnBeginDrag(const PointerEvent&) {
    dragging_ = true;
    velocity_ = glm::vec2(0.0f);
    // A drag that ended before LateUpdate() ran leaves its distance here, which must not count
    // towards the new drag.
    dragThisFrame_ = glm::vec2(0.0f);
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    if (!dragging_) return;
    // Adds the distance really moved, so pulling against an edge builds up no speed.
    dragThisFrame_ += MoveContent(e.delta);
    NotifyIfMoved();
}

void ScrollRect::OnEndDrag(const PointerEvent&) {
    // velocity_ is kept, since LateUpdate() coasts on it.
    dragging_ = false;
}
void ScrollRect::OnPointerCancel() {
    dragging_ = false;
}

void ScrollRect::LateUpdate() {
    const float dt = Time::unscaledDeltaTime();
    // At dt 0.02 the new sample weighs 0.2: 8 units moved is 400 per second, which lifts a speed
    // of 0 to 80. Frames without movement pull the speed down, so a finger that rests before
    // release throws the content less.
    if (dragging_) {
        // The speed the content follows the finger with, smoothed over a few frames.
        if (dt > 0.0f) velocity_ = glm::mix(velocity_, dragThisFrame_ / dt, std::min(1.0f, dt * 10.0f));
        dragThisFrame_ = glm::vec2(0.0f);
    } else if (dt > 0.0f) {
        if (inertia && velocity_ != glm::vec2(0.0f)) {
            const glm::vec2 wanted = velocity_ * dt;
            const glm::vec2 moved = MoveContent(wanted);
            // Stopped by an edge: that axis loses its speed.
            for (int axis = 0; axis < 2; ++axis) {
                if (std::abs(moved[axis] - wanted[axis]) > 1e-4f) velocity_[axis] = 0.0f;
            }
            // Raising to dt makes the slowdown independent of the frame rate: at 0.135, a speed of
            // 1000 is 135 after one second. The clamp keeps a negative base out of pow and stops a
            // rate above 1 from speeding up.
            velocity_ *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
            if (glm::length(velocity_) < 1.0f) velocity_ = glm::vec2(0.0f);  // under a unit per second
        } else {
            velocity_ = glm::vec2(0.0f);
        }
        MoveContent(glm::vec2(0.0f));  // content that shrank or was moved by code comes back in bounds
    }
    NotifyIfMoved();
}

void ScrollRect::NotifyIfMoved() {
    RectTransform* c = content.Get();
    if (c == nullptr) return;
    const glm::vec2 now = c->anchoredPosition();
    // The first call only records a starting position and sends no event, even if the content has
    // just been moved.
    if (notifiedOnce_ && now == lastNotified_) return;
    const bool first = !notifiedOnce_;
    notifiedOnce_ = true;
    // Stored before the event goes out, so a listener that sets the same position again causes no
    // second event.
    lastNotified_ = now;
    if (!first) onValueChanged.Invoke(normalizedPosition());
}

}  // namespace Kestrune::Engine
