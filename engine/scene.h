// Engine scenes: a scene is a named set of root objects, built by a function registered under its
// name. Loading is additive and completes at the start of the next frame, after which a loaded
// notification is sent. Two scenes are always there: the persistent one (objects kept across
// loads) and the hidden template store (never live, so templates never run).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/object_memory.h"

namespace Kestrune::Engine {

class GameObject;
class World;

class Scene {
public:
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    // True once built and until it is unloaded; objects of a scene that is not live do not run.
    bool isLoaded() const { return live_ && !unloading_; }
    std::vector<GameObject*> rootObjects() const;
    size_t rootCount() const { return roots_.size(); }

private:
    friend class World;
    friend class GameObject;
    friend class SceneSystem;
    Scene(std::string name, int handle, bool live) : name_(std::move(name)), handle_(handle), live_(live) {}

    std::string name_;
    int handle_;
    bool live_;
    bool unloading_ = false;
    ObjectVector<std::unique_ptr<GameObject>> roots_;
};

class SceneSystem {
public:
    using Builder = std::function<void(Scene&)>;
    using LoadedCallback = std::function<void(Scene&)>;

    explicit SceneSystem(World& world);
    ~SceneSystem();

    // Registers the function that fills a scene with its objects. Registering a name again replaces it.
    void Register(std::string name, Builder builder);
    bool IsRegistered(std::string_view name) const;

    // Asks for the scene to be built at the start of the next frame; `onLoaded` runs right after it
    // is built. An unregistered name is refused with an error line and returns false.
    bool LoadAdditive(std::string_view name, LoadedCallback onLoaded = {});
    // Destroys the scene's objects at the end of the frame and forgets the scene.
    void Unload(Scene& scene);
    bool Unload(std::string_view name);
    size_t pendingLoads() const { return pending_.size(); }

    // Loaded scenes in load order, the initial "Untitled" one first (not the persistent scene nor
    // the template store).
    std::vector<Scene*> loaded() const;
    Scene* Find(std::string_view name) const;
    Scene& active() const { return *active_; }
    void SetActive(Scene& scene) { active_ = &scene; }
    Scene& persistent() const { return *persistent_; }
    Scene& templates() const { return *templates_; }

    // Sent after every scene load and before every scene is forgotten.
    void OnSceneLoaded(LoadedCallback callback) { loadedListeners_.push_back(std::move(callback)); }
    void OnSceneUnloaded(LoadedCallback callback) { unloadedListeners_.push_back(std::move(callback)); }

    // The scene that new root objects go to: the one being built, else the active one.
    Scene& target() const { return building_ ? *building_ : *active_; }

    // Every scene whose objects run (loaded ones and the persistent one).
    template <class F>
    void ForEachLiveScene(F&& f) const {
        f(*persistent_);
        for (const auto& s : scenes_) {
            if (s->isLoaded()) f(*s);
        }
    }

private:
    friend class World;
    void FinishPendingLoads();  // frame phase 1
    void FinishUnloads();       // after destruction (phase 7)

    struct Pending {
        std::string name;
        LoadedCallback onLoaded;
    };

    World& world_;
    std::unordered_map<std::string, Builder> builders_;
    std::vector<Pending> pending_;
    std::vector<std::unique_ptr<Scene>> scenes_;  // loaded (and unloading) scenes
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> templates_;
    Scene* active_ = nullptr;
    Scene* building_ = nullptr;
    int nextHandle_ = 1;
    std::vector<LoadedCallback> loadedListeners_, unloadedListeners_;
};

}  // namespace Kestrune::Engine
