// SceneBase: the component every screen carries (on or below a root object of its engine scene).
// The scene manager calls Init with the request's data, then AnimateIn; a screen that overrides
// AnimateIn or AnimateOut must report completion (SceneManager::OnSceneAnimatedIn / Out with
// itself) exactly once when its animation ends, or the manager's request queue waits for ever.
// Scene is a full screen; Popup a dialog drawn over them, animated by its optional PopupAnimation.
#pragma once

#include <any>

#include "engine/component.h"
#include "engine/ref.h"
#include "framework/scene_id.h"

namespace Kestrune {

class PopupAnimation;

class SceneBase : public Engine::Component {
public:
    // true: closing parks the screen, hidden, for a fast reopening; false: closing destroys it.
    bool aliveAfterClose = false;
    // Given by the manager when it takes the screen over.
    SceneID ID = SceneID::END;

    virtual void Init(const std::any& data) { (void)data; }
    virtual void OnBackButtonPressed() {}
    // Default: report at once.
    virtual void AnimateIn();
    virtual void AnimateOut();
    // Full screens answer false, popups true.
    virtual bool isPopup() const { return false; }
};

class Scene : public SceneBase {};

class Popup : public SceneBase {
public:
    // Optional; without one the popup appears and disappears at once.
    Engine::Ref<PopupAnimation> animation;

    void AnimateIn() override;
    void AnimateOut() override;
    bool isPopup() const override { return true; }
};

}  // namespace Kestrune
