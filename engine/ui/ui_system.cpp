// The interface layer of a world: window size, text measure, the draw walk and pointer routing.
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/render/render_registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_render_bridge.h"
#include "engine/world.h"
#include "platform/log.h"

namespace Kestrune::Engine {

// The query captures this, so the world's input may hold it only while this UiSystem lives, and
// the world must outlive the system.
UiSystem::UiSystem(World& world) : world_(world) {
    world_.input().SetPointerOverUiQuery([this](glm::vec2 p) { return IsOverUi(p); });
}

UiSystem::~UiSystem() {
    // An empty function takes the query's place; left installed, it would call IsOverUi on a
    // destroyed object.
    world_.input().SetPointerOverUiQuery({});
}

void UiSystem::SetScreenSize(glm::vec2 pixels) {
    // Written as a negated test so that NaN is refused along with zero and negative sizes.
    if (!(pixels.x > 0.0f && pixels.y > 0.0f)) {
        Platform::Log::Error(
            "UiSystem::SetScreenSize({}, {}): the window size must be positive pixels; kept {} x {}",
            pixels.x, pixels.y, screenSize_.x, screenSize_.y);
        return;
    }
    screenSize_ = pixels;
}

void UiSystem::SetTextMeasure(TextMeasure measure) {
    measure_ = std::move(measure);
}

// Without an installed measure the width is estimated from the byte count: five ASCII letters at
// size 40 give 0.5 * 40 * 5 = 100 units. A character of several UTF-8 bytes counts once per byte.
float UiSystem::MeasureText(std::string_view text, float fontSize) const {
    if (measure_) return measure_(text, fontSize);
    return 0.5f * fontSize * static_cast<float>(text.size());
}

void UiSystem::Register(Canvas& canvas) {
    // The list holds plain pointers, so a canvas has to unregister before it dies. The search
    // keeps a canvas registered twice from being drawn twice.
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.push_back(&canvas);
}

void UiSystem::Unregister(Canvas& canvas) {
    std::erase(canvases_, &canvas);
}

std::vector<Canvas*> UiSystem::DrawOrder() const {
    // Rank of each live scene in hierarchy order.
    std::vector<const Scene*> scenes;
    world_.scenes().ForEachLiveScene([&](Scene& s) { scenes.push_back(&s); });
    struct Entry {
        Canvas* canvas;
        std::vector<size_t> path;  // scene rank, then the sibling index of each object from the root down
    };
    std::vector<Entry> entries;
    for (Canvas* c : canvases_) {
        GameObject& go = c->gameObject();
        // Nested canvases are left out here because Walk reaches them through their root canvas;
        // listing them too would draw them twice.
        if (!go.activeInHierarchy() || !c->isRootCanvas()) continue;
        std::vector<size_t> path;
        const GameObject* root = &go;
        for (const GameObject* o = &go; o != nullptr; o = o->parent()) {
            path.push_back(o->siblingIndex());
            root = o;
        }
        const auto rank = std::find(scenes.begin(), scenes.end(), root->scene());
        if (rank == scenes.end()) continue;  // not in a live scene (being unloaded)
        path.push_back(static_cast<size_t>(rank - scenes.begin()));
        // The path was gathered from the canvas upwards with the scene rank last, so reversing
        // puts the scene first. A canvas that is child 2 of root 1 in scene 0 gets {0, 1, 2}.
        std::reverse(path.begin(), path.end());
        entries.push_back({c, std::move(path)});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.canvas->sortingOrder != b.canvas->sortingOrder)
            return a.canvas->sortingOrder < b.canvas->sortingOrder;
        // Vectors compare element by element and a prefix sorts first, so {0, 1} comes before {0,
        // 1, 2} and that before {0, 2}: hierarchy order from top to bottom.
        return a.path < b.path;
    });
    std::vector<Canvas*> out;
    out.reserve(entries.size());
    for (const Entry& e : entries)
        out.push_back(e.canvas);
    return out;
}

namespace {

// Pre-order walk of a canvas's active, enabled elements with their layouts. visit(object,
// layout) is called before the children, leave(object) after them.
template <class Visit, class Leave>
void Walk(GameObject& object, const UiLayout& layout, Visit& visit, Leave& leave) {
    visit(object, layout);
    for (size_t i = 0; i < object.childCount(); ++i) {
        GameObject& child = *object.child(i);
        if (!child.activeInHierarchy()) continue;
        // A disabled nested canvas hides its whole subtree, as the walk does not go below it.
        if (const Canvas* nested = child.GetComponent<Canvas>(); nested && !nested->enabled()) continue;
        const RectTransform* rt = child.GetComponent<RectTransform>();
        // A child without a RectTransform hands its parent's layout on unchanged, so elements
        // below a plain grouping object are still laid out.
        Walk(child, rt ? rt->LayoutIn(layout) : layout, visit, leave);
    }
    leave(object);
}

UiLayout CanvasLayout(const CanvasScale& s) {
    UiLayout top;
    top.rect = {glm::vec2(0.0f), s.size};
    return top;
}

// Smallest upright box around four corners, which may be turned: (5,0), (10,5), (5,10), (0,5) give
// (0,0) to (10,10). Starting from a corner rather than from zero keeps the origin out of the box.
UiBounds ScreenBounds(const std::array<glm::vec2, 4>& corners) {
    UiBounds r{corners[0], corners[0]};
    for (const auto& c : corners) {
        r.min = glm::min(r.min, c);
        r.max = glm::max(r.max, c);
    }
    return r;
}

}  // namespace

