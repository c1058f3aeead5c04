// A part of the engine that the frame loop steps in fixed phases (physics, tweens ...). Each is
// created once per world on first use (World::Get<T>()) and stepped in creation order.
#pragma once

namespace Kestrune::Engine {

class GameObject;

class Subsystem {
public:
    virtual ~Subsystem() = default;
    // Frame phase 3, after FixedUpdate, once per physics step (seconds of game time).
    virtual void FixedStep(float /*fixedDeltaTime*/) {}
    // Frame phase 5, after Update (game and real seconds of this frame).
    virtual void FrameStep(float /*deltaTime*/, float /*unscaledDeltaTime*/) {}
    // Frame phase 6, after LateUpdate: everything has ended up where this frame leaves it.
    virtual void LateStep() {}
    // An object (and with it its subtree) is about to be freed at the end of the frame.
    virtual void OnObjectFreed(GameObject& /*object*/) {}
};

}  // namespace Kestrune::Engine
