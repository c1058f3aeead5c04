// World: one running game. It owns the object table, the scenes, time, input and the engine
// subsystems, and runs the frame (World::Frame). Game code reaches it through World::Current();
// there is one world at a time (a test makes its own).
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/subsystem.h"
#include "engine/time.h"

namespace Kestrune::Engine {

namespace Detail {
// A small number per subsystem type, given on first use, that indexes a world's table of its
// subsystems: World::Get<T> is a load, not a walk comparing type names.
uint32_t NextSubsystemKey();
template <class T>
uint32_t SubsystemKey() {
    static const uint32_t key = NextSubsystemKey();
    return key;
}
}  // namespace Detail

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world game code runs in (the most recently made one that still exists), or null.
    static World* Current() { return current_; }

    // --- objects ---
    // A new active object under `parent`, or a root of the target scene (see SceneSystem::target).
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // A template: an object tree held by the engine that never runs, to be copied with Instantiate.
    GameObject* CreateTemplate(std::string name);
    GameObject* FindTemplate(std::string_view name) const;

    // Deep copy of any tree (a template or a live object): every component copied with its field
    // values, every Ref into the copied tree pointing at the copy, Refs outside kept. The copy's
    // Awake and OnEnable run at once when it is active.
    GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, GameObject* parent, const glm::vec3& position,
                            const glm::quat& rotation);
    GameObject* Instantiate(const GameObject& original, const glm::vec3& position,
                            const glm::quat& rotation) {
        return Instantiate(original, nullptr, position, rotation);
    }

    // Destroys the object (and everything below it) at the end of the frame, or after `delay`
    // seconds of game time. Destroying twice is harmless.
    void Destroy(GameObject* object, float delay = 0.0f);
    void Destroy(Component* component, float delay = 0.0f);
    // Keeps a root object (and its subtree) when its scene is unloaded.
    void KeepAcrossLoads(GameObject* object);

    // Every live component of type T in the loaded scenes (and the persistent one), in hierarchy
    // order; inactive ones only when includeInactive.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    // First live object with that name (roots and below), or null.
    GameObject* Find(std::string_view name) const;

    // --- the frame ---
    // Runs one frame of `realDeltaSeconds` of real time: the phases of the frame order, in order.
    void Frame(double realDeltaSeconds);
    void SetRenderHook(std::function<void()> render) { render_ = std::move(render); }
    // Sends OnApplicationPause(paused) to every running component (focus lost: true, regained: false).
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return paused_; }

    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    Input& input() { return input_; }
    SceneSystem& scenes() { return *scenes_; }

    // The world's subsystem of type T (derived from Subsystem, constructible from World&), made on
    // first use.
    template <class T>
    T& Get();
    template <class T>
    T* TryGet() const;

    // --- invariants (checked between frames; see player/frame_invariants.h) ---
    // Whether destruction has gone through the object (it, or an object above it, was destroyed at
    // a frame's end) and it is still there: nothing of it may run or be moved any more. An object
    // whose Destroy waits for the end of this frame is not destroyed yet.
    bool DestroyedButPresent(const GameObject& object) const;
    // No destroyed component, nor any component of a destroyed or freed object, in the frame's
    // hook lists or waiting for Start: a failed KESTRUNE_ASSERT otherwise. Debug and sanitizer
    // builds only; nothing in Release.
    void CheckDestroyedStopped() const
#if defined(KESTRUNE_ASSERTS)
        ;
#else
    {
    }
#endif

    // Number of components that receive Update (for benchmarks and diagnostics).
    size_t runningComponents() const {
        const auto h = static_cast<size_t>(LoopHook::Update);
        return loops_[h].size() - loopHoles_[h];
    }

    // Runs `f` (a call of one of c's hooks) with the same guard as the engine's own hooks: an
    // exception is logged with the hook, component and object, and the caller goes on. For engine
    // subsystems that send hooks themselves (physics trigger events).
    template <class F>
    void Dispatch(Component& c, const char* hook, F&& f) {
        Call(c, hook, std::forward<F>(f));
    }

    // --- object table (used by Ref) ---
    GameObject* Resolve(ObjectId id) const;
    // The component in `slot` of the live object `id`, or null.
    Component* ResolveComponent(ObjectId id, uint32_t slot) const {
        if (id.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.index];
        if (s.generation != id.generation || s.object == nullptr || slot >= s.componentCount) return nullptr;
        return s.components[slot].get();
    }
    // The name of the object `id` names, alive or the last one freed from its slot; empty when
    // the slot has been freed again since (for error messages).
    std::string LastNameOf(ObjectId id) const;

