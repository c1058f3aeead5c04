/*
 * Shows and hides a panel by scaling it between 0 and 1 in real time. Both directions share one
 * tween, so a new call replaces the animation under way.
 */
#include "screens/hud_panel.h"

#include "engine/game_object.h"
#include "engine/world.h"

namespace Kestrune {

Engine::Transform& HudPanel::Scaled() {
    Engine::GameObject* w = window.Get();
    return w != nullptr ? w->transform() : transform();
}

void HudPanel::Show() {
    tween_.Kill();
    closing_ = false;
    const bool wasShown = gameObject().activeSelf();
    gameObject().SetActive(true);
    Engine::Transform& t = Scaled();
    // A panel reopened while closing is still active, so it grows back from its current scale
    // instead of jumping to zero.
    if (!wasShown) t.SetLocalScale(glm::vec3(0.0f));
    tween_ = gameObject()
                 .world()
                 .Get<Engine::TweenService>()
                 .Scale(t, 1.0f, duration)
                 .SetEase(Engine::Ease::OutBack)
                 .SetRealTime();
}

void HudPanel::Hide() {
    if (!gameObject().activeSelf() || closing_) return;
    tween_.Kill();
    closing_ = true;
    // The callback goes through a Ref and checks it, because the panel may be gone when the shrink
    // ends.
    Engine::Ref<HudPanel> self(this);
    tween_ = gameObject()
                 .world()
                 .Get<Engine::TweenService>()
                 .Scale(Scaled(), 0.0f, duration)
                 .SetEase(Engine::Ease::InBack)
                 .SetRealTime()
                 .OnComplete([self] {
                     HudPanel* panel = self.Get();
                     if (panel == nullptr) return;
                     panel->closing_ = false;
                     panel->gameObject().SetActive(false);
                     panel->Scaled().SetLocalScale(glm::vec3(1.0f));
                 });
}

}  // namespace Kestrune