// Rebuilds the one stored list in place, so the returned reference shows the new contents after
// each later call. HitAt walks in the same order, which keeps what is drawn on top and what is hit
// on top in agreement.
const UiCommandList& UiSystem::BuildDrawList() {
    drawList_.Clear();
    for (Canvas* canvas : DrawOrder()) {
        const CanvasScale scale = canvas->scale();
        auto visit = [&](GameObject& object, const UiLayout& layout) {
            const UiEmitContext context{layout, scale, *this};
            for (Graphic* g : object.GetComponents<Graphic>()) {
                if (g->enabled()) g->Emit(drawList_, context);
            }
            const RectTransform* rt = object.GetComponent<RectTransform>();
            // The clip is pushed after the element's own graphics, so it cuts the children but not
            // the element itself.
            if (rt && rt->clipChildren) {
                UiCommand push;
                push.kind = UiCommandKind::PushClip;
                push.corners = ScreenCorners(layout.rect, layout, scale);
                push.clip = ScreenBounds(push.corners);
                drawList_.commands.push_back(std::move(push));
            }
        };
        auto leave = [&](GameObject& object) {
            const RectTransform* rt = object.GetComponent<RectTransform>();
            // Has to repeat the test made in visit, so that every PushClip gets its PopClip; an
            // element whose clipChildren changed between the two would leave the clip stack
            // unbalanced.
            if (rt && rt->clipChildren) {
                UiCommand pop;
                pop.kind = UiCommandKind::PopClip;
                drawList_.commands.push_back(std::move(pop));
            }
        };
        Walk(canvas->gameObject(), CanvasLayout(scale), visit, leave);
    }
    return drawList_;
}

// Walks everything instead of stopping at the first match, because a later element covers an
// earlier one. The last match over all canvases is the topmost.
UiSystem::Hit UiSystem::HitAt(glm::vec2 screenPoint) const {
    Hit hit;
    for (Canvas* canvas : DrawOrder()) {
        const CanvasScale scale = canvas->scale();
        const glm::vec2 p = scale.ToCanvas(screenPoint);
        // Clip rectangles of the elements being walked (own space, with their maps).
        std::vector<std::pair<UiBounds, Affine2>> clips;
        auto inside = [&](const UiBounds& r, const Affine2& toCanvas) {
            Affine2 inv;
            // The point is taken back into the element's own space, so turned and scaled elements
            // are tested exactly. A map without an inverse, such as a zero scale, contains no
            // point.
            return toCanvas.Inverse(inv) && r.Contains(inv.Apply(p));
        };
        auto visit = [&](GameObject& object, const UiLayout& layout) {
            const RectTransform* rt = object.GetComponent<RectTransform>();
            if (rt != nullptr) {
                bool stops = false;
                for (const Graphic* g : object.GetComponents<Graphic>())
                    stops |= g->enabled() && g->raycastTarget;
                for (const PointerTarget* t : object.GetComponents<PointerTarget>())
                    stops |= t->enabled();
                // The point must also lie inside each enclosing clip, so the part of a child that
                // is cut away cannot be hit. The element's own clip joins the list only
                // afterwards.
                if (stops && inside(layout.rect, layout.toCanvas) &&
                    std::all_of(clips.begin(), clips.end(),
                                [&](const auto& c) { return inside(c.first, c.second); })) {
                    hit = {&object, canvas};  // later in drawing order: on top
                }
            }
            if (rt && rt->clipChildren) clips.emplace_back(layout.rect, layout.toCanvas);
        };
        auto leave = [&](GameObject& object) {
            const RectTransform* rt = object.GetComponent<RectTransform>();
            if (rt && rt->clipChildren) clips.pop_back();
        };
        Walk(canvas->gameObject(), CanvasLayout(scale), visit, leave);
    }
    return hit;
}

// A graphic that stops the pointer need not be a target itself: a label on a button is hit, and
// the climb finds the button. With no enabled target up to the canvas the result is null, although
// IsOverUi is true there.
PointerTarget* UiSystem::TargetAt(glm::vec2 screenPoint) const {
    const Hit hit = HitAt(screenPoint);
    for (GameObject* go = hit.object; go != nullptr; go = go->parent()) {
        for (PointerTarget* t : go->GetComponents<PointerTarget>()) {
            if (t->enabled()) return t;
        }
        if (hit.canvas && go == &hit.canvas->gameObject()) break;
    }
    return nullptr;
}

