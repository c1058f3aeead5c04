// UiSystem: the world's interface layer. It knows the window size (the player sets it), measures
// text through an injectable function, walks the canvases to build the draw list, and routes the
// pointer: the topmost interactive element under it receives press, drag and release, and the
// engine's "is the pointer over an interface element" query is answered here, so a press on a
// button never also steers the runner or picks a card. Made on first use of a Canvas.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/subsystem.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_target.h"
#include "engine/ui/ui_command_list.h"

namespace Kestrune::Engine {

class World;
class GameObject;
class UiPresenter;

// Width in canvas units of `text` at `fontSize` canvas units.
using TextMeasure = std::function<float(std::string_view text, float fontSize)>;

class UiSystem : public Subsystem {
public:
    explicit UiSystem(World& world);
    ~UiSystem() override;

    // Window size in pixels, default 1080 x 1920; the player sets it at start and on resizes.
    void SetScreenSize(glm::vec2 pixels);
    glm::vec2 screenSize() const { return screenSize_; }
    // The part of the window the canvases are laid out in (Canvas::fitSafeArea); the presenter
    // takes it from the RenderRegistry each frame, as the window size. Default: the whole window.
    void SetSafeArea(SafeArea area) { safeArea_ = area; }
    const SafeArea& safeArea() const { return safeArea_; }

    // Default measure: 0.5 font sizes per character (the renderer installs the font's real one).
    void SetTextMeasure(TextMeasure measure);
    float MeasureText(std::string_view text, float fontSize) const;

    // Screen pixels the pointer must travel after a press before it counts as a drag, default 10.
    float dragThreshold = 10.0f;

    // The draw list of every enabled canvas, in drawing order.
    const UiCommandList& BuildDrawList();
    const UiCommandList& drawList() const { return drawList_; }

    // The element the pointer would reach at a screen point: the first pointer target at or above
    // the topmost element that stops the pointer there, or null.
    PointerTarget* TargetAt(glm::vec2 screenPoint) const;
    // Whether any element that stops the pointer is at that screen point.
    bool IsOverUi(glm::vec2 screenPoint) const;
    // The element now holding the press (null when none).
    PointerTarget* pressed() const { return pressed_.Get(); }

    void FrameStep(float deltaTime, float unscaledDeltaTime) override;

    // Top-level canvases in drawing order (enabled ones only): by sorting order, then hierarchy
    // order (the persistent scene first, then loaded scenes in load order).
    std::vector<Canvas*> DrawOrder() const;

    // Called by Canvas::OnEnable / OnDisable; registering twice or removing an unknown one is harmless.
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

private:
    struct Hit {
        GameObject* object = nullptr;  // the topmost element that stops the pointer
        Canvas* canvas = nullptr;
    };
    Hit HitAt(glm::vec2 screenPoint) const;
    PointerEvent MakeEvent(glm::vec2 screenPoint, float unscaledDeltaTime) const;

    World& world_;
    glm::vec2 screenSize_{1080.0f, 1920.0f};
    SafeArea safeArea_;
    TextMeasure measure_;
    UiCommandList drawList_;

    std::vector<Canvas*> canvases_;  // enabled canvases, in no particular order
    Ref<UiPresenter> presenter_;
    Ref<PointerTarget> pressed_;
    Ref<Canvas> pressedCanvas_;
    bool dragging_ = false;
    glm::vec2 pressScreen_{0.0f};
    glm::vec2 lastScreen_{0.0f};
};

}  // namespace Kestrune::Engine
