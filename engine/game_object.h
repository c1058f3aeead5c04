// GameObject: a named node of the scene hierarchy with a tag, a layer, an active flag, a Transform,
// components and children. It owns its children and its components. Objects are made, copied and
// destroyed through the World (World::CreateObject, Instantiate, Destroy).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/object_id.h"
#include "engine/object_memory.h"
#include "engine/ref.h"
#include "engine/shared_string.h"
#include "engine/transform.h"

namespace Kestrune::Engine {

class Scene;
class World;

// Four cache lines, aligned to one, with the transform at the start of the second: the pose a
// frame reads of most objects (parent link, version, local position and rotation) is one line.
// A battle holds over a hundred thousand objects, so each line more costs megabytes.
class alignas(64) GameObject : public InObjectMemory {
public:
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    ObjectId id() const { return id_; }
    Ref<GameObject> ref() { return Ref<GameObject>(this); }
    // The world the object lives in (for components that register with a world's subsystem).
    World& world() const { return *world_; }

    const std::string& name() const { return name_.str(); }
    void SetName(std::string name) { name_ = SharedString(std::move(name)); }
    const std::string& tag() const { return tag_.str(); }
    void SetTag(std::string tag) { tag_ = SharedString(std::move(tag)); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }  // 0..31
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Switching an object on or off runs Awake/OnEnable or OnDisable on it and its children.
    void SetActive(bool active);

