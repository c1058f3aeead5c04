// Popup in/out animations. PopupAnimation reports at once; PopupFlyingAnimation slides the popup
// between an off-screen point and its resting point with a quadratic ease, on the smoothed game
// frame time (so it halts while the time scale is 0); PopupPoppingAnimation scales it up from 0
// with a slight overshoot and back down. Each reports its end to the scene manager, which holds
// its request queue until it does.
#pragma once

#include "engine/component.h"
#include "engine/tween/tween_service.h"
#include "framework/scene_base.h"

namespace Kestrune {

class PopupAnimation : public Engine::Component {
public:
    Engine::Ref<Popup> popup;  // default: the Popup on this object or above it

    virtual void AnimateIn();
    virtual void AnimateOut();

    void Awake() override;

protected:
    void ReportIn();
    void ReportOut();
};

class PopupFlyingAnimation : public PopupAnimation {
public:
    Engine::Ref<Engine::GameObject> target;  // the moved object
    glm::vec2 from{0.0f, -2000.0f};          // local position off screen, canvas units
    glm::vec2 to{0.0f};                      // local position at rest
    float duration = 0.5f;                   // seconds, default 0.5

    void AnimateIn() override;
    void AnimateOut() override;
    void Update() override;

    bool running() const { return running_; }

    float _time = 0.0f;
    float _direction = 1.0f;  // +1 flying in, -1 flying out
    float _targetTime = 0.0f;

private:
    void Place();
    bool running_ = false;
};

class PopupPoppingAnimation : public PopupAnimation {
public:
    float duration = 0.3f;  // seconds, default 0.3

    void AnimateIn() override;
    void AnimateOut() override;

private:
    Engine::Tween tween_;
};

}  // namespace Kestrune
