// The boot screen's fake progress.
#include "framework/loading_ui.h"

#include "engine/game_object.h"
#include "engine/world.h"
#include "platform/log.h"

namespace Kestrune {

using Engine::RectTransform;
using Engine::Ref;

// Drives the bar with one tween from 0 to 1 and then destroys the object that holds this
// component. The pace comes from fakeLoadTime alone; no real loading is measured here.
void LoadingUi::Awake() {
    Engine::World& world = *Engine::World::Current();
    RectTransform* bar = progressBar.Get();
    const RectTransform* widthSource =
        background ? background->gameObject().GetComponent<RectTransform>() : progressBg.Get();
    if (bar == nullptr || widthSource == nullptr) {
        Platform::Log::Error(
            "LoadingUi on '{}' needs its progressBar and a background (or progressBg): set them "
            "with the boot screen's content",
            gameObject().name());
        return;
    }
    // The full width is read once, here, so a background resized later does not change the bar's
    // goal. With a width of 400, a tween value of 0.25 makes the bar 100 wide.
    const float width = widthSource->size().x;
    const float height = bar->size().y;
    // The callbacks capture Refs, so a bar destroyed before the tween ends is skipped.
    Ref<RectTransform> barRef(bar);
    Ref<Engine::GameObject> self(&gameObject());
    bar->SetSize({0.0f, height});
    tween_ = world.Get<Engine::TweenService>()
                 .To(0.0f, 1.0f, fakeLoadTime,
                     [barRef, width, height](float t) {
                         if (RectTransform* b = barRef.Get()) b->SetSize({width * t, height});
                     })
                 .SetTarget(*this)
                 .OnComplete([barRef, self, width, height] {
                     if (RectTransform* b = barRef.Get()) b->SetSize({width, height});
                     if (Engine::GameObject* go = self.Get()) Engine::World::Current()->Destroy(go);
                 });
}

}  // namespace Kestrune
