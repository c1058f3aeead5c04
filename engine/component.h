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
#include <type_traits>
#include <typeinfo>

#include "engine/object_memory.h"
#include "engine/ref.h"

namespace Kestrune::Engine {

class GameObject;
class Transform;
class Collider;
class Component;

// The per-frame hooks the world sends from a list of their own, holding only the components
// whose type overrides the hook: a collider or a renderer costs the frame nothing.
enum class LoopHook : uint8_t { FixedUpdate, Update, LateUpdate, ApplicationPause };
inline constexpr size_t kLoopHooks = 4;

// The trigger hooks a type overrides (TriggerHooksOf), as bits.
inline constexpr uint8_t kHearsEnter = 1, kHearsExit = 2;

// Per-type facts the engine needs without knowing the type: its name and how to copy it.
struct ComponentType {
    const std::type_info* info;
    std::unique_ptr<Component> (*clone)(const Component&);  // null when the type cannot be copied
    bool unique;                                            // at most one per object
    std::string name;                                       // readable, for messages
    uint8_t loopHooks;     // bit (1 << LoopHook) for each loop hook the type overrides
    uint8_t triggerHooks;  // kHearsEnter | kHearsExit for the trigger hooks it overrides (physics sends only
                           // those)
    bool Has(LoopHook h) const { return (loopHooks >> static_cast<unsigned>(h)) & 1u; }
};

std::string DemangledName(const std::type_info& info);

class Component : public InObjectMemory {
public:
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    // Defined in game_object.h (it needs GameObject), inline: game code reads it all the time.
    inline Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const;
    bool destroyed() const { return destroyPending_; }

    std::string_view TypeName() const;
    uint32_t slot() const { return slot_; }
    // The trigger hooks its type overrides (kHearsEnter, kHearsExit, see TriggerHooksOf): the
    // others are the empty defaults, so physics need not call them.
    uint8_t triggerHooks() const { return type_ != nullptr ? type_->triggerHooks : kHearsEnter | kHearsExit; }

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
    int32_t loopIndex_[kLoopHooks] = {-1, -1, -1,
                                      -1};  // places in the world's hook lists, -1 when not in one
    int32_t startIndex_ = -1;               // place in the world's pending-Start list
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool running_ = false;  // OnEnable was sent and OnDisable not yet
    bool destroyPending_ = false;
};

// Which loop hooks T overrides: &T::Update names Component::Update, of type
// void (Component::*)(), unless T or a base between declares its own. When the name does not
// form a plain member pointer (an overload set), the hook counts as overridden.
template <class T>
constexpr uint8_t LoopHooksOf() {
    uint8_t hooks = 0;
    auto mark = [&](LoopHook h) { hooks = static_cast<uint8_t>(hooks | (1u << static_cast<unsigned>(h))); };
    if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>; })
        mark(LoopHook::FixedUpdate);
    if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; })
        mark(LoopHook::Update);
    if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>; })
        mark(LoopHook::LateUpdate);
    if constexpr (!requires {
                      requires std::is_same_v<decltype(&T::OnApplicationPause), void (Component::*)(bool)>;
                  })
        mark(LoopHook::ApplicationPause);
    return hooks;
}

// Which of OnTriggerEnter (kHearsEnter) and OnTriggerExit (kHearsExit) T overrides, by the test
// of LoopHooksOf. A collider's own hooks are final and empty (declared in Collider), so colliders
// count as not overriding them.
template <class T>
constexpr uint8_t TriggerHooksOf() {
    using Plain = void (Component::*)(Collider&);
    using OfCollider = void (Collider::*)(Collider&);
    constexpr bool enterPlain = requires {
        requires std::is_same_v<decltype(&T::OnTriggerEnter), Plain> ||
            std::is_same_v<decltype(&T::OnTriggerEnter), OfCollider>;
    };
    constexpr bool exitPlain = requires {
        requires std::is_same_v<decltype(&T::OnTriggerExit), Plain> ||
            std::is_same_v<decltype(&T::OnTriggerExit), OfCollider>;
    };
    return static_cast<uint8_t>((enterPlain ? 0 : kHearsEnter) | (exitPlain ? 0 : kHearsExit));
}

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
        LoopHooksOf<T>(),
        TriggerHooksOf<T>(),
    };
    return type;
}

}  // namespace Kestrune::Engine
