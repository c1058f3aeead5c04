// Shield fades, the loading icon's spin, and the default shield objects.
#include "framework/scene_shield.h"

#include "framework/skin_art.h"

namespace Kestrune {

using Engine::GameObject;
using Engine::Ref;
using Engine::UiImage;

namespace {

// Fades a dark backdrop in and out and, for the loading variant, a spinning icon on top of it.
// Each fade starts from the opacity the image has at that moment, and a new Show or Hide first
// kills the fade in progress, whose completion callback is then dropped. Showing activates the
// object before fading, while hiding deactivates it only once the fade ends. MakeShield builds the
// objects inactive, so Awake sets the starting state on the first Show.
Engine::Tween FadeTo(UiImage& image, float opacity, float seconds) {
    return Engine::World::Current()->Get<Engine::TweenService>().To(
        image, [](UiImage& i) { return i.opacity(); }, [](UiImage& i, float a) { i.SetOpacity(a); }, opacity,
        seconds);
}

}  // namespace

// ---------------------------------------------------------------- SceneShield

void SceneShield::Awake() {
    if (!image) image = gameObject().GetComponent<UiImage>();
    // Alpha 0 gives the first Show a transparent start to fade from.
    if (UiImage* i = image.Get()) i->colour = {0.0f, 0.0f, 0.0f, 0.0f};
}

void SceneShield::StopTween() {
    tween.Kill();
    tween = {};
}

void SceneShield::Show(float opacity, std::function<void()> onComplete) {
    StopTween();
    // Must come before the fade: the first activation runs Awake, which finds the image and clears
    // it.
    gameObject().SetActive(true);
    UiImage* i = image.Get();
    if (i == nullptr) {
        // With no image there is nothing to wait for, so the caller is told at once and the shield
        // stays active.
        if (onComplete) onComplete();
        return;
    }
    tween = FadeTo(*i, opacity, kFadeSeconds).OnComplete([done = std::move(onComplete)] {
        if (done) done();
    });
}

void SceneShield::Hide() {
    StopTween();
    UiImage* i = image.Get();
    if (i == nullptr) {
        gameObject().SetActive(false);
        return;
    }
    Ref<GameObject> self(&gameObject());
    // Takes the full 0.5 s from any opacity: interrupted at 0.3, it goes from 0.3 to 0. A Show
    // during this time kills the tween, so the pending deactivation never happens.
    tween = FadeTo(*i, 0.0f, kFadeSeconds).OnComplete([self] {
        if (GameObject* go = self.Get()) go->SetActive(false);
    });
}

// ---------------------------------------------------------------- LoadingShield

void LoadingShield::Awake() {
    SceneShield::Awake();
    if (UiImage* i = icon.Get()) {
        // Recorded before any spin has turned the icon, since RestartSpin returns to it every
        // time.
        restRotation_ = i->transform().localRotation();
        i->SetOpacity(0.0f);
    }
}

void LoadingShield::RestartSpin() {
    PauseSpin();
    UiImage* i = icon.Get();
    if (i == nullptr) return;
    // From its beginning: the icon's rest rotation, a full turn about its own z each second, for ever.
    i->transform().SetLocalRotation(restRotation_);
    // The turn is relative, so it needs the reset above: started at 90 degrees, each loop would
    // run from 90 to 450. Linear easing keeps the speed even where loops meet.
    rotateTween =
        Tweens()
            .RotateLocal(i->transform(), {0.0f, 0.0f, 360.0f}, kSpinSeconds, Engine::RotateMode::Beyond360)
            .SetRelative()
            .SetEase(Engine::Ease::Linear)
            .SetLoops(-1, Engine::LoopType::Restart);
}

void LoadingShield::PauseSpin() {
    rotateTween.Kill();
    rotateTween = {};
}

void LoadingShield::StopIconTween() {
    iconTween.Kill();
    iconTween = {};
}

void LoadingShield::Show(bool loadingAnimationEnabled, float opacity, std::function<void()> onComplete) {
    // Goes first because it activates the object, and so lets Awake record the rest rotation that
    // RestartSpin uses.
    SceneShield::Show(opacity, std::move(onComplete));
    UiImage* i = icon.Get();
    if (i == nullptr) return;
    i->gameObject().SetActive(loadingAnimationEnabled);
    if (!loadingAnimationEnabled) return;
    RestartSpin();
    StopIconTween();
    iconTween = FadeTo(*i, 1.0f, kFadeSeconds);
}

void LoadingShield::Hide() {
    SceneShield::Hide();
    StopIconTween();
    UiImage* i = icon.Get();
    if (i == nullptr) {
        PauseSpin();
        return;
    }
    Ref<LoadingShield> self(this);
    // The icon keeps turning while it fades; the spin ends only when it is invisible.
    iconTween = FadeTo(*i, 0.0f, kFadeSeconds).OnComplete([self] {
        if (LoadingShield* s = self.Get()) s->PauseSpin();
    });
}

// ---------------------------------------------------------------- default objects

template <class T>
T* MakeShield(Engine::World& world, std::string name, GameObject& parent, int sortingOrder) {
    GameObject* go = world.CreateObject(std::move(name), &parent);
    go->AddComponent<Engine::RectTransform>();
    auto* canvas = go->AddComponent<Engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->maxAspect = 1000.0f;  // a backdrop covers the whole window, the side bars of a landscape one too
    go->AddComponent<UiImage>();
    Ref<UiImage> iconImage;
    if constexpr (std::is_same_v<T, LoadingShield>) {
        GameObject* iconObject = world.CreateObject("Icon", go);
        auto* rt = iconObject->AddComponent<Engine::RectTransform>();
        rt->sizeDelta = {160.0f, 160.0f};
        auto* i = iconObject->AddComponent<UiImage>();
        i->sprite.name = std::string(SkinArt::kLoadingSpinner);
        i->raycastTarget = false;
        iconImage = i;
    }
    // Awake (which makes the image transparent) runs when the shield is first shown.
    go->SetActive(false);
    T* shield = go->AddComponent<T>();
    // Set while the object is still inactive, so that Awake finds the icon.
    if constexpr (std::is_same_v<T, LoadingShield>) shield->icon = iconImage;
    return shield;
}

// The template body is visible only here, so each shield type used elsewhere needs its own
// instantiation line, or linking fails.
template SceneShield* MakeShield<SceneShield>(Engine::World&, std::string, GameObject&, int);
template LoadingShield* MakeShield<LoadingShield>(Engine::World&, std::string, GameObject&, int);

}  // namespace Kestrune
