// LoadingUi: the boot screen's fake progress bar. It fills the bar over fakeLoadTime seconds
// (the tween service's default easing), then removes its own object.
#pragma once

#include "engine/component.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"

namespace Kestrune {

class LoadingUi : public Engine::Component {
public:
    Engine::Ref<Engine::RectTransform> progressBar;  // grows from width 0 to the background's width
    Engine::Ref<Engine::RectTransform> progressBg;
    Engine::Ref<Engine::UiImage> background;
    float fakeLoadTime = 1.0f;  // seconds, default 1

    void Awake() override;

private:
    Engine::Tween tween_;
};

}  // namespace Kestrune
