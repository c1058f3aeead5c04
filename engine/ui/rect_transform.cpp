// Layout of interface rectangles: anchors, pivot and size inside the parent's rectangle, then the
// element's own scale and rotation about its pivot.
#include "engine/ui/rect_transform.h"

#include "engine/game_object.h"
#include "engine/ui/canvas.h"

namespace Kestrune::Engine {

// Works out where a rectangle lies each time it is asked and stores no result. layout() climbs
// through parentRect() to the top, and LayoutIn() then applies one level at a time on the way back
// down. The sizes and the hit test read through layout(), so a changed anchor, pivot or scale
// shows at the next call, at a cost that grows with the nesting depth.
glm::vec2 RectTransform::anchoredPosition() const {
    const glm::vec3& p = transform().localPosition();
    return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    const glm::vec3& p = transform().localPosition();
    transform().SetLocalPosition({position.x, position.y, p.z});
}

void RectTransform::Stretch(float margin) {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    // With the pivot at 0.5, a parent 200 wide and a margin of 10 give a width of 180, from 10 to
    // 190.
    sizeDelta = glm::vec2(-2.0f * margin);
    SetAnchoredPosition(glm::vec2(0.0f));
}

RectTransform* RectTransform::parentRect() const {
    // Only the outermost canvas ends the chain here; a canvas nested in another goes on to its
    // parent's rectangle.
    if (gameObject().GetComponent<Canvas>() != nullptr &&
        rootCanvas() == gameObject().GetComponent<Canvas>()) {
        return nullptr;
    }
    GameObject* parent = gameObject().parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    for (const GameObject* go = &gameObject(); go != nullptr; go = go->parent()) {
        // No early exit: a later hit lies further up, so the outermost canvas wins.
        if (Canvas* c = go->GetComponent<Canvas>()) found = c;
    }
    return found;
}

void RectTransform::SetSize(glm::vec2 wanted) {
    const RectTransform* parent = parentRect();
    const glm::vec2 parentSize = parent ? parent->size() : glm::vec2(0.0f);
    // Solves the size formula of LayoutIn() for sizeDelta: a parent 400 wide, anchors 0 to 1 and
    // 300 wanted give -100.
    sizeDelta = wanted - parentSize * (anchorMax - anchorMin);
}

namespace {

// The element's own scale and turn about z, as seen in the plane of the screen.
glm::mat2 PlaneMatrix(const Transform& t) {
    // Each axis is scaled, turned in 3-D and then loses its z, so a turn of 60 degrees about y
    // halves the width.
    const glm::vec3 x = t.localRotation() * glm::vec3(t.localScale().x, 0.0f, 0.0f);
    const glm::vec3 y = t.localRotation() * glm::vec3(0.0f, t.localScale().y, 0.0f);
    return glm::mat2(glm::vec2(x.x, x.y), glm::vec2(y.x, y.y));
}

}  // namespace

UiLayout RectTransform::LayoutIn(const UiLayout& parent) const {
    const glm::vec2 parentSize = parent.rect.size();
    const glm::vec2 size = parentSize * (anchorMax - anchorMin) + sizeDelta;
    const glm::vec2 anchorPoint =
        parent.rect.min + parentSize * (anchorMin + (anchorMax - anchorMin) * pivot);
    const glm::vec2 pivotPoint = anchorPoint + anchoredPosition();
    UiLayout out;
    out.rect = {-size * pivot, size * (glm::vec2(1.0f) - pivot)};
    // The element's scale and turn apply first, about its pivot, then the shift to pivotPoint,
    // then the parent's map. out.rect stays unscaled.
    out.toCanvas = parent.toCanvas * Affine2{PlaneMatrix(transform()), pivotPoint};
    return out;
}

UiLayout RectTransform::layout() const {
    if (const RectTransform* parent = parentRect()) return LayoutIn(parent->layout());
    // The top of a canvas covers the canvas; anything else at the top has an empty parent.
    if (Canvas* canvas = gameObject().GetComponent<Canvas>()) {
        UiLayout top;
        top.rect = {glm::vec2(0.0f), canvas->scale().size};
        return top;
    }
    return LayoutIn(UiLayout{});
}

UiBounds RectTransform::rectInParent() const {
    const UiLayout own = layout();
    const glm::vec2 pivotPoint = [&] {
        const RectTransform* parent = parentRect();
        if (parent == nullptr) return own.toCanvas.t;
        Affine2 inv;
        if (!parent->layout().toCanvas.Inverse(inv)) return glm::vec2(0.0f);
        return inv.Apply(own.toCanvas.t);
    }();
    return {pivotPoint + own.rect.min, pivotPoint + own.rect.max};
}

bool RectTransform::ContainsCanvasPoint(glm::vec2 canvasPoint) const {
    for (const RectTransform* r = this; r != nullptr; r = r->parentRect()) {
        if (r != this && !r->clipChildren) continue;
        const UiLayout l = r->layout();
        Affine2 inv;
        // Testing in each rectangle's own space keeps hits right for turned elements; one scaled
        // to zero has no inverse and is never hit.
        if (!l.toCanvas.Inverse(inv) || !l.rect.Contains(inv.Apply(canvasPoint))) return false;
    }
    return true;
}

}  // namespace Kestrune::Engine
