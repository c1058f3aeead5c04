// Shields the scene manager shows around its screens: SceneShield, a full-screen dark image that
// fades in behind popups (and stops the pointer from reaching what is below), and LoadingShield,
// which adds a spinning loading icon (shown while a rewarded video is fetched). Fades take 0.5 s
// of game time on the tween service.
#pragma once

#include <functional>
#include <string>

#include "engine/tween/tween_service.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/world.h"

namespace Kestrune {

class SceneShield : public Engine::Component {
public:
    static constexpr float kFadeSeconds = 0.5f;

    Engine::Ref<Engine::UiImage> image;  // default: the image on this object; black
    Engine::Tween tween;                 // the running fade, or none

    // Activates the shield and fades the image to `opacity`; onComplete runs when the fade ends
    // (never if a Hide or another Show stops it first).
    void Show(float opacity = 0.8f, std::function<void()> onComplete = {});
    // Fades out from the current opacity, then deactivates the shield.
    void Hide();
    void StopTween();

    void Awake() override;

protected:
    static Engine::TweenService& Tweens() { return Engine::World::Current()->Get<Engine::TweenService>(); }
};

class LoadingShield : public SceneShield {
public:
    static constexpr float kSpinSeconds = 1.0f;  // one full turn

    Engine::Ref<Engine::UiImage> icon;
    Engine::Tween rotateTween;  // the endless spin while shown
    Engine::Tween iconTween;    // the running fade of the icon

    void Show(bool loadingAnimationEnabled = true, float opacity = 0.7f,
              std::function<void()> onComplete = {});
    void Hide();
    void StopIconTween();
    bool spinning() const { return rotateTween.IsActive(); }

    void Awake() override;

private:
    void RestartSpin();
    void PauseSpin();
    glm::quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

// A shield object under `parent`: its own full-screen canvas drawn at `sortingOrder`, a black
// image and, for a LoadingShield, a centred icon child. Starts hidden.
template <class T>
T* MakeShield(Engine::World& world, std::string name, Engine::GameObject& parent, int sortingOrder);

}  // namespace Kestrune