private:
    // Calls visit(T*) for the components FindObjectsOfType lists, in its order, until it returns false.
    template <class T, class F>
    void ForEachOfType(bool includeInactive, F&& visit) const;
    friend class GameObject;
    friend class Component;
    friend class SceneSystem;

    ObjectId Register(GameObject* object);
    void Unregister(GameObject& object);
    // The object's components_ changed (one added, or all cleared): its slot's view follows.
    void NoteComponents(const GameObject& object) {
        Slot& s = slots_[object.id_.index];
        if (s.object != &object) return;
        s.components = object.components_.data();
        s.componentCount = static_cast<uint32_t>(object.components_.size());
    }

    // Lifecycle plumbing.
    void ActivateComponents(GameObject& object);
    void DeactivateComponents(GameObject& object);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void Schedule(Component& c);
    void Unschedule(Component& c);
    void AddToLoops(Component& c);
    void ForgetComponent(Component& c);

    // Guarded dispatch: an exception in game code is logged with the component and object, and
    // the frame goes on.
    template <class F>
    void Call(Component& c, const char* hook, F&& f);
    void ReportException(Component& c, const char* hook, const char* what);
    template <class F>
    void ForEachRunning(LoopHook list, const char* hook, F&& f);

    void RunStarts();
    void FlushDestruction();
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& c);
    void CompactRunning();
    GameObject* NewObject(std::string name, GameObject* parent, Scene* scene);
    GameObject* CopyTree(const GameObject& original, GameObject* parent, Scene* scene);

    // What resolving a Ref reads, 24 bytes a slot: the object, and its component slots seen from
    // here (the data of its components_, kept by NoteComponents), so that a component reference
    // goes from the table to the component without reading the object. The names of freed
    // objects (for messages only) are kept apart, in lastNames_, so that they do not spread the
    // table over the cache.
    struct Slot {
        GameObject* object = nullptr;
        const std::unique_ptr<Component>* components = nullptr;
        uint32_t generation = 1;
        uint32_t componentCount = 0;
    };
    std::vector<Slot, LargeArrayAllocator<Slot>> slots_;  // on huge pages of its own once large
    // The name of the object a slot held last, by slot index, with that object's generation (a
    // reference to an older one gets no name): made when the slot's first object is freed (a
    // battle frees few of its objects).
    struct FreedName {
        uint32_t generation = 0;
        SharedString name;
    };
    std::vector<std::unique_ptr<FreedName>> lastNames_;
    std::vector<uint32_t> freeSlots_;

    std::unique_ptr<SceneSystem> scenes_;
    TimeState time_;
    Input input_;
    double fixedAccumulator_ = 0.0;
    bool paused_ = false;
    std::function<void()> render_;

    // Per loop hook, the components that are started, active and enabled and whose type overrides
    // the hook, in the order they started; a removed one leaves null until compaction.
    std::array<std::vector<Component*>, kLoopHooks> loops_;
    std::array<size_t, kLoopHooks> loopHoles_{};
    // Components enabled but not yet started.
    std::vector<Component*> starting_;

    struct DestroyRequest {
        ObjectId object;
        uint32_t slot;  // Ref<GameObject>::kObjectSlot for the object itself
        double due;     // game time
    };
    std::vector<DestroyRequest> destroyQueue_;
    std::vector<DestroyRequest> delayedDestroys_;

    std::vector<std::unique_ptr<Subsystem>> subsystems_;  // in the order made (the order they step in)
    std::vector<Subsystem*> subsystemsByKey_;             // by Detail::SubsystemKey<T>(); null: not made

    World* previous_ = nullptr;
    static inline World* current_ = nullptr;
};

template <class F>
void World::Call(Component& c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        ReportException(c, hook, e.what());
    }
}

template <class T>
T& World::Get() {
    if (T* existing = TryGet<T>()) return *existing;
    auto made = std::make_unique<T>(*this);
    T* raw = made.get();
    subsystems_.push_back(std::move(made));
    const uint32_t key = Detail::SubsystemKey<T>();
    if (key >= subsystemsByKey_.size()) subsystemsByKey_.resize(key + 1, nullptr);
    subsystemsByKey_[key] = raw;
    return *raw;
}

template <class T>
T* World::TryGet() const {
    const uint32_t key = Detail::SubsystemKey<T>();
    return key < subsystemsByKey_.size() ? static_cast<T*>(subsystemsByKey_[key]) : nullptr;
}

// One walk for both searches: the live scenes in order, each object tree in pre-order (below an
// inactive object only with includeInactive), each object's components in slot order.
template <class T, class F>
void World::ForEachOfType(bool includeInactive, F&& visit) const {
    bool going = true;
    scenes_->ForEachLiveScene([&](Scene& scene) {
        for (const auto& root : scene.roots_) {
            if (!going) return;
            root->ForEachInTree([&](GameObject& go) {
                if (!going || (!includeInactive && !go.activeInHierarchy_)) return false;
                for (const auto& c : go.components_) {
                    if (!c || c->destroyed()) continue;
                    T* t = GameObject::CastComponent<T>(c.get());
                    if (t != nullptr && (includeInactive || t->enabled()) && !visit(t)) {
                        going = false;
                        return false;
                    }
                }
                return true;
            });
        }
    });
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    ForEachOfType<T>(includeInactive, [&](T* t) {
        out.push_back(t);
        return true;
    });
    return out;
}

// The first of FindObjectsOfType's list, found by the same walk stopped there.
template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    ForEachOfType<T>(includeInactive, [&](T* t) {
        found = t;
        return false;
    });
    return found;
}

}  // namespace Kestrune::Engine
