// Component: the base of every behaviour attached to a GameObject. The engine calls its hooks:
//   Awake        once, when its object is first active in the hierarchy (even if the component
//                itself is disabled)
//   OnEnable     each time it becomes active and enabled
//   Start        once, before its first Update (in the frame after it was enabled)
//   FixedUpdate  each physics step (0.02 s of game time), once started
//   Update       each frame, once started
//   LateUpdate   each frame after tweens and timed calls
//   OnDisable    each time it stops being active and enabled (also before destruction)
//   OnDestroy    once, when it is destroyed (only if it was ever awake)
//   OnApplicationPause   when the application loses (true) or regains (false) focus
//   OnTriggerEnter/Exit  when a trigger volume starts or stops overlapping (physics)
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/ref.h"

namespace Kestrune::Engine {

class GameObject;
class Transform;
class Collider;
class Component;

// Per-type facts the engine needs without knowing the type: its name and how to copy it.
struct ComponentType {
    const std::type_info* info;
    std::unique_ptr<Component> (*clone)(const Component&);  // null when the type cannot be copied
    bool unique;                                            // at most one per object
    std::string name;                                       // readable, for messages
};

std::string DemangledName(const std::type_info& info);

class Component {
public:
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const;
    bool destroyed() const { return destroyPending_; }

    std::string_view TypeName() const;
    uint32_t slot() const { return slot_; }

    // Lifecycle hooks (see the table above). Defaults do nothing.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

protected:
    Component() = default;
    // Copying (only Instantiate does it) keeps the field values and the enabled flag; the copy
    // belongs to no object until the engine attaches it.
    Component(const Component& other) : enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;

private:
    friend class GameObject;
    friend class World;

    GameObject* owner_ = nullptr;
    const ComponentType* type_ = nullptr;
    uint32_t slot_ = 0;
    int32_t loopIndex_ = -1;   // place in the world's running list, -1 when not in it
    int32_t startIndex_ = -1;  // place in the world's pending-Start list
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool running_ = false;  // OnEnable was sent and OnDisable not yet
    bool destroyPending_ = false;
};

// The ComponentType of T, made once per type.
template <class T>
const ComponentType& ComponentTypeOf() {
    static const ComponentType type{
        &typeid(T),
        []() -> std::unique_ptr<Component> (*)(const Component&) {
            if constexpr (std::is_copy_constructible_v<T>) {
                return [](const Component& c) -> std::unique_ptr<Component> {
                    return std::make_unique<T>(static_cast<const T&>(c));
                };
            } else {
                return nullptr;
            }
        }(),
        []() {
            if constexpr (requires { T::kDisallowMultiple; }) {
                return static_cast<bool>(T::kDisallowMultiple);
            } else {
                return false;
            }
        }(),
        DemangledName(typeid(T)),
    };
    return type;
}

}  // namespace Kestrune::Engine
