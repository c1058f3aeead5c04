// SimpleTween: ready-made looks on the world's tween service: an idle wobble, shakes, pop-in and
// pop-out, a heartbeat pulse, an up-and-down bob and a short slow motion. Every preset on an object
// first stops all tweens running on that object, so starting PopIn mid-PopOut takes over cleanly;
// each returns the new tween (an empty handle when no world is running).
#pragma once

#include "engine/component.h"
#include "engine/transform.h"
#include "engine/tween/tween_service.h"

namespace Kestrune {

class SimpleTween {
public:
    // An endless position shake: 5 s per cycle, strength 0.07, one vibration, 90° randomness,
    // fading out within each cycle, linear. duration and strength are accepted and not used: the
    // wobble is the same whatever is passed.
    static Engine::Tween Idle(Engine::Transform& t, float duration = 10.0f, float strength = 0.07f);
    // One position shake over duration (seconds, default 0.5) of that strength (units, default 0.1),
    // 10 vibrations, 90° randomness, fading out.
    static Engine::Tween Shake(Engine::Transform& t, float duration = 0.5f, float strength = 0.1f);
    // The same shake (0.5 s, 0.1) on the camera's object.
    static Engine::Tween Shake(Engine::Component& camera);
    // Uniform scale to 1 (back ease-out) / to 0 (back ease-in) over duration, seconds, default 0.4.
    static Engine::Tween PopIn(Engine::Transform& t, float duration = 0.4f);
    static Engine::Tween PopOut(Engine::Transform& t, float duration = 0.4f);
    // Current scale to current scale × scale over duration (seconds) and back, forever; default
    // easing of the tween service.
    static Engine::Tween HeartBeat(Engine::Transform& t, float scale = 1.2f, float duration = 0.5f);
    // Local height from its current value to current + range (units) over duration (seconds) and
    // back, forever.
    static Engine::Tween UpDown(Engine::Transform& t, float range = 0.3f, float duration = 0.5f);
    // Sets the game's time scale to timeScale; after duration seconds of real time sets it back to
    // 1 and restores the physics time step found at the call.
    static Engine::Tween Slomo(float timeScale, float duration);
};

}  // namespace Kestrune
