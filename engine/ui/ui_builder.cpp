// The interface builder: objects, components and defaults for each kind of element.
#include "engine/ui/ui_builder.h"

#include "engine/world.h"
#include "platform/log.h"

namespace Kestrune::Engine {

// ---------------------------------------------------------------- UiElement

UiElement& UiElement::At(float x, float y) {
    // rect() dereferences the component untested, so the layout setters need an object that has a
    // RectTransform; Make and Canvas add one at creation.
    rect().SetAnchoredPosition({x, y});
    return *this;
}
UiElement& UiElement::Size(float width, float height) {
    rect().sizeDelta = {width, height};
    return *this;
}
UiElement& UiElement::Anchors(glm::vec2 min, glm::vec2 max) {
    rect().SetAnchors(min, max);
    return *this;
}
UiElement& UiElement::Pivot(glm::vec2 pivot) {
    rect().pivot = pivot;
    return *this;
}
UiElement& UiElement::Stretch(float margin) {
    rect().Stretch(margin);
    return *this;
}
UiElement& UiElement::Active(bool active) {
    object_->SetActive(active);
    return *this;
}
UiElement& UiElement::Clip(bool clip) {
    rect().clipChildren = clip;
    return *this;
}

UiElement& UiElement::WithColour(Colour colour) {
    // Looks at the object itself only, so on a button this tints the background and leaves the
    // caption alone. Without a Graphic, as on a plain Node, the call does nothing.
    if (Graphic* g = object_->GetComponent<Graphic>()) g->colour = colour;
    return *this;
}
UiElement& UiElement::WithSprite(Sprite sprite, bool nativeSize) {
    if (UiImage* image = object_->GetComponent<UiImage>()) {
        image->sprite = std::move(sprite);
        // Must follow the sprite assignment, because the size is read from it. It replaces a size
        // set earlier in the chain, so Size belongs after this call.
        if (nativeSize) image->SetNativeSize();
    }
    return *this;
}
UiElement& UiElement::WithText(std::string text) {
    // Get also searches below the object, inactive children included, which is how a button's
    // handle reaches its caption. The text setters skip silently when there is no Text, while
    // OnClick and OnValueChanged log an error.
    if (Text* t = Get<Text>()) t->text = std::move(text);
    return *this;
}
UiElement& UiElement::WithFontSize(float size) {
    if (Text* t = Get<Text>()) t->fontSize = size;
    return *this;
}
UiElement& UiElement::WithTextColour(Colour colour) {
    if (Text* t = Get<Text>()) t->colour = colour;
    return *this;
}
UiElement& UiElement::WithAlignment(TextAlignment alignment) {
    if (Text* t = Get<Text>()) t->alignment = alignment;
    return *this;
}
UiElement& UiElement::WithOutline(Colour colour, float width) {
    if (Text* t = Get<Text>()) {
        t->outlineColour = colour;
        t->outlineWidth = width;
    }
    return *this;
}

UiElement& UiElement::OnClick(std::function<void()> action) {
    // Unlike Bind, this does not search children: a panel that merely contains a button gets the
    // error line and the action is dropped.
    if (Engine::Button* b = object_->GetComponent<Engine::Button>()) {
        b->onClick.AddListener(std::move(action));
    } else {
        ReportMissing("Button");
    }
    return *this;
}

UiElement& UiElement::OnValueChanged(std::function<void(float)> action) {
    if (Engine::Slider* s = object_->GetComponent<Engine::Slider>()) {
        s->onValueChanged.AddListener(std::move(action));
    } else {
        ReportMissing("Slider");
    }
    return *this;
}

UiElement& UiElement::Children(const std::function<void(UiBuilder&)>& build) {
    // childParent_ differs from object_ for a scroll view, whose children go into its content. The
    // builder lives only during this call, so the callback must not keep the reference to it.
    UiBuilder inner(*childParent_);
    build(inner);
    return *this;
}

void UiElement::ReportMissing(const std::string& type) const {
    Platform::Log::Error(
        "UI builder: element '{}' has no {} to bind or hook up; build it with the matching "
        "UiBuilder method (Button, Slider, ScrollView ...)",
        object_->name(), type);
}

// ---------------------------------------------------------------- UiBuilder

UiBuilder UiBuilder::Canvas(World& world, std::string name, int sortingOrder) {
    GameObject* root = world.CreateObject(std::move(name));
    root->AddComponent<RectTransform>();
    root->AddComponent<Engine::Canvas>()->sortingOrder = sortingOrder;
    return UiBuilder(*root);
}

GameObject& UiBuilder::Make(const std::string& name) {
    // The world comes from World::Current(), not from the one passed to Canvas, so a world must be
    // current while elements are built.
    GameObject* go = World::Current()->CreateObject(name, parent_);
    go->AddComponent<RectTransform>();
    return *go;
}

UiElement UiBuilder::Node(std::string name) {
    GameObject& go = Make(name);
    return UiElement(go, go);
}

UiElement UiBuilder::Panel(std::string name, Colour colour) {
    GameObject& go = Make(name);
    go.AddComponent<UiImage>()->colour = colour;
    return UiElement(go, go);
}

UiElement UiBuilder::Picture(std::string name, Sprite sprite) {
    GameObject& go = Make(name);
    auto* image = go.AddComponent<UiImage>();
    image->sprite = std::move(sprite);
    image->SetNativeSize();
    return UiElement(go, go);
}

UiElement UiBuilder::Label(std::string name, std::string text, float fontSize) {
    GameObject& go = Make(name);
    auto* t = go.AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = fontSize;
    // The box is one line high: size 48 with a line spacing of 1.25 gives 60. WithFontSize changes
    // only the font, so a label enlarged later keeps this height until Size is called.
    go.GetComponent<RectTransform>()->sizeDelta = {600.0f, fontSize * t->lineSpacing};
    return UiElement(go, go);
}

UiElement UiBuilder::Button(std::string name, std::string caption, Colour colour) {
    GameObject& go = Make(name);
    go.GetComponent<RectTransform>()->sizeDelta = {360.0f, 120.0f};
    go.AddComponent<UiImage>()->colour = colour;
    // The Engine:: prefix is needed because inside UiBuilder the plain name Button means this
    // method, not the component; Slider and Canvas are the same.
    go.AddComponent<Engine::Button>();
    UiBuilder inner(go);
    inner.Label("Label", std::move(caption), 48.0f).Stretch(8.0f);
    return UiElement(go, go);
}

UiElement UiBuilder::Slider(std::string name, float minValue, float maxValue, float value) {
    GameObject& go = Make(name);
    go.GetComponent<RectTransform>()->sizeDelta = {600.0f, 48.0f};
    go.AddComponent<UiImage>()->colour = {0.15f, 0.15f, 0.15f, 1.0f};
    auto* slider = go.AddComponent<Engine::Slider>();
    slider->pressScale = 1.0f;  // a slider stays put under the finger
    UiBuilder inner(go);
    GameObject& fillArea = inner.Node("Fill Area").Stretch().object();
    // Each Bind writes straight into the slider's own field, linking the part to the component.
    // The fill sits under its own area object, so it stretches over that area.
    UiBuilder(fillArea).Panel("Fill", {0.3f, 0.75f, 0.35f, 1.0f}).Stretch().Bind(slider->fillRect);
    inner.Panel("Handle", {0.95f, 0.95f, 0.95f, 1.0f}).Size(48.0f, 72.0f).Bind(slider->handleRect);
    slider->targetGraphic = go.GetComponent<UiImage>();
    slider->minValue = minValue;
    slider->maxValue = maxValue;
    // Comes last so that the parts and the range are already in place when the value is applied,
    // instead of the component's defaults.
    slider->SetValueWithoutNotify(value);
    return UiElement(go, go);
}

UiElement UiBuilder::ScrollView(std::string name, bool vertical) {
    GameObject& go = Make(name);
    go.GetComponent<RectTransform>()->sizeDelta = {800.0f, 1000.0f};
    auto* scroll = go.AddComponent<ScrollRect>();
    scroll->vertical = vertical;
    // Exactly one axis scrolls, matching the edge the content is anchored to below.
    scroll->horizontal = !vertical;
    UiBuilder inner(go);
    UiElement view = inner.Panel("Viewport", {0.0f, 0.0f, 0.0f, 0.25f}).Stretch().Clip();
    view.Bind(scroll->viewport);
    // Content is a child of the viewport, not of the scroll view itself, so the viewport's
    // clipping applies to it.
    UiElement content = UiBuilder(view.object()).Node("Content");
    if (vertical) {
        // Both anchors lie on the top edge (y = 1) and span its width, and the pivot is at the
        // top, so added height extends downwards. The height starts at 0 and is not set here from
        // the children.
        content.Anchors({0.0f, 1.0f}, {1.0f, 1.0f}).Pivot({0.5f, 1.0f}).Size(0.0f, 0.0f);
    } else {
        content.Anchors({0.0f, 0.0f}, {0.0f, 1.0f}).Pivot({0.0f, 0.5f}).Size(0.0f, 0.0f);
    }
    content.Bind(scroll->content);
    // The two arguments differ here: At, Size and Bind work from the outer object, while Children
    // builds into the content.
    return UiElement(go, content.object());
}

}  // namespace Kestrune::Engine