    // True from Destroy until the end of the frame, when the object is freed.
    bool destroyPending() const { return destroyPending_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    // Asks the cache for the fields that a walk over many objects reads first (the id, the
    // active flags, the count of removed components, the parent, the children): the object's
    // first line (it is aligned to a line).
    void PrefetchHeader() const { __builtin_prefetch(this); }
    size_t childCount() const { return children_.size(); }
    GameObject* child(size_t i) const { return children_[i].get(); }
    // Direct child by name, or null.
    GameObject* FindChild(std::string_view name) const;
    // Child index among its siblings.
    size_t siblingIndex() const;
    void SetSiblingIndex(size_t index);
    bool IsDescendantOf(const GameObject& ancestor) const;
    // Moves the object under `parent` (null: a root of its scene). worldPositionStays keeps the world
    // pose; otherwise the local pose is kept. A parent inside the object's own subtree is refused.
    bool SetParent(GameObject* parent, bool worldPositionStays = true);
    Scene* scene() const;

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object or any below it; inactive objects only when includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    size_t componentSlots() const { return components_.size(); }
    Component* componentAt(uint32_t slot) const {
        return slot < components_.size() ? components_[slot].get() : nullptr;
    }
    // The trigger hooks that components here override (Component::triggerHooks, or-ed),
    // counting destroyed ones until they are freed.
    uint8_t TriggerHooks() const;
    // How many components that override a trigger hook AddComponent has attached so far, in any
    // object. Physics remembers which objects hear and trusts that while this count stays the
    // same (Instantiate's copies get their components before their colliders register).
    static uint64_t triggerHearersAttached() {
        return triggerHearersAttached_.load(std::memory_order_relaxed);
    }

    // Pre-order walk of this object and every object below it.
    template <class F>
    void ForEachInTree(F&& f);

private:
    friend class World;
    friend class Scene;
    friend class SceneSystem;
    friend class Transform;
    friend class Component;
    GameObject(World& world, SharedString name);

    Component* AttachComponent(std::unique_ptr<Component> c, const ComponentType& type);
    // dynamic_cast<T*>(c) for a live component, with the answer for c's type kept (see below).
    template <class T>
    static T* CastComponent(Component* c);
    void RefuseDuplicate(const ComponentType& type) const;
    // Sets the parent of the object and of its transform (which keeps its own link, so that reading
    // a pose need not visit the object).
    void LinkParent(GameObject* parent) {
        parent_ = parent;
        transform_.parent_ = parent != nullptr ? &parent->transform_ : nullptr;
    }
    // Recomputes activeInHierarchy for this subtree and sends Awake/OnEnable/OnDisable on changes.
    void RefreshActive();

    // What walks over many objects read fills the first line: the id, the flags, the parent,
    // and the children (a move of a transform whose children have been read marks them). The
    // transform follows on lines of its own (its first line is what moving and reading a pose
    // touch), and what setup, searches and messages read comes last.
    ObjectId id_{};
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    bool freeing_ = false;  // being freed: counts as inactive
    GameObject* parent_ = nullptr;
    ObjectVector<std::unique_ptr<GameObject>> children_;
    Scene* scene_ = nullptr;  // set on roots only
    alignas(64) Transform transform_;
    ObjectVector<std::unique_ptr<Component>> components_;  // slots are stable; a removed one leaves null
    World* world_;
    // Shared with the template an object was copied from: a copy's name and tag cost no text.
    SharedString name_;
    SharedString tag_;  // "Untagged" until set

    static inline std::atomic<uint64_t> triggerHearersAttached_{0};
};

static_assert(sizeof(void*) != 8 || sizeof(GameObject) == 256, "a GameObject is four cache lines");

inline Transform& Component::transform() const {
    return owner_->transform();
}

namespace Detail {
// Whether a component is a T depends on its type alone: a live component is a whole object of
// the type it was added as (its ComponentType). So the answer of dynamic_cast is kept per pair of
// types, and a search that passes other components (GetComponent<Bullet> past a collider and a
// rigid body) costs a load and a compare per component instead of a walk of the type's bases.
// An entry holds a ComponentType's address with the answer in bit 0 (1: a T), 0 when free; a type
// is looked for in kProbes entries from its hash's, and asked again when none holds it and none
// is free (entries are only ever filled, with a whole word, so any thread reads a true answer).
template <class T>
struct CastMemo {
    static constexpr unsigned kBits = 6;
    static constexpr unsigned kProbes = 4;
    static inline std::atomic<uintptr_t> entries[1u << kBits] = {};
    static unsigned HomeOf(uintptr_t type) {
        return static_cast<unsigned>(((type >> 3) * 0x9E3779B97F4A7C15ull) >> (64 - kBits));
    }
};
}  // namespace Detail

template <class T>
T* GameObject::CastComponent(Component* c) {
    static_assert(alignof(ComponentType) >= 2, "bit 0 of a ComponentType's address holds the answer");
    using Memo = Detail::CastMemo<T>;
    const ComponentType* type = c->type_;
    if (type == nullptr) return dynamic_cast<T*>(c);
    const auto key = reinterpret_cast<uintptr_t>(type);
    const unsigned home = Memo::HomeOf(key);
    for (unsigned probe = 0; probe < Memo::kProbes; ++probe) {
        std::atomic<uintptr_t>& entry = Memo::entries[(home + probe) & ((1u << Memo::kBits) - 1)];
        const uintptr_t seen = entry.load(std::memory_order_relaxed);
        if ((seen & ~uintptr_t{1}) == key) {
            if ((seen & 1u) == 0) return nullptr;
            if constexpr (requires { static_cast<T*>(c); }) {
                return static_cast<T*>(c);  // a T, reached through a plain base: no search needed
            } else {
                return dynamic_cast<T*>(c);
            }
        }
        if (seen == 0) {
            T* t = dynamic_cast<T*>(c);
            entry.store(key | (t != nullptr ? 1u : 0u), std::memory_order_relaxed);
            return t;
        }
    }
    return dynamic_cast<T*>(c);
}

template <class T>
void Ref<T>::Assign(T* target) {
    if (target == nullptr) {
        id_ = {};
        slot_ = kObjectSlot;
    } else if constexpr (std::is_same_v<T, GameObject>) {
        id_ = target->id();
        slot_ = kObjectSlot;
    } else {
        const Component& c = *target;
        id_ = c.gameObject().id();
        slot_ = c.slot();
    }
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent<T> needs T derived from Engine::Component");
    const ComponentType& type = ComponentTypeOf<T>();
    if (type.unique && GetComponent<T>() != nullptr) {
        RefuseDuplicate(type);
        return nullptr;
    }
    return static_cast<T*>(AttachComponent(std::make_unique<T>(std::forward<Args>(args)...), type));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (c && !c->destroyed()) {
            if (auto* t = CastComponent<T>(c.get())) return t;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (c && !c->destroyed()) {
            if (auto* t = CastComponent<T>(c.get())) out.push_back(t);
        }
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_) {
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    const_cast<GameObject*>(this)->ForEachInTree([&](GameObject& go) {
        if (!includeInactive && !go.activeInHierarchy_) return false;
        for (const auto& c : go.components_) {
            if (c && !c->destroyed()) {
                if (auto* t = CastComponent<T>(c.get())) out.push_back(t);
            }
        }
        return true;
    });
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* go = this; go != nullptr; go = go->parent_) {
        if (T* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
}

// f(GameObject&) returns void, or bool: false skips the object's children.
template <class F>
void GameObject::ForEachInTree(F&& f) {
    if constexpr (std::is_same_v<decltype(f(*this)), bool>) {
        if (!f(*this)) return;
    } else {
        f(*this);
    }
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->ForEachInTree(f);
}

}  // namespace Kestrune::Engine
