// SceneManager: owns every screen once loaded and performs open, close and reload requests one
// at a time. Requests queue; the next starts (at most one per frame) only once the running one
// has finished, which for an animated request means once its in or out animation has reported.
// Visible full scenes hang under the "scenes" node, visible popups under "popups" with a dark
// shield between them, parked screens (aliveAfterClose) under the inactive "pool". The back key
// goes to the top popup, else to the top full scene.
#pragma once

#include <any>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/game_object.h"
#include "engine/ui/ui_image.h"
#include "framework/scene_base.h"
#include "framework/scene_id.h"
#include "framework/singleton.h"

namespace Kestrune {

class SceneShield;
class LoadingShield;

// Request records.
struct Action {
    enum class ActionType : int32_t {
        OpenScene = 0,
        CloseScene = 1,
        CloseScenes = 2,
        PreloadScene = 3,
        ReloadScene = 4,
        ReloadScenes = 5,
        OpenPopup = 6,
        ClosePopup = 7,
        ClosePopups = 8,
    };
    explicit Action(ActionType type) : Type(type) {}
    virtual ~Action() = default;
    ActionType Type;
};

struct SceneAction : Action {
    SceneAction(ActionType type, SceneID id) : Action(type), SceneId(id) {}
    SceneID SceneId;
};

struct SceneOpenAction : SceneAction {
    SceneOpenAction(SceneID id, std::any data, SceneOpenType openType)
        : SceneAction(ActionType::OpenScene, id), OpenType(openType), Data(std::move(data)) {}
    SceneOpenType OpenType;
    std::any Data;
};

struct SceneReloadAction : SceneAction {
    SceneReloadAction(SceneID id, std::any data)
        : SceneAction(ActionType::ReloadScene, id), Data(std::move(data)) {}
    std::any Data;
    int Index = 0;  // the scene's place among the visible scenes, found while the request runs
};

struct PopupOpenAction : Action {
    PopupOpenAction(SceneID id, std::any data)
        : Action(ActionType::OpenPopup), SceneId(id), Data(std::move(data)) {}
    SceneID SceneId;
    std::any Data;
};

class SceneManager : public Singleton<SceneManager> {
public:
    using ActionType = Action::ActionType;

    // Content of the manager (made with defaults in Awake when not set).
    Engine::Ref<Engine::UiImage> loadingScreen;  // the boot splash
    Engine::Ref<SceneShield> popupShield;
    Engine::Ref<LoadingShield> loadingShield;

    // --- requests (each appends one request and returns) ---
    static void OpenScene(SceneID sceneId, std::any data = {},
                          SceneOpenType openType = SceneOpenType::Additive);
    static void PreloadScene(SceneID sceneId);
    static void CloseScene();  // the top full scene
    static void CloseScene(SceneID sceneId);
    static void CloseScenes();
    static void OpenPopup(SceneID sceneId, std::any data = {});
    static void ClosePopup();
    static void ClosePopups();
    static void ReloadScenes();
    static void ReloadScene(SceneID sceneId, std::any data = {});

    // --- at once ---
    static void ShowLoading(bool loadingAnimationEnabled = true, float opacity = 0.7f,
                            std::function<void()> onComplete = {});
    static void HideLoading();
    static void HideSplash();
    static SceneBase* GetLoadedScene(SceneID sceneId);
    static SceneID GetSceneID(std::string_view name) { return SceneNames::GetSceneID(name); }

    // Completion reports of screens and popup animations.
    static void OnSceneAnimatedIn(SceneBase& scene);
    static void OnSceneAnimatedOut(SceneBase& scene);

    // --- read access (diagnostics and tests) ---
    std::vector<SceneBase*> visibleScenes() const;
    std::vector<SceneBase*> visiblePopups() const;
    size_t queuedRequests() const { return _actions.size(); }
    const Action* runningRequest() const { return _action.get(); }
    Engine::GameObject* sceneNode() const { return _sceneNode.Get(); }
    Engine::GameObject* popupNode() const { return _popupNode.Get(); }
    Engine::GameObject* poolNode() const { return _pool.Get(); }

    void Awake() override;
    void Update() override;

private:
    static void Enqueue(std::unique_ptr<Action> action);
    void StartRequest();
    void Finish() { _action.reset(); }
    void LoadScene(SceneID sceneId);
    void OnEngineSceneLoaded(Engine::Scene& scene);
    void TakeOver(SceneBase& scene);
    void ConsumeScene(SceneBase& scene);
    void TakeOverLoadedScenes();
    void MakeDefaultContent();
    SceneBase* Held(SceneID sceneId) const;
    // Enters the scene in the name map; a name already held is refused with an error line and
    // false (the held scene stays, the caller drops the new one).
    bool Hold(const std::string& name, SceneBase& scene);
    void Forget(SceneBase& scene);
    void AnimatedIn(SceneBase& scene);
    void AnimatedOut(SceneBase& scene);

    Engine::Ref<Engine::GameObject> _sceneNode, _popupNode, _pool;
    std::unique_ptr<Action> _action;
    std::deque<std::unique_ptr<Action>> _actions;
    std::vector<Engine::Ref<SceneBase>> _visibleScenes;
    std::vector<Engine::Ref<SceneBase>> _visiblePopups;
    std::unordered_map<std::string, Engine::Ref<SceneBase>> _scenes;
    std::string loadingName_;  // the engine scene the running request waits for
};

}  // namespace Kestrune
