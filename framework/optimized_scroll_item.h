// OptimizedScrollItem: the base of an item view of a recycling scroll list. The list moves the
// view around and calls OnVisible(index) each time it shows the view for item `index`.
#pragma once

#include "engine/component.h"
#include "engine/ui/rect_transform.h"

namespace Kestrune {

class OptimizedScrollItem : public Engine::Component {
public:
    Engine::Ref<Engine::RectTransform> rectTransform;  // default: the one on this object

    // The view's rectangle (also before the view was first shown and woken).
    Engine::RectTransform* RectTransform() const {
        return rectTransform ? rectTransform.Get() : gameObject().GetComponent<Engine::RectTransform>();
    }
    virtual void OnVisible(int index) { (void)index; }

    void Awake() override {
        if (!rectTransform) rectTransform = gameObject().GetComponent<Engine::RectTransform>();
    }
};

}  // namespace Kestrune
