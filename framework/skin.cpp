// The skin's builders: each makes the objects of one kind of element with the skin's pictures,
// slices, text styles and press behaviour.
#include "framework/skin.h"

#include <algorithm>
#include <cmath>

#include "engine/render/render_assets.h"
#include "engine/ui/toggle.h"
#include "framework/skin_art.h"

namespace Kestrune {

using Engine::Sprite;
using Engine::UiBuilder;
using Engine::UiElement;

namespace {

// Undoes the sRGB curve of one channel, expected in 0 to 1. Very dark values use the straight
// part, the rest the power curve: 0.5 gives about 0.214.
float Linear(float c) {
    return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
// The weights add up to 1, so black gives 0 and white gives 1. Alpha is ignored, which is why the
// colours compared must be opaque.
float Luminance(const Engine::Colour& c) {
    return 0.2126f * Linear(c.x) + 0.7152f * Linear(c.y) + 0.0722f * Linear(c.z);
}

// The sprite carries a name, a size and a border but no pixels, so the name has to match a picture
// that Paint put into the atlas.
Sprite Sliced(std::string_view name, int w, int h, glm::vec4 border) {
    Sprite s;
    s.name = std::string(name);
    s.nativeSize = {static_cast<float>(w), static_cast<float>(h)};
    s.border = border;
    return s;
}

// The element must already have a UiImage, as the pointer is used unchecked. The colour is set to
// white so that no tint alters the painted picture, and an all-zero border selects plain drawing
// instead of nine slices.
void MakeSliced(UiElement& e, const Sprite& sprite) {
    auto* image = e.object().GetComponent<Engine::UiImage>();
    image->sprite = sprite;
    image->colour = Palette::kWhite;
    image->type = sprite.border == glm::vec4(0.0f) ? Engine::ImageType::Simple : Engine::ImageType::Sliced;
}

}  // namespace

float ContrastRatio(const Engine::Colour& a, const Engine::Colour& b) {
    const float la = Luminance(a), lb = Luminance(b);
    // Taking the larger luminance on top makes the order of the arguments irrelevant. White
    // against black gives 1.05 / 0.05 = 21, and two equal colours give 1.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Engine::Colour ButtonColour(ButtonStyle style) {
    switch (style) {
        case ButtonStyle::Primary:
            return Palette::kGreen;
        case ButtonStyle::Secondary:
            return Palette::kBlue;
        case ButtonStyle::Video:
            return Palette::kPurple;
        case ButtonStyle::Close:
            return Palette::kRed;
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new style is added without a case.
    return Palette::kGreen;
}

std::string_view IconName(IconKind kind) {
    // The names must stand in the order of IconKind, because the enum value is the index. The
    // assertion below compares only the counts, so two swapped names would still compile.
    static constexpr std::string_view kNames[] = {"Coin",  "Gem",  "Video", "Lock",  "Gear",
                                                  "Star",  "Key",  "Chest", "Check", "Close",
                                                  "Arrow", "Hand", "Sound", "Music", "Vibration"};
    static_assert(std::size(kNames) == static_cast<size_t>(IconKind::Count), "one name per icon");
    const auto i = static_cast<size_t>(kind);
    // IconKind::Count is 15, one past the last index, so it gets "Unknown" like any other value
    // out of range.
    return i < std::size(kNames) ? kNames[i] : "Unknown";
}

void Skin::Paint(Engine::RenderAssets& assets) {
    // One picture stands for the whole set: if the light panel is in the atlas, the rest is taken
    // as painted too.
    if (assets.atlas().Has(SkinArt::kPanelLight)) return;
    SkinArt::PaintAll(assets);
}

Sprite Skin::PanelSprite(PanelStyle style) {
    using namespace SkinArt;
    switch (style) {
        case PanelStyle::Dark:
            return Sliced(kPanelDark, kPanelSize, kPanelSize, glm::vec4(kPanelBorder));
        case PanelStyle::Inset:
            return Sliced(kPanelInset, kInsetSize, kInsetSize, glm::vec4(kInsetBorder));
        case PanelStyle::Light:
            // Light leaves the switch for the return below, which also serves any value outside
            // the enum.
            break;
    }
    return Sliced(kPanelLight, kPanelSize, kPanelSize, glm::vec4(kPanelBorder));
}

Sprite Skin::ButtonSprite(ButtonStyle style, ButtonLook look) {
    using namespace SkinArt;
    // The round close button has no border, so MakeSliced draws it whole instead of stretching its
    // middle.
    if (style == ButtonStyle::Close)
        return Sliced(ButtonName(style, look), kCloseSize, kCloseSize, glm::vec4(0.0f));
    // The second and fourth borders differ by 12 because the picture is not symmetric from top to
    // bottom: the button has a lip under its body.
    return Sliced(ButtonName(style, look), kButtonWidth, kButtonHeight,
                  {kButtonBorder, kButtonBorder + 6, kButtonBorder, kButtonBorder - 6});
}

Sprite Skin::IconSprite(IconKind kind) {
    return Sliced(SkinArt::IconAtlasName(kind), SkinArt::kIconSize, SkinArt::kIconSize, glm::vec4(0.0f));
}

UiElement Skin::Panel(UiBuilder& parent, std::string name, PanelStyle style) {
    UiElement e = parent.Panel(std::move(name), Palette::kWhite);
    MakeSliced(e, PanelSprite(style));
    return e;
}

void Skin::ApplyTextStyle(Engine::Text& text, TextStyle style) {
    // Shadow and outline are cleared first, so a text changed from Title to Body keeps neither.
    // Outline and shadow sizes are derived from fontSize once, so set the font size before calling
    // and call again after changing it.
    text.shadowColour = {0, 0, 0, 0};
    text.outlineWidth = 0.0f;
    switch (style) {
        case TextStyle::Title:
            text.colour = Palette::kWhite;
            text.outlineColour = Palette::kOutline;
            // At size 60 the outline is 4.2 wide; below about 43 the minimum of 3 takes over, so
            // small headings keep a visible edge.
            text.outlineWidth = std::max(3.0f, text.fontSize * 0.07f);
            text.shadowColour = {0, 0, 0, 0.45f};
            text.shadowOffset = {0, -text.fontSize * 0.08f};
            break;
        case TextStyle::Button:
        case TextStyle::Counter:
            text.colour = Palette::kWhite;
            text.outlineColour = Palette::kOutline;
            // Slightly thinner than a title's: 3.24 at the button caption size of 54, and never
            // under 2.5.
            text.outlineWidth = std::max(2.5f, text.fontSize * 0.06f);
            text.shadowColour = {0, 0, 0, 0.3f};
            text.shadowOffset = {0, -text.fontSize * 0.06f};
            break;
        case TextStyle::Body:
            text.colour = Palette::kBrown;
            break;
        case TextStyle::Light:
            text.colour = Palette::kWhite;
            break;
    }
}

UiElement Skin::Label(UiBuilder& parent, std::string name, std::string text, float fontSize,
                      TextStyle style) {
    UiElement e = parent.Label(std::move(name), std::move(text), fontSize);
    ApplyTextStyle(*e.Get<Engine::Text>(), style);
    return e;
}

UiElement Skin::Button(UiBuilder& parent, std::string name, std::string label, ButtonStyle style) {
    UiElement e = parent.Button(std::move(name), std::move(label));
    MakeSliced(e, ButtonSprite(style, ButtonLook::Normal));
    auto* button = e.object().GetComponent<Engine::Button>();
    button->swapSprites = true;
    button->normalSprite = ButtonSprite(style, ButtonLook::Normal);
    button->pressedSprite = ButtonSprite(style, ButtonLook::Pressed);
    button->disabledSprite = ButtonSprite(style, ButtonLook::Disabled);
    button->disabledColour = Palette::kWhite;  // the grey picture is the disabled look
    button->pressScale = 0.94f;
    button->punchAmount = 0.08f;
    Engine::Text* caption = e.Get<Engine::Text>();
    // The size has to be set before the style, which computes the outline and shadow from it.
    caption->fontSize = 54;
    ApplyTextStyle(*caption, TextStyle::Button);
    auto* captionRect = caption->gameObject().GetComponent<Engine::RectTransform>();
    captionRect->Stretch(8.0f);
    captionRect->SetAnchoredPosition({0, 6});  // over the body, above the lip
    if (style == ButtonStyle::Close) {
        e.Size(SkinArt::kCloseSize, SkinArt::kCloseSize);
        // The caption object is hidden, not removed, so code that looks up the button's text can
        // still find it.
        caption->gameObject().SetActive(false);
    } else if (style == ButtonStyle::Video) {
        UiBuilder inner(e.object());
        // The icon is pinned to the left edge, halfway up, and raised by 6 like the caption so
        // that both sit on the button's body.
        Icon(inner, "VideoIcon", IconKind::Video, 84)
            .Anchors({0, 0.5f}, {0, 0.5f})
            .Pivot({0, 0.5f})
            .At(22, 6);
        // Makes room for the icon, which ends at 22 + 84 = 106. With a centred pivot, a caption
        // 120 narrower than the button starts 60 in, and the shift of 46 moves that to 106,
        // leaving 14 free on the right.
        captionRect->sizeDelta = {-120, -16};
        captionRect->SetAnchoredPosition({46, 6});
        // Shown by the offer while no video is loaded yet.
        UiElement loading = Label(inner, kVideoLoadingName, "loading...", 28, TextStyle::Button)
                                .Anchors({1, 1}, {1, 1})
                                .Pivot({1, 1})
                                .Size(180, 40)
                                .At(-18, -4);
        loading.object().SetActive(false);
    }
    return e;
}

// Normal changes nothing, so it does not bring a button back from another look. An element without
// a Button or an image is left alone.
void Skin::ShowLook(UiElement& button, ButtonLook look) {
    auto* b = button.object().GetComponent<Engine::Button>();
    auto* image = button.object().GetComponent<Engine::UiImage>();
    if (b == nullptr || image == nullptr) return;
    if (look == ButtonLook::Disabled) {
        // The flag is cleared before ApplyState, which then has the disabled state to show.
        b->interactable = false;
        b->ApplyState();
        return;
    }
    if (look == ButtonLook::Pressed) {
        // The normal picture is overwritten and the offsets below are relative, so use this once
        // per button: a second call would lower the caption by another 6.
        b->normalSprite = b->pressedSprite;  // the pressed picture for good
        image->sprite = b->pressedSprite;
        if (auto* caption = button.Get<Engine::Text>()) {  // the caption sinks with the body
            auto* rt = caption->gameObject().GetComponent<Engine::RectTransform>();
            rt->SetAnchoredPosition(rt->anchoredPosition() - glm::vec2(0, 6));
        }
        // Only Video buttons have this child. The name must stay the same as the one given in
        // Button, or the icon would stay up while the caption sinks.
        if (Engine::GameObject* icon = button.object().FindChild("VideoIcon")) {
            auto* rt = icon->GetComponent<Engine::RectTransform>();
            rt->SetAnchoredPosition(rt->anchoredPosition() - glm::vec2(0, 6));
        }
    }
}

UiElement Skin::Icon(UiBuilder& parent, std::string name, IconKind kind, float size) {
    UiElement e = parent.Picture(std::move(name), IconSprite(kind));
    e.Size(size, size);
    // The icon lets the pointer through, so a press on the icon of a Video button still reaches
    // the button under it.
    e.object().GetComponent<Engine::UiImage>()->raycastTarget = false;
    return e;
}

UiElement Skin::Ribbon(UiBuilder& parent, std::string name, std::string caption) {
    using namespace SkinArt;
    UiElement e = parent.Panel(std::move(name), Palette::kWhite);
    // Only the left and right ends are protected from stretching. The element keeps the picture's
    // own height, so no top or bottom border is needed.
    MakeSliced(e, Sliced(kRibbon, kRibbonWidth, kRibbonHeight, {kRibbonBorder, 0, kRibbonBorder, 0}));
    e.Size(720, kRibbonHeight);
    e.object().GetComponent<Engine::UiImage>()->raycastTarget = false;
    UiBuilder inner(e.object());
    Label(inner, "Caption", std::move(caption), 60, TextStyle::Title).Stretch().At(0, 12);
    return e;
}

UiElement Skin::ProgressBar(UiBuilder& parent, std::string name, float value) {
    using namespace SkinArt;
    UiElement e = parent.Panel(std::move(name), Palette::kWhite);
    // A border of half the height turns each end into a half circle that keeps its shape at any
    // width.
    MakeSliced(e, Sliced(kBarTrack, kBarWidth, kBarHeight, glm::vec4(kBarHeight * 0.5f)));
    e.Size(600, kBarHeight);
    UiBuilder inner(e.object());
    UiElement fill = inner.Panel("Fill", Palette::kWhite);
    MakeSliced(fill, Sliced(kBarFill, kBarWidth, kBarHeight - 10, glm::vec4((kBarHeight - 10) * 0.5f)));
    // The fill spans its anchors less 10 in both directions and starts 5 in from the left, which
    // leaves an even margin of 5 inside the track when full.
    fill.Anchors({0, 0}, {1, 1}).Pivot({0, 0.5f}).Size(-10, -10).At(5, 0);
    fill.object().GetComponent<Engine::UiImage>()->raycastTarget = false;
    SetProgress(e, value);
    return e;
}

void Skin::SetProgress(UiElement& bar, float value) {
    Engine::GameObject* fill = bar.object().FindChild("Fill");
    if (fill == nullptr) return;
    auto* rt = fill->GetComponent<Engine::RectTransform>();
    // Only the right anchor moves, so the bar grows from the left. On the 600-wide track, 0.5
    // gives 300 - 10 = 290 units and 1 gives 590; at 0.02 just 2 units would remain, which is
    // where the fill is hidden.
    rt->anchorMax.x = std::clamp(value, 0.0f, 1.0f);
    // Near zero the capsule would squash to a sliver: hide it instead.
    fill->SetActive(value > 0.02f);
}

UiElement Skin::Switch(UiBuilder& parent, std::string name, bool on) {
    using namespace SkinArt;
    UiElement e = parent.Panel(std::move(name), Palette::kWhite);
    const Sprite onSprite = Sliced(kSwitchOn, kSwitchWidth, kSwitchHeight, glm::vec4(kSwitchHeight * 0.5f));
    const Sprite offSprite = Sliced(kSwitchOff, kSwitchWidth, kSwitchHeight, glm::vec4(kSwitchHeight * 0.5f));
    MakeSliced(e, offSprite);
    e.Size(kSwitchWidth, kSwitchHeight);
    auto* toggle = e.object().AddComponent<Engine::Toggle>();
    // A press scale of 1 keeps the switch at full size while held; only the small punch answers
    // the press.
    toggle->pressScale = 1.0f;
    toggle->punchAmount = 0.06f;
    toggle->onSprite = onSprite;
    toggle->offSprite = offSprite;
    toggle->track = e.object().GetComponent<Engine::UiImage>();
    UiBuilder inner(e.object());
    UiElement knob = inner.Picture("Knob", Sliced(kSwitchKnob, kKnobSize, kKnobSize, glm::vec4(0.0f)));
    // The knob must not catch the pointer, because the Toggle sits on the track beneath it.
    knob.object().GetComponent<Engine::UiImage>()->raycastTarget = false;
    toggle->knob = &knob.rect();
    // Comes last, once the sprites, track and knob it may need are in place. Setting the state
    // without notifying keeps the building of a screen from looking like a change made by the
    // player.
    toggle->SetIsOnWithoutNotify(on);
    return e;
}

UiElement Skin::Badge(UiBuilder& parent, std::string name, int count) {
    using namespace SkinArt;
    UiElement e = parent.Panel(std::move(name), Palette::kWhite);
    MakeSliced(e, Sliced(kBadge, kBadgeSize, kBadgeSize, {kBadgeSize * 0.5f, 0, kBadgeSize * 0.5f, 0}));
    // Counts above 99 are cut to three characters, which bounds the badge's width. Zero is still
    // shown as "0", so hiding an empty badge is up to the caller.
    const std::string text = count > 99 ? "99+" : std::to_string(count);
    // Allows 26 units per character plus 30 of padding: 82 for "42" and 108 for "99+". The
    // picture's own size is the minimum, so a short count never squeezes the round ends.
    const float width =
        std::max(static_cast<float>(kBadgeSize), 26.0f * static_cast<float>(text.size()) + 30.0f);
    // The badge's centre sits 8 units in from the parent's top-right corner on both axes, so a
    // wider badge grows equally to both sides and overhangs the edge.
    e.Anchors({1, 1}, {1, 1}).Pivot({0.5f, 0.5f}).Size(width, kBadgeSize).At(-8, -8);
    e.object().GetComponent<Engine::UiImage>()->raycastTarget = false;
    UiBuilder inner(e.object());
    Label(inner, "Count", text, 38, TextStyle::Light).Stretch().At(0, 1);
    return e;
}

}  // namespace Kestrune
