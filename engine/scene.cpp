/*
 * Carries scenes through a deferred life: queued, built, live, unloading, gone. LoadAdditive only
 * queues a name; FinishPendingLoads later creates the scene, runs its builder while it is not
 * live, then activates the roots and sends the notifications. Unload marks a scene and asks the
 * world to destroy its roots, and FinishUnloads drops it once its root list is empty. While a
 * builder runs, building_ steers new root objects into its scene; otherwise they go to active_.
 */
#include "engine/scene.h"

#include <algorithm>

#include "engine/world.h"
#include "platform/log.h"

namespace Kestrune::Engine {

using Platform::Log;

// Defined here because the header only forward-declares GameObject, and destroying the owned roots
// needs the complete type.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_)
        out.push_back(r.get());
    return out;
}

// The two built-in scenes have negative handles and stay out of scenes_, so Find and loaded() do
// not report them. "Untitled" takes handle 0 and later loads count from 1. Plain new is used
// because Scene's constructor is private to its friends.
SceneSystem::SceneSystem(World& world)
    : world_(world),
      persistent_(new Scene("DontDestroyOnLoad", -1, true)),
      templates_(new Scene("Templates", -2, false)),
      active_(nullptr) {
    // Like a freshly started player, the world begins with one empty loaded scene.
    scenes_.push_back(std::unique_ptr<Scene>(new Scene("Untitled", 0, true)));
    active_ = scenes_.back().get();
}

SceneSystem::~SceneSystem() {
    // Free objects while the scene lists still exist (an object's destructor may look at its scene).
    for (auto& s : scenes_)
        s->roots_.clear();
    persistent_->roots_.clear();
    templates_->roots_.clear();
}

void SceneSystem::Register(std::string name, Builder builder) {
    builders_[std::move(name)] = std::move(builder);
}

bool SceneSystem::IsRegistered(std::string_view name) const {
    return builders_.count(std::string(name)) != 0;
}

bool SceneSystem::LoadAdditive(std::string_view name, LoadedCallback onLoaded) {
    if (!IsRegistered(name)) {
        Log::Error(
            "scene '{}' is not registered: register its builder with SceneSystem::Register before loading it",
            name);
        return false;
    }
    pending_.push_back({std::string(name), std::move(onLoaded)});
    return true;
}

void SceneSystem::FinishPendingLoads() {
    if (pending_.empty()) return;
    std::vector<Pending> batch;
    batch.swap(pending_);  // loads asked for by builders or notifications complete next frame
    for (Pending& p : batch) {
        // The builder is looked up now, not when the load was queued, so registering the name
        // again in between makes the newer one run.
        auto it = builders_.find(p.name);
        if (it == builders_.end()) continue;
        scenes_.push_back(std::unique_ptr<Scene>(new Scene(p.name, nextHandle_++, false)));
        // The reference stays valid if scenes_ grows, since the vector holds pointers and the
        // Scene itself does not move.
        Scene& scene = *scenes_.back();
        // The scene is not live while its builder runs: every object is complete (fields set,
        // children made) before the first Awake, as when a stored scene is read.
        Scene* outer = building_;
        building_ = &scene;
        try {
            it->second(scene);
        } catch (const std::exception& e) {
            Log::Error("building scene '{}' failed: {}", p.name, e.what());
        }
        building_ = outer;
        scene.live_ = true;
        // Indexed, with the size read again each time: activating an object may add roots to this
        // scene, which would invalidate iterators, and those new roots are visited too.
        for (size_t i = 0; i < scene.roots_.size(); ++i)
            scene.roots_[i]->RefreshActive();
        if (p.onLoaded) p.onLoaded(scene);
        // A copy, so a listener may register another during the loop; the new one hears from the
        // next scene onwards.
        auto listeners = loadedListeners_;
        for (auto& l : listeners)
            l(scene);
    }
}

void SceneSystem::Unload(Scene& scene) {
    if (scene.unloading_ || &scene == persistent_.get() || &scene == templates_.get()) return;
    Scene* next = nullptr;
    // Looks for another loaded scene, the earliest in load order, to become active if this one
    // was. Without one the unload is refused, so active_ is not left on a scene about to be freed.
    for (const auto& s : scenes_) {
        if (s.get() != &scene && s->isLoaded()) {
            next = s.get();
            break;
        }
    }
    if (next == nullptr) {
        Log::Warning("scene '{}' is the only loaded scene and stays: load another before unloading it",
                     scene.name());
        return;
    }
    // From here isLoaded() is false, so Find, loaded() and ForEachLiveScene skip the scene
    // although its objects still exist.
    scene.unloading_ = true;
    for (const auto& root : scene.roots_)
        world_.Destroy(root.get());
    if (active_ == &scene) active_ = next;
}

bool SceneSystem::Unload(std::string_view name) {
    // Several loaded scenes may share a name; Find gives the earliest, so each call unloads one of
    // them.
    Scene* s = Find(name);
    if (s == nullptr) {
        Log::Warning("scene '{}' is not loaded, nothing to unload", name);
        return false;
    }
    Unload(*s);
    return true;
}

void SceneSystem::FinishUnloads() {
    // The index advances only past scenes that stay. After an erase the next scene has moved into
    // place i and would otherwise be skipped.
    for (size_t i = 0; i < scenes_.size();) {
        Scene& s = *scenes_[i];
        if (!s.unloading_) {
            ++i;
            continue;
        }
        if (!s.roots_.empty()) {  // made during the flush: they go next frame
            for (const auto& root : s.roots_)
                world_.Destroy(root.get());
            ++i;
            continue;
        }
        // Listeners run before the erase because it frees the Scene. They can still read its name
        // and handle, but its roots are gone, and they must not keep the reference.
        auto listeners = unloadedListeners_;
        for (auto& l : listeners)
            l(s);
        scenes_.erase(scenes_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

std::vector<Scene*> SceneSystem::loaded() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_) {
        if (s->isLoaded()) out.push_back(s.get());
    }
    return out;
}

Scene* SceneSystem::Find(std::string_view name) const {
    for (const auto& s : scenes_) {
        if (s->isLoaded() && s->name() == name) return s.get();
    }
    return nullptr;
}

}  // namespace Kestrune::Engine
