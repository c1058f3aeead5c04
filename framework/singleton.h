// Singleton<T>: the base of every framework service component (Profile, EventManager, GameManager
// ...). Instance() finds the one live T in the loaded scenes or creates it on a new object kept
// across scene loads; once an instance has been destroyed (or the world is being torn down) it
// answers null with a warning for the rest of the run.
//
// "The run" is one Engine::World: a new world (each test makes its own) starts with no instance and
// no shutdown, so tests stay independent without a reset call.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/component.h"
#include "engine/world.h"
#include "platform/log.h"

namespace Kestrune {

// The full name of a type with its namespaces joined by dots ("Kestrune.Profile"): the name the
// game's logs and its services' objects go by.
std::string FullTypeName(const std::type_info& info);

// Gives each world a run number, so class-wide singleton state can tell a new run from the old one.
class SingletonRun final : public Engine::Subsystem {
public:
    explicit SingletonRun(Engine::World&) : id_(NextId()) {}
    uint64_t id() const { return id_; }

    // The run number of the current world, 0 when there is none.
    static uint64_t Current();

private:
    static uint64_t NextId();
    uint64_t id_;
};

template <class T>
class Singleton : public Engine::Component {
public:
    // The one instance of T, found or created; null only once shutdown has begun (see above).
    static T* Instance() {
        std::lock_guard<std::recursive_mutex> hold(_lock);
        const uint64_t run = SingletonRun::Current();
        if (run != _run) {
            // A new world: the old instance and its shutdown belong to a finished run.
            _run = run;
            _instance = nullptr;
            _shuttingDown = false;
        }
        if (_shuttingDown) {
            Platform::Log::Warning("[Singleton] Instance '{}' already destroyed. Returning null.",
                                   FullTypeName(typeid(T)));
            return nullptr;
        }
        Engine::World* world = Engine::World::Current();
        if (world == nullptr) {
            Platform::Log::Error(
                "[Singleton] Instance '{}' asked for with no world running: make an "
                "Engine::World first (tests: a World in the fixture)",
                FullTypeName(typeid(T)));
            return nullptr;
        }
        if (T* held = _instance.Get()) return held;
        if (T* found = world->FindObjectOfType<T>()) {
            _instance = found;  // adopted where it is; it is not made persistent
            return found;
        }
        Engine::GameObject* object = world->CreateObject(FullTypeName(typeid(T)) + " (Singleton)");
        world->KeepAcrossLoads(object);
        // The creation hook (Awake) runs inside AddComponent; if it reaches Instance() again on this
        // thread, the recursive lock lets it in and the search above finds the new component.
        T* made = object->AddComponent<T>();
        _instance = made;
        return made;
    }

    // True once an instance of T was destroyed in this run.
    static bool ShuttingDown() { return _shuttingDown && _run == SingletonRun::Current(); }

protected:
    Singleton() = default;
    // A service is never copied by Instantiate: a copy would be a second instance.
    Singleton(const Singleton&) = delete;

    // Services that need their own teardown override OnSingletonDestroy, not OnDestroy.
    virtual void OnSingletonDestroy() {}

private:
    void OnDestroy() final {
        OnSingletonDestroy();
        _shuttingDown = true;
        if (_instance.Get() == this) _instance = nullptr;
    }

    static inline Engine::Ref<T> _instance;
    // Per T: one lock for each concrete service type; recursive because a service's creation hook
    // may use another member of its own class.
    static inline std::recursive_mutex _lock;
    static inline std::atomic<bool> _shuttingDown{false};
    static inline uint64_t _run = 0;
};

}  // namespace Kestrune