bool UiSystem::IsOverUi(glm::vec2 screenPoint) const {
    return HitAt(screenPoint).object != nullptr;
}

PointerEvent UiSystem::MakeEvent(glm::vec2 screenPoint, float unscaledDeltaTime) const {
    PointerEvent e;
    e.screenPosition = screenPoint;
    e.unscaledDeltaTime = unscaledDeltaTime;
    // The pressed canvas sets the scale, so a drag that leaves it keeps the same units. At scale 2
    // a move of 10 pixels is a delta of 5 units.
    const Canvas* canvas = pressedCanvas_.Get();
    const CanvasScale scale = canvas ? canvas->scale() : ComputeCanvasScale(screenSize_);
    e.position = scale.ToCanvas(screenPoint);
    e.delta = (screenPoint - lastScreen_) / scale.scale;
    e.pressPosition = scale.ToCanvas(pressScreen_);
    return e;
}

void UiSystem::FrameStep(float, float unscaledDeltaTime) {
    // With a renderer in the world, a presenter hands the interface to it every frame.
    if (!presenter_ && world_.TryGet<RenderRegistry>() != nullptr) {
        GameObject* go = world_.CreateObject("UiPresenter");
        // Kept across loads so that the presenter does not go away with the scene that was the
        // target when it was made.
        world_.KeepAcrossLoads(go);
        presenter_ = go->AddComponent<UiPresenter>();
    }
    const Input& input = world_.input();
    const glm::vec2 p = input.pointerPosition();
    PointerTarget* held = pressed_.Get();
    // The pressed element was switched off or destroyed mid-press: the press is over for it.
    if (held != nullptr && !held->isActiveAndEnabled()) {
        held->OnPointerCancel();
        pressed_ = nullptr;
        held = nullptr;
    }

    if (input.pointerDown()) {
        if (held != nullptr) held->OnPointerCancel();  // a press without a release in between
        const Hit hit = HitAt(p);
        PointerTarget* target = TargetAt(p);
        pressed_ = target;
        // Set before OnPointerDown, since MakeEvent converts the position with this canvas's
        // scale.
        pressedCanvas_ = hit.canvas;
        dragging_ = false;
        // Both points start at the press, so the press event has a zero delta and the drag
        // distance is measured from here.
        pressScreen_ = lastScreen_ = p;
        held = target;
        if (held != nullptr && held->acceptsPointer()) held->OnPointerDown(MakeEvent(p, unscaledDeltaTime));
    }

    if (held != nullptr && p != lastScreen_ && (input.pointerHeld() || input.pointerUp())) {
        // With the default threshold of 10, a move of (6, 8) from the press has length 10 and
        // starts the drag. If nothing takes it, dragging_ stays false and the release can still be
        // a click.
        if (!dragging_ && glm::length(p - pressScreen_) >= dragThreshold) {
            // The drag goes to the pressed element if it takes drags, else to the nearest one above.
            PointerTarget* dragger = nullptr;
            for (GameObject* go = &held->gameObject(); go != nullptr && dragger == nullptr;
                 go = go->parent()) {
                for (PointerTarget* t : go->GetComponents<PointerTarget>()) {
                    if (t->enabled() && t->handlesDrag() && t->acceptsPointer()) {
                        dragger = t;
                        break;
                    }
                }
            }
            if (dragger != nullptr) {
                if (dragger != held) {
                    // The element first pressed is told its press is over before the one above
                    // takes it, so two elements do not hold it at once.
                    held->OnPointerCancel();
                    pressed_ = dragger;
                    held = dragger;
                }
                dragging_ = true;
                held->OnBeginDrag(MakeEvent(p, unscaledDeltaTime));
            }
        }
        // The move that starts a drag sends OnBeginDrag and then OnDrag with the same delta.
        if (dragging_) held->OnDrag(MakeEvent(p, unscaledDeltaTime));
        lastScreen_ = p;
    }

    // Handled after the movement, so a last move in the release frame reaches OnDrag before
    // OnEndDrag.
    if (input.pointerUp() && held != nullptr) {
        const PointerEvent e = MakeEvent(p, unscaledDeltaTime);
        if (dragging_) held->OnEndDrag(e);
        held->OnPointerUp(e);
        // A click needs the release over the pressed element (or something inside it).
        if (!dragging_ && held->acceptsPointer()) {
            const Hit hit = HitAt(p);
            if (hit.object != nullptr &&
                (hit.object == &held->gameObject() || hit.object->IsDescendantOf(held->gameObject()))) {
                held->OnPointerClick(e);
            }
        }
        pressed_ = nullptr;
        pressedCanvas_ = nullptr;
        dragging_ = false;
    }
}

}  // namespace Kestrune::Engine
