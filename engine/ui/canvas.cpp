// Canvas scaling from the reference resolution to the window, and top-level canvas lookup.
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/world.h"

namespace Kestrune::Engine {

CanvasScale ComputeCanvasScale(glm::vec2 screen, glm::vec2 reference, float maxAspect, const SafeArea& safe) {
    if (safe.bottom > 0.0f && screen.x > 0.0f && screen.y > 0.0f) {
        // The safe part laid out as a screen of its own, then placed above the covered strip.
        const glm::vec4 area = safe.Rect(screen);
        CanvasScale out = ComputeCanvasScale({area.z, area.w}, reference, maxAspect);
        out.offset += glm::vec2(area.x, area.y);
        return out;
    }
    CanvasScale out;
    if (!(screen.x > 0.0f && screen.y > 0.0f && reference.x > 0.0f && reference.y > 0.0f)) {
        out.size = reference;  // no window yet: lay out on the reference screen
        return out;
    }
    // Fit the whole reference screen, then let the canvas grow along the window's longer side.
    out.scale = std::min(screen.x / reference.x, screen.y / reference.y);
    out.size = screen / out.scale;
    // Beyond maxAspect (a landscape window) keep a portrait column centred between bars.
    const float widest = std::max(reference.x, out.size.y * std::max(maxAspect, reference.x / reference.y));
    if (out.size.x > widest) {
        out.offset.x = (screen.x - widest * out.scale) * 0.5f;
        out.size.x = widest;
    }
    return out;
}

bool Canvas::isRootCanvas() const {
    for (const GameObject* go = gameObject().parent(); go != nullptr; go = go->parent()) {
        if (go->GetComponent<Canvas>() != nullptr) return false;
    }
    return true;
}

CanvasScale Canvas::scale() const {
    const World* world = World::Current();
    const UiSystem* ui = world ? world->TryGet<UiSystem>() : nullptr;
    const glm::vec2 screen = ui ? ui->screenSize() : referenceResolution;
    const SafeArea safe = ui && fitSafeArea ? ui->safeArea() : SafeArea{};
    return ComputeCanvasScale(screen, referenceResolution, maxAspect, safe);
}

void Canvas::OnEnable() {
    if (World* world = World::Current()) world->Get<UiSystem>().Register(*this);
}

void Canvas::OnDisable() {
    if (World* world = World::Current()) {
        if (UiSystem* ui = world->TryGet<UiSystem>()) ui->Unregister(*this);
    }
}

void Canvas::Awake() {
    // The interface layer exists as soon as there is something to draw or press.
    if (World* world = World::Current()) world->Get<UiSystem>();
    if (gameObject().GetComponent<RectTransform>() == nullptr) gameObject().AddComponent<RectTransform>();
}

}  // namespace Kestrune::Engine
