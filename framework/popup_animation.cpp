// Popup animations and their completion reports.
#include "framework/popup_animation.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/world.h"
#include "framework/scene_manager.h"
#include "platform/log.h"

namespace Kestrune {

using Engine::Ref;

// ---------------------------------------------------------------- PopupAnimation

void PopupAnimation::Awake() {
    if (!popup) popup = gameObject().GetComponentInParent<Popup>();
}

// Each animation must end in this call or ReportOut, since the scene manager's queue waits for it.
// Without a popup only an error is logged.
void PopupAnimation::ReportIn() {
    if (Popup* p = popup.Get()) {
        SceneManager::OnSceneAnimatedIn(*p);
    } else {
        Platform::Log::Error("PopupAnimation on '{}' has no popup to report for: set its popup field",
                             gameObject().name());
    }
}

void PopupAnimation::ReportOut() {
    if (Popup* p = popup.Get()) {
        SceneManager::OnSceneAnimatedOut(*p);
    } else {
        Platform::Log::Error("PopupAnimation on '{}' has no popup to report for: set its popup field",
                             gameObject().name());
    }
}

void PopupAnimation::AnimateIn() {
    ReportIn();
}
void PopupAnimation::AnimateOut() {
    ReportOut();
}

// ---------------------------------------------------------------- PopupFlyingAnimation

void PopupFlyingAnimation::AnimateIn() {
    // With nothing to move or no time to move it, the end is reported at once. This also keeps a
    // zero duration away from the division in Place.
    if (!target || duration <= 0.0f) return ReportIn();
    transform().SetLocalPosition({from.x, from.y, 0.0f});
    _time = 0.0f;
    _direction = 1.0f;
    _targetTime = duration;
    running_ = true;
}

void PopupFlyingAnimation::AnimateOut() {
    if (!target || duration <= 0.0f) return ReportOut();
    transform().SetLocalPosition({to.x, to.y, 0.0f});
    // Flying out runs the same clock backwards, from duration to 0, so Place needs no separate
    // case for it.
    _time = duration;
    _direction = -1.0f;
    _targetTime = 0.0f;
    running_ = true;
}

void PopupFlyingAnimation::Place() {
    // At _time 0 the target is at `from`, at duration it is at `to`. With the defaults, _time 0.25
    // gives t 0.5 and k 0.25, so y is -500: the way in slows down towards rest, and the way out
    // speeds up.
    const float t = 1.0f - _time / duration;
    const float k = std::min(1.0f, t * t);
    const glm::vec2 p = to + (from - to) * k;
    if (Engine::GameObject* go = target.Get()) go->transform().SetLocalPosition({p.x, p.y, 0.0f});
}

void PopupFlyingAnimation::Update() {
    if (!running_) return;
    _time += Engine::Time::smoothDeltaTime() * _direction;
    bool done = false;
    // Past the end in either direction (in: beyond duration; out: below 0): end exactly there.
    if (_targetTime < _direction * _time) {
        _time = _targetTime;
        done = true;
    }
    Place();
    if (!done) return;
    // Cleared before the report, so that if the report leads to a new animation on this component,
    // its running_ = true is not overwritten.
    running_ = false;
    if (_direction > 0.0f) {
        ReportIn();
    } else {
        ReportOut();
    }
}

// ---------------------------------------------------------------- PopupPoppingAnimation

void PopupPoppingAnimation::AnimateIn() {
    // Stops a tween left from an earlier call, so that two never drive the same scale.
    tween_.Kill();
    transform().SetLocalScale(glm::vec3(0.0f));
    Ref<PopupPoppingAnimation> self(this);
    tween_ = Engine::World::Current()
                 ->Get<Engine::TweenService>()
                 .Scale(transform(), 1.0f, duration)
                 .SetEase(Engine::Ease::OutBack)
                 .OnComplete([self] {
                     if (PopupPoppingAnimation* a = self.Get()) a->ReportIn();
                 });
}

void PopupPoppingAnimation::AnimateOut() {
    tween_.Kill();
    // The way out starts from full size, so a popup caught halfway through its entrance jumps to
    // scale 1 before shrinking.
    transform().SetLocalScale(glm::vec3(1.0f));
    // The callback holds a Ref, so nothing is reported if this component is gone when the tween
    // completes.
    Ref<PopupPoppingAnimation> self(this);
    tween_ = Engine::World::Current()
                 ->Get<Engine::TweenService>()
                 .Scale(transform(), 0.0f, duration)
                 .SetEase(Engine::Ease::InBack)
                 .OnComplete([self] {
                     if (PopupPoppingAnimation* a = self.Get()) a->ReportOut();
                 });
}

}  // namespace Kestrune
