// The tween presets.
#include "framework/simple_tween.h"

#include "engine/game_object.h"
#include "engine/world.h"
#include "platform/log.h"

namespace Kestrune {

using Engine::Ease;
using Engine::LoopType;
using Engine::Tween;

namespace {

// The running world's tween service after stopping the object's tweens; null without a world.
Engine::TweenService* Fresh(Engine::Transform* t) {
    Engine::World* world = Engine::World::Current();
    if (world == nullptr) {
        Platform::Log::Error("SimpleTween: no world is running: make the World before starting tweens");
        return nullptr;
    }
    Engine::TweenService& tweens = world->Get<Engine::TweenService>();
    // Stopping the old tweens here, before the caller adds its own, leaves the preset's new tween
    // alone on the object. Slomo passes null because its delayed call belongs to no object.
    if (t != nullptr) tweens.Kill(*t);
    return &tweens;
}

}  // namespace

Tween SimpleTween::Idle(Engine::Transform& t, float /*duration*/, float /*strength*/) {
    Engine::TweenService* tweens = Fresh(&t);
    if (tweens == nullptr) return {};
    return tweens->ShakePosition(t, 0.07f, 5.0f, 1, 90.0f, true).SetEase(Ease::Linear).SetLoops(-1);
}

Tween SimpleTween::Shake(Engine::Transform& t, float duration, float strength) {
    Engine::TweenService* tweens = Fresh(&t);
    if (tweens == nullptr) return {};
    // The service takes strength before duration, the reverse of this method's own parameters.
    // Both are floats, so a mix-up would compile silently.
    return tweens->ShakePosition(t, strength, duration, 10, 90.0f, true);
}

Tween SimpleTween::Shake(Engine::Component& camera) {
    return Shake(camera.transform(), 0.5f, 0.1f);
}

Tween SimpleTween::PopIn(Engine::Transform& t, float duration) {
    Engine::TweenService* tweens = Fresh(&t);
    if (tweens == nullptr) return {};
    // The tween starts from whatever scale the object has now. To grow from nothing, the caller
    // must set the scale to 0 first.
    return tweens->Scale(t, 1.0f, duration).SetEase(Ease::OutBack);
}

Tween SimpleTween::PopOut(Engine::Transform& t, float duration) {
    Engine::TweenService* tweens = Fresh(&t);
    if (tweens == nullptr) return {};
    return tweens->Scale(t, 0.0f, duration).SetEase(Ease::InBack);
}

Tween SimpleTween::HeartBeat(Engine::Transform& t, float scale, float duration) {
    Engine::TweenService* tweens = Fresh(&t);
    if (tweens == nullptr) return {};
    // The target is worked out once, from the scale at the call: 1 with the default 1.2 pulses
    // between 1 and 1.2, while an object standing at 1.1 pulses between 1.1 and 1.32.
    return tweens->Scale(t, t.localScale() * scale, duration).SetLoops(-1, LoopType::Yoyo);
}

Tween SimpleTween::UpDown(Engine::Transform& t, float range, float duration) {
    Engine::TweenService* tweens = Fresh(&t);
    if (tweens == nullptr) return {};
    return tweens->MoveAxis(t, 1, t.localPosition().y + range, duration, true).SetLoops(-1, LoopType::Yoyo);
}

Tween SimpleTween::Slomo(float timeScale, float duration) {
    Engine::TweenService* tweens = Fresh(nullptr);
    if (tweens == nullptr) return {};
    // Fresh returned a service, so a current world exists and the dereference holds.
    Engine::World& world = *Engine::World::Current();
    const float physicsStep = world.time().fixedDeltaTime;
    world.time().timeScale = timeScale;
    // The delay must run in real time: counted in scaled time, 2 s at a time scale of 0.2 would
    // last 10 s, and at 0 it would never end.
    return tweens->DelayedCall(
        duration,
        [&world, physicsStep] {
            world.time().timeScale = 1.0f;
            world.time().fixedDeltaTime = physicsStep;
        },
        true);
}

}  // namespace Kestrune
