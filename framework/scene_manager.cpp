// The scene manager's request queue, loading and take-over of screens, and their disposal.
#include "framework/scene_manager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/tween/tween_service.h"
#include "engine/ui/canvas.h"
#include "engine/world.h"
#include "framework/popup_animation.h"
#include "framework/scene_shield.h"
#include "platform/log.h"

namespace Kestrune {

using Engine::GameObject;
using Engine::Ref;
using Engine::World;
using Platform::Log;

// ---------------------------------------------------------------- SceneBase, Popup

void SceneBase::AnimateIn() {
    SceneManager::OnSceneAnimatedIn(*this);
}
void SceneBase::AnimateOut() {
    SceneManager::OnSceneAnimatedOut(*this);
}

// With an animation the base report is skipped, so the PopupAnimation has to see to it that
// OnSceneAnimatedIn is called when it ends; without one the popup reports at once. A reference to
// a destroyed animation counts as none.
void Popup::AnimateIn() {
    if (PopupAnimation* a = animation.Get()) {
        a->AnimateIn();
    } else {
        SceneBase::AnimateIn();
    }
}

void Popup::AnimateOut() {
    if (PopupAnimation* a = animation.Get()) {
        a->AnimateOut();
    } else {
        SceneBase::AnimateOut();
    }
}

// ---------------------------------------------------------------- requests

void SceneManager::Enqueue(std::unique_ptr<Action> action) {
    // Without a manager the request is dropped with its data. Type must match the class of the
    // object, because StartRequest, TakeOver and AnimatedOut downcast by it with static_cast.
    if (SceneManager* m = Instance()) m->_actions.push_back(std::move(action));
}

void SceneManager::OpenScene(SceneID id, std::any data, SceneOpenType openType) {
    Enqueue(std::make_unique<SceneOpenAction>(id, std::move(data), openType));
}
void SceneManager::PreloadScene(SceneID id) {
    Enqueue(std::make_unique<SceneAction>(ActionType::PreloadScene, id));
}
void SceneManager::CloseScene() {
    // END stands for the top visible scene, which is chosen when the request starts, not when it
    // is queued.
    Enqueue(std::make_unique<SceneAction>(ActionType::CloseScene, SceneID::END));
}
void SceneManager::CloseScene(SceneID id) {
    Enqueue(std::make_unique<SceneAction>(ActionType::CloseScene, id));
}
void SceneManager::CloseScenes() {
    Enqueue(std::make_unique<Action>(ActionType::CloseScenes));
}
void SceneManager::OpenPopup(SceneID id, std::any data) {
    Enqueue(std::make_unique<PopupOpenAction>(id, std::move(data)));
}
void SceneManager::ClosePopup() {
    Enqueue(std::make_unique<Action>(ActionType::ClosePopup));
}
void SceneManager::ClosePopups() {
    Enqueue(std::make_unique<Action>(ActionType::ClosePopups));
}
void SceneManager::ReloadScenes() {
    Enqueue(std::make_unique<Action>(ActionType::ReloadScenes));
}
void SceneManager::ReloadScene(SceneID id, std::any data) {
    Enqueue(std::make_unique<SceneReloadAction>(id, std::move(data)));
}

// ---------------------------------------------------------------- immediate operations

void SceneManager::ShowLoading(bool loadingAnimationEnabled, float opacity,
                               std::function<void()> onComplete) {
    // Acts at once and not through the queue. With no manager or no live shield, onComplete is
    // dropped without being called.
    SceneManager* m = Instance();
    if (m == nullptr) return;
    if (LoadingShield* s = m->loadingShield.Get())
        s->Show(loadingAnimationEnabled, opacity, std::move(onComplete));
}

void SceneManager::HideLoading() {
    SceneManager* m = Instance();
    if (m == nullptr) return;
    if (LoadingShield* s = m->loadingShield.Get()) s->Hide();
}

void SceneManager::HideSplash() {
    SceneManager* m = Instance();
    if (m == nullptr) return;
    Engine::UiImage* splash = m->loadingScreen.Get();
    if (splash == nullptr) return;
    GameObject* holder = splash->gameObject().parent();
    if (holder == nullptr || !holder->activeSelf()) return;
    auto& tweens = World::Current()->Get<Engine::TweenService>();
    // The fade outlives this call; the Ref lets OnComplete find out whether the holder still
    // exists.
    Ref<GameObject> parent(holder);
    tweens
        .To(
            *splash, [](Engine::UiImage& i) { return i.opacity(); },
            [](Engine::UiImage& i, float a) { i.SetOpacity(a); }, 0.0f, 0.2f)
        .OnComplete([parent] {
            if (GameObject* p = parent.Get()) p->SetActive(false);
        });
}

SceneBase* SceneManager::GetLoadedScene(SceneID id) {
    SceneManager* m = Instance();
    return m ? m->Held(id) : nullptr;
}

// Finds a screen the manager holds, whether shown, covered or parked in the pool; null too when
// the entry's screen has been destroyed. GameManager, END and out-of-range identifiers share the
// key "InvalidScene".
SceneBase* SceneManager::Held(SceneID id) const {
    auto it = _scenes.find(std::string(SceneNames::GetSceneName(id)));
    return it == _scenes.end() ? nullptr : it->second.Get();
}

std::vector<SceneBase*> SceneManager::visibleScenes() const {
    std::vector<SceneBase*> out;
    for (const auto& s : _visibleScenes) {
        if (SceneBase* p = s.Get()) out.push_back(p);
    }
    return out;
}

std::vector<SceneBase*> SceneManager::visiblePopups() const {
    std::vector<SceneBase*> out;
    for (const auto& s : _visiblePopups) {
        if (SceneBase* p = s.Get()) out.push_back(p);
    }
    return out;
}

// ---------------------------------------------------------------- life

void SceneManager::Awake() {
    World& world = *World::Current();
    _visibleScenes.reserve(4);
    _visiblePopups.reserve(4);
    _scenes.reserve(10);
    Ref<SceneManager> self(this);
    world.scenes().OnSceneLoaded([self](Engine::Scene& scene) {
        if (SceneManager* m = self.Get()) m->OnEngineSceneLoaded(scene);
    });
    // The pool is inactive, so whatever is parked below it stays hidden whatever its own flag
    // says. The nodes and shields have to exist before TakeOverLoadedScenes, which hangs screens
    // below the nodes and places the popup shield between them.
    _pool = world.CreateObject("pool", &gameObject());
    _pool->SetActive(false);
    _sceneNode = world.CreateObject("scenes", &gameObject());
    _popupNode = world.CreateObject("popups", &gameObject());
    MakeDefaultContent();
    TakeOverLoadedScenes();
}

void SceneManager::MakeDefaultContent() {
    World& world = *World::Current();
    if (!popupShield) {
        popupShield = MakeShield<SceneShield>(world, "PopupShield", gameObject(), 0);
    }
    if (!loadingShield) {
        loadingShield = MakeShield<LoadingShield>(world, "LoadingShield", gameObject(), 100);
    }
}

void SceneManager::TakeOverLoadedScenes() {
    World& world = *World::Current();
    for (Engine::Scene* scene : world.scenes().loaded()) {
        SceneBase* found = nullptr;
        for (GameObject* root : scene->rootObjects()) {
            // Skips the tree the manager itself sits in: screens taken over in earlier passes now
            // hang there and would be found again.
            if (root == &gameObject() || gameObject().IsDescendantOf(*root)) continue;
            found = root->GetComponentInChildren<SceneBase>(true);
            if (found != nullptr) break;
        }
        if (found == nullptr) continue;
        if (!Hold(scene->name(), *found)) {
            world.scenes().Unload(*scene);
            continue;
        }
        // An engine scene name outside SceneNames gives END here, though the screen is still held
        // under its own name.
        found->ID = SceneNames::GetSceneID(scene->name());
        found->gameObject().SetName(scene->name());
        if (found->isPopup()) {
            _visiblePopups.emplace_back(found);
            found->gameObject().SetParent(_popupNode.Get(), false);
        } else {
            _visibleScenes.emplace_back(found);
            found->gameObject().SetParent(_sceneNode.Get(), false);
        }
        world.scenes().Unload(*scene);
    }
    // Drawing order: scenes, then the shield, then popups.
    if (SceneShield* shield = popupShield.Get()) {
        shield->gameObject().SetParent(&gameObject(), false);
        shield->gameObject().SetSiblingIndex(_sceneNode->siblingIndex() + 1);
    }
}

// ---------------------------------------------------------------- the frame

void SceneManager::Update() {
    const Engine::Input& input = World::Current()->input();
    // Popups come before scenes, and the last entry is the top one. This runs even while a request
    // is active; what the screen queues in answer waits its turn.
    if (input.keyDown(Engine::Key::Escape) || input.backPressed()) {
        if (!_visiblePopups.empty()) {
            if (SceneBase* top = _visiblePopups.back().Get()) top->OnBackButtonPressed();
        } else if (!_visibleScenes.empty()) {
            if (SceneBase* top = _visibleScenes.back().Get()) top->OnBackButtonPressed();
        }
    }
    // One request at a time: _action stays set through loading and animation, possibly over many
    // frames, and holds the queue until the request finishes.
    if (_action || _actions.empty()) return;
    _action = std::move(_actions.front());
    _actions.pop_front();
    StartRequest();
}

namespace {

// Removes and returns the last live entry (entries of destroyed screens are dropped on the way).
SceneBase* PopLast(std::vector<Ref<SceneBase>>& list) {
    while (!list.empty()) {
        SceneBase* s = list.back().Get();
        list.pop_back();
        if (s != nullptr) return s;
    }
    return nullptr;
}

}  // namespace

// Starts the request in _action. Each path must either finish it now or begin something that
// finishes it later: LoadScene leads to TakeOver, and AnimateOut to AnimatedOut through the
// screen's report. A path that did neither would leave _action set and stop the queue.
void SceneManager::StartRequest() {
    Action& a = *_action;
    switch (a.Type) {
        case ActionType::OpenScene:
        case ActionType::PreloadScene:
            LoadScene(static_cast<SceneAction&>(a).SceneId);
            return;
        case ActionType::CloseScene: {
            const SceneID id = static_cast<SceneAction&>(a).SceneId;
            if (id == SceneID::END) {
                SceneBase* top = PopLast(_visibleScenes);
                if (top == nullptr) return Finish();
                return top->AnimateOut();
            }
            SceneBase* held = Held(id);
            // Popups are left to ClosePopup, which also handles the shield and the popup beneath.
            if (held == nullptr || held->isPopup()) return Finish();
            // The scene leaves the list before its animation starts, so AnimatedOut has only to
            // consume it. Dead references go in the same sweep.
            std::erase_if(_visibleScenes, [&](const Ref<SceneBase>& r) { return r.Get() == held || !r; });
            return held->AnimateOut();
        }
        case ActionType::CloseScenes: {
            auto visible = std::move(_visibleScenes);
            _visibleScenes.clear();
            for (auto& s : visible) {
                if (SceneBase* p = s.Get()) ConsumeScene(*p);
            }
            return Finish();
        }
        case ActionType::ReloadScene: {
            auto& reload = static_cast<SceneReloadAction&>(a);
            SceneBase* held = Held(reload.SceneId);
            if (held == nullptr || !held->gameObject().activeInHierarchy()) return Finish();
            if (held->aliveAfterClose) {
                held->Init(reload.Data);
                return Finish();
            }
            reload.Index = static_cast<int>(held->gameObject().siblingIndex());
            std::erase_if(_visibleScenes, [&](const Ref<SceneBase>& r) { return r.Get() == held || !r; });
            // Has to precede LoadScene: while _scenes still named the old screen, Held could
            // return it and no new one would be loaded.
            Forget(*held);
            World::Current()->Destroy(&held->gameObject());
            return LoadScene(reload.SceneId);
        }
        case ActionType::ReloadScenes: {
            auto visible = std::move(_visibleScenes);
            _visibleScenes.clear();
            for (auto& s : visible) {
                SceneBase* p = s.Get();
                if (p == nullptr) continue;
                // Each scene is queued as an additive open, bottom first, so the stacking order
                // returns; Single would close the ones reopened before it. They join the back of
                // the queue, behind requests already waiting, and Init receives an empty std::any.
                _actions.push_back(
                    std::make_unique<SceneOpenAction>(p->ID, std::any{}, SceneOpenType::Additive));
                ConsumeScene(*p);
            }
            return Finish();
        }
        case ActionType::OpenPopup: {
            auto& open = static_cast<PopupOpenAction&>(a);
            SceneBase* held = Held(open.SceneId);
            if (held != nullptr && held->gameObject().activeInHierarchy()) return Finish();
            // Clearing dead entries first makes back() below a live popup and lets empty() mean
            // that none is open.
            std::erase_if(_visiblePopups, [](const Ref<SceneBase>& r) { return !r; });
            if (_visiblePopups.empty()) {
                if (SceneShield* shield = popupShield.Get()) shield->Show(0.8f);
                return LoadScene(open.SceneId);
            }
            // The new popup is not loaded yet: the current top animates out first, and AnimatedOut
            // then hides it and calls LoadScene.
            return _visiblePopups.back()->AnimateOut();
        }
        case ActionType::ClosePopup:
        case ActionType::ClosePopups: {
            SceneBase* top = PopLast(_visiblePopups);
            if (top == nullptr) return Finish();
            // The shield goes as the last popup starts to leave, not after its animation. When
            // ClosePopups has more popups below, AnimatedOut hides it.
            if (_visiblePopups.empty()) {
                if (SceneShield* shield = popupShield.Get()) shield->Hide();
            }
            return top->AnimateOut();
        }
    }
    const int32_t value = static_cast<int32_t>(a.Type);
    // a refers into _action, so its value is read before the reset. Clearing it lets later
    // requests start after the throw.
    _action.reset();
    throw std::invalid_argument("SceneManager: request type " + std::to_string(value) +
                                " is not an ActionType (OpenScene 0 .. ClosePopups 8)");
}

// Gets the screen for the current request. A held one that is hidden or parked is activated and
// handed to TakeOver; if none is held, its engine scene is loaded and OnEngineSceneLoaded carries
// on. A held screen already active outside the pool ends the request with no Init or animation.
void SceneManager::LoadScene(SceneID id) {
    const std::string name(SceneNames::GetSceneName(id));
    SceneBase* held = Held(id);
    if (held == nullptr) {
        // Set before LoadAdditive so that the loaded callback recognises the scene even if it runs
        // inside that call.
        loadingName_ = name;
        if (!World::Current()->scenes().LoadAdditive(name)) {
            Log::Error(
                "SceneManager: screen '{}' cannot be loaded (its builder is not registered); request dropped",
                name);
            loadingName_.clear();
            Finish();
        }
        return;
    }
    if (held->gameObject().activeSelf() && held->gameObject().parent() != _pool.Get()) return Finish();
    // A parked screen is still below the inactive pool, so it does not show until TakeOver moves
    // it; a preload makes it inactive again there.
    held->gameObject().SetActive(true);
    TakeOver(*held);
}

void SceneManager::OnEngineSceneLoaded(Engine::Scene& scene) {
    // Ignores engine scenes that no request waits for. Clearing the name afterwards makes a second
    // load of the same name pass by.
    if (!_action || loadingName_.empty() || scene.name() != loadingName_) return;
    loadingName_.clear();
    SceneBase* found = nullptr;
    for (GameObject* root : scene.rootObjects()) {
        found = root->GetComponentInChildren<SceneBase>(true);
        if (found != nullptr) break;
    }
    if (found == nullptr) {
        Log::Error(
            "SceneManager: scene '{}' has no scene component (Scene or Popup) on or below its root objects; "
            "add one to its builder. The request is dropped",
            scene.name());
        return Finish();
    }
    if (!Hold(scene.name(), *found)) {
        World::Current()->scenes().Unload(scene);
        return Finish();
    }
    // TakeOver reads the identifier back from the object's name, so the name must be set before
    // it.
    found->gameObject().SetName(scene.name());
    TakeOver(*found);
    // Comes only after TakeOver has moved the screen into the manager's own tree.
    World::Current()->scenes().Unload(scene);
}

bool SceneManager::Hold(const std::string& name, SceneBase& scene) {
    Ref<SceneBase>& entry = _scenes[name];
    if (entry && entry.Get() != &scene) {
        Log::Error(
            "SceneManager: a second scene named '{}' was loaded while the manager holds one; the held "
            "one is kept and the new one dropped. Open screens through the SceneManager (OpenScene, "
            "PreloadScene) instead of loading their engine scene directly",
            name);
        return false;
    }
    entry = &scene;
    return true;
}

// Puts a loaded or pooled screen under the node its request calls for, sets its ID and, except for
// a preload, runs Init before AnimateIn. AnimateIn may report and finish the request inside the
// call, so nothing here may touch _action after it.
void SceneManager::TakeOver(SceneBase& scene) {
    if (!_action) return;
    GameObject& go = scene.gameObject();
    const SceneID id = SceneNames::GetSceneID(go.name());
    switch (_action->Type) {
        case ActionType::OpenScene: {
            auto& open = static_cast<SceneOpenAction&>(*_action);
            if (open.OpenType == SceneOpenType::Single) {
                auto visible = std::move(_visibleScenes);
                _visibleScenes.clear();
                for (auto& s : visible) {
                    // The scene being opened is spared if it was in the list, and it is added
                    // again below, so it appears once.
                    if (SceneBase* p = s.Get(); p != nullptr && p != &scene) ConsumeScene(*p);
                }
            }
            go.SetParent(_sceneNode.Get(), false);
            scene.ID = id;
            _visibleScenes.emplace_back(&scene);
            scene.Init(open.Data);
            return scene.AnimateIn();
        }
        case ActionType::PreloadScene:
            go.SetParent(_pool.Get(), false);
            go.SetActive(false);
            scene.ID = id;
            return Finish();
        case ActionType::ReloadScene: {
            auto& reload = static_cast<SceneReloadAction&>(*_action);
            go.SetParent(_sceneNode.Get(), false);
            scene.ID = id;
            // The old instance may still hang there until the end of its frame: count live ones only.
            std::erase_if(_visibleScenes, [](const Ref<SceneBase>& r) { return !r; });
            // Example: three scenes, the middle one reloaded. Index is 1 and two live entries
            // remain, so the new one goes in at 1. An Index of 5 with two entries is cut to 2, the
            // end.
            const size_t at = std::min(static_cast<size_t>(std::max(reload.Index, 0)), _visibleScenes.size());
            _visibleScenes.insert(_visibleScenes.begin() + static_cast<std::ptrdiff_t>(at),
                                  Ref<SceneBase>(&scene));
            go.SetSiblingIndex(at);
            scene.Init(reload.Data);
            return scene.AnimateIn();
        }
        case ActionType::OpenPopup: {
            auto& open = static_cast<PopupOpenAction&>(*_action);
            go.SetParent(_popupNode.Get(), false);
            scene.ID = id;
            _visiblePopups.emplace_back(&scene);
            scene.Init(open.Data);
            return scene.AnimateIn();
        }
        default:
            return;
    }
}

void SceneManager::Forget(SceneBase& scene) {
    for (auto it = _scenes.begin(); it != _scenes.end(); ++it) {
        if (it->second.Get() == &scene) {
            _scenes.erase(it);
            return;
        }
    }
}

// Disposes of a closed screen by parking or destroying it. The visible lists are not touched:
// callers take the entry out themselves. A parked screen stays in _scenes, so the next open finds
// it through Held.
void SceneManager::ConsumeScene(SceneBase& scene) {
    if (scene.aliveAfterClose) {
        scene.gameObject().SetActive(false);
        scene.gameObject().SetParent(_pool.Get(), false);
        return;
    }
    Forget(scene);
    World::Current()->Destroy(&scene.gameObject());
}

// ---------------------------------------------------------------- completion reports

void SceneManager::OnSceneAnimatedIn(SceneBase& scene) {
    if (SceneManager* m = Instance()) m->AnimatedIn(scene);
}

void SceneManager::OnSceneAnimatedOut(SceneBase& scene) {
    if (SceneManager* m = Instance()) m->AnimatedOut(scene);
}

// A report finishes the running request whichever screen it names, which is why a screen may
// report only once per animation.
void SceneManager::AnimatedIn(SceneBase& scene) {
    if (!_action) {
        Log::Warning("SceneManager: '{}' reported animated in with no request running (reported twice?)",
                     scene.gameObject().name());
        return;
    }
    Finish();
}

void SceneManager::AnimatedOut(SceneBase& scene) {
    if (!_action) {
        Log::Warning("SceneManager: '{}' reported animated out with no request running (reported twice?)",
                     scene.gameObject().name());
        return;
    }
    switch (_action->Type) {
        case ActionType::CloseScene:
            ConsumeScene(scene);
            return Finish();
        case ActionType::OpenPopup:
            scene.gameObject().SetActive(false);  // covered: stays in the popup list
            return LoadScene(static_cast<PopupOpenAction&>(*_action).SceneId);
        case ActionType::ClosePopup: {
            ConsumeScene(scene);
            // StartRequest has already taken the closed popup off the list. A covered one below is
            // shown again and animated in, and its AnimatedIn report ends this request. Init is
            // not called again.
            std::erase_if(_visiblePopups, [](const Ref<SceneBase>& r) { return !r; });
            if (_visiblePopups.empty()) return Finish();
            SceneBase& top = *_visiblePopups.back();
            top.gameObject().SetActive(true);
            return top.AnimateIn();
        }
        case ActionType::ClosePopups: {
            // Only the top popup animates; the covered ones below it are consumed at once when it
            // has gone.
            ConsumeScene(scene);
            auto rest = std::move(_visiblePopups);
            _visiblePopups.clear();
            for (auto& p : rest) {
                if (SceneBase* s = p.Get()) ConsumeScene(*s);
            }
            if (SceneShield* shield = popupShield.Get()) shield->Hide();
            return Finish();
        }
        case ActionType::OpenScene:
        case ActionType::CloseScenes:
        case ActionType::PreloadScene:
        case ActionType::ReloadScene:
        case ActionType::ReloadScenes:
            return;
    }
    throw std::invalid_argument("SceneManager: request type " +
                                std::to_string(static_cast<int32_t>(_action->Type)) +
                                " is not an ActionType (OpenScene 0 .. ClosePopups 8)");
}

}  // namespace Kestrune
