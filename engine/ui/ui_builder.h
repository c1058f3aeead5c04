// UiBuilder: builds a screen's interface as a tree in code, so its layout reads like the screen:
//
//   UiBuilder ui = UiBuilder::Canvas(world, "Settings");
//   ui.Panel("Window", {0.1f, 0.1f, 0.1f, 0.9f}).Size(800, 1000).Children([&](UiBuilder& w) {
//       w.Label("Title", "Settings", 64).Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(0, 120);
//       w.Button("Close", "Close").At(0, -400).Bind(screen->closeButton).OnClick([] { ... });
//   });
//
// Every method makes the objects at once (under the builder's parent) and returns a handle whose
// setters chain; Bind stores a reference to the element's component in a screen's field.
#pragma once

#include <functional>
#include <string>

#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

namespace Kestrune::Engine {

class World;
class UiBuilder;

class UiElement {
public:
    UiElement(GameObject& object, GameObject& childParent) : object_(&object), childParent_(&childParent) {}

    GameObject& object() const { return *object_; }
    RectTransform& rect() const { return *object_->GetComponent<RectTransform>(); }
    template <class T>
    T* Get() const {
        return object_->GetComponentInChildren<T>(true);
    }

    // Layout (canvas units).
    UiElement& At(float x, float y);
    UiElement& Size(float width, float height);
    UiElement& Anchors(glm::vec2 min, glm::vec2 max);
    UiElement& Pivot(glm::vec2 pivot);
    UiElement& Stretch(float margin = 0.0f);
    UiElement& Active(bool active);
    UiElement& Clip(bool clip = true);

    // Looks: on the element's own graphic (a button's background) ...
    UiElement& WithColour(Colour colour);
    UiElement& WithSprite(Sprite sprite, bool nativeSize = false);
    // ... and on the label at or below it (a button's caption).
    UiElement& WithText(std::string text);
    UiElement& WithFontSize(float size);
    UiElement& WithTextColour(Colour colour);
    UiElement& WithAlignment(TextAlignment alignment);
    UiElement& WithOutline(Colour colour, float width);

    UiElement& OnClick(std::function<void()> action);
    UiElement& OnValueChanged(std::function<void(float)> action);

    // Stores the element's component T (on it or below it) in `field`; an error line when there is none.
    template <class T>
    UiElement& Bind(Ref<T>& field) {
        if constexpr (std::is_same_v<T, GameObject>) {
            field = object_;
        } else {
            T* found = Get<T>();
            if (found == nullptr) ReportMissing(DemangledName(typeid(T)));
            field = found;
        }
        return *this;
    }

    // Builds the element's children (a scroll view's go into its content).
    UiElement& Children(const std::function<void(UiBuilder&)>& build);

private:
    void ReportMissing(const std::string& type) const;
    GameObject* object_;
    GameObject* childParent_;
};

class UiBuilder {
public:
    explicit UiBuilder(GameObject& parent) : parent_(&parent) {}

    // A new top-level canvas object (in the scene being built, or the active one) and a builder
    // for what goes on it.
    static UiBuilder Canvas(World& world, std::string name, int sortingOrder = 0);

    GameObject& parent() const { return *parent_; }

    // An empty rectangle (a group or a layout anchor).
    UiElement Node(std::string name);
    // A solid colour rectangle that stops the pointer (a window, a backdrop).
    UiElement Panel(std::string name, Colour colour);
    UiElement Picture(std::string name, Sprite sprite);
    // A text label, centred, that lets the pointer through.
    UiElement Label(std::string name, std::string text, float fontSize = 48.0f);
    // A background with a Button and a stretched caption child named "Label".
    UiElement Button(std::string name, std::string caption, Colour colour = {0.2f, 0.45f, 0.85f, 1.0f});
    // A horizontal slider: background, a fill area with a fill, and a handle.
    UiElement Slider(std::string name, float minValue, float maxValue, float value);
    // A scroll area: a clipping viewport with a content rectangle anchored to its top edge
    // (vertical) or left edge (horizontal); Children() fill the content.
    UiElement ScrollView(std::string name, bool vertical = true);

private:
    GameObject& Make(const std::string& name);
    GameObject* parent_;
};

}  // namespace Kestrune::Engine
