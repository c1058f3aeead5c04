// ObjectPool<T>: a stack of reusable objects copied from a template. T is Engine::GameObject or a
// component type (the copy's component of that type is what the pool hands out).
//
// Spawn hands back the most recently returned object, or a new copy of the template when none is
// waiting; Despawn returns one. Neither switches the object on or off nor resets it: that is the
// caller's business (a bullet sets its own position and activity). Objects are held by Ref, so one
// destroyed while it waits in the pool is skipped, never handed out.
#pragma once

#include <cstddef>
#include <type_traits>
#include <vector>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/world.h"
#include "platform/log.h"

namespace Kestrune {

template <class T>
class ObjectPool {
    static_assert(std::is_same_v<T, Engine::GameObject> || std::is_base_of_v<Engine::Component, T>,
                  "ObjectPool<T> holds GameObjects or components");

public:
    ObjectPool() = default;
    ObjectPool(T* original, size_t capacity) { Init(original, capacity); }

    // Keeps the template and starts an empty stack with room for `capacity` objects.
    void Init(T* original, size_t capacity) {
        template_ = original;
        inactive.clear();
        inactive.reserve(capacity);
    }

    // The most recently returned object, or a new copy of the template; null (with an error line)
    // when the pool has no live template.
    T* Spawn() {
        while (!inactive.empty()) {
            T* last = inactive.back().Get();
            inactive.pop_back();
            if (last != nullptr && !Destroyed(*last)) return last;
        }
        T* original = template_.Get();
        Engine::World* world = Engine::World::Current();
        if (original == nullptr || world == nullptr) {
            Platform::Log::Error(
                "ObjectPool.Spawn: no template (never given, or destroyed): call Init with a "
                "template that lives as long as the pool");
            return nullptr;
        }
        Engine::GameObject* copy = world->Instantiate(ObjectOf(*original));
        if constexpr (std::is_same_v<T, Engine::GameObject>) {
            return copy;
        } else {
            return copy->GetComponent<T>();
        }
    }

    // Keeps obj for reuse; nothing for null or an object being destroyed.
    void Despawn(T* obj) {
        if (obj == nullptr || Destroyed(*obj)) return;
        inactive.emplace_back(obj);
    }

    size_t waiting() const { return inactive.size(); }

    std::vector<Engine::Ref<T>> inactive;  // returned objects, the last one on top

private:
    static Engine::GameObject& ObjectOf(T& t) {
        if constexpr (std::is_same_v<T, Engine::GameObject>) {
            return t;
        } else {
            return t.gameObject();
        }
    }
    static bool Destroyed(T& t) {
        if constexpr (std::is_same_v<T, Engine::GameObject>) {
            return t.destroyPending();
        } else {
            return t.destroyed() || t.gameObject().destroyPending();
        }
    }

    Engine::Ref<T> template_;
};

}  // namespace Kestrune
