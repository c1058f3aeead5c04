// The game's skin: the look every panel is built from, painted by code into the atlas at start-up
// (the game ships no pictures). Rounded panels with a border and a soft shadow (nine-sliced, so
// corners keep their size at any panel size), button styles with pressed and disabled looks and a
// press punch, a title ribbon, progress bars, on/off switches, count badges, an icon set, a palette
// whose text colours meet WCAG AA (4.5:1) on every surface they sit on, and text styles (with
// outline and shadow for text over the 3-D scene).
//
//   Skin::Paint(world.Get<RenderAssets>());                 // once, before building screens
//   UiElement window = Skin::Panel(ui, "Window", PanelStyle::Light).Size(900, 1200);
//   Skin::Ribbon(window, "Title", "Level complete");
//   Skin::Button(window, "Continue", "Continue", ButtonStyle::Primary).At(0, -400);
//   Skin::Icon(window, "Coin", IconKind::Coin, 96).At(-300, 0);
//
// Every builder returns the engine's UiElement, so the layout setters chain as with UiBuilder.
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/ui_builder.h"

namespace Kestrune::Engine {
class RenderAssets;
}

namespace Kestrune {

// Surfaces and the text colour that goes on each (the pairs the contrast test checks).
namespace Palette {
inline constexpr Engine::Colour kCream{1.0f, 0.953f, 0.863f, 1.0f};     // light panel body
inline constexpr Engine::Colour kInset{0.949f, 0.871f, 0.725f, 1.0f};   // slots and rows on a light panel
inline constexpr Engine::Colour kNavy{0.133f, 0.188f, 0.361f, 1.0f};    // dark panel body, HUD plates
inline constexpr Engine::Colour kBrown{0.29f, 0.165f, 0.07f, 1.0f};     // text on light surfaces
inline constexpr Engine::Colour kWhite{1.0f, 1.0f, 1.0f, 1.0f};         // text on dark and coloured surfaces
inline constexpr Engine::Colour kOutline{0.16f, 0.09f, 0.05f, 1.0f};    // borders and text outlines
inline constexpr Engine::Colour kGreen{0.098f, 0.49f, 0.196f, 1.0f};    // primary buttons (middle)
inline constexpr Engine::Colour kBlue{0.122f, 0.408f, 0.784f, 1.0f};    // secondary buttons
inline constexpr Engine::Colour kPurple{0.541f, 0.208f, 0.761f, 1.0f};  // the video offer
inline constexpr Engine::Colour kRed{0.784f, 0.196f, 0.196f, 1.0f};     // close buttons, ribbons
inline constexpr Engine::Colour kGrey{0.416f, 0.439f, 0.486f, 1.0f};    // disabled buttons
inline constexpr Engine::Colour kBadge{0.851f, 0.169f, 0.169f, 1.0f};   // count badges
inline constexpr Engine::Colour kGold{1.0f, 0.78f, 0.2f, 1.0f};         // coins, stars, progress
}  // namespace Palette

// WCAG 2 contrast ratio of two opaque colours (1 to 21).
float ContrastRatio(const Engine::Colour& a, const Engine::Colour& b);

enum class PanelStyle { Light, Dark, Inset };
enum class ButtonStyle { Primary, Secondary, Video, Close };
// The small mark of a Video button that says its video is still loading (hidden when made).
inline constexpr const char* kVideoLoadingName = "VideoLoading";
enum class ButtonLook { Normal, Pressed, Disabled };
enum class TextStyle {
    Title,    // white, heavy outline and shadow: ribbons, headings, text over the 3-D scene
    Button,   // white with a dark outline: button captions
    Body,     // brown on light panels
    Light,    // white on dark panels
    Counter,  // white with an outline: balances on HUD plates
};
enum class IconKind {
    Coin,
    Gem,
    Video,
    Lock,
    Gear,
    Star,
    Key,
    Chest,
    Check,
    Close,
    Arrow,
    Hand,
    Sound,
    Music,
    Vibration,
    Count
};

// The surface a button style's caption sits on (its middle colour) and its caption colour.
Engine::Colour ButtonColour(ButtonStyle style);
std::string_view IconName(IconKind kind);

class Skin {
public:
    // Paints every picture of the skin into the atlas (once per atlas; later calls do nothing).
    static void Paint(Engine::RenderAssets& assets);

    // The sprite of a panel, a button look or an icon (nine-slice borders set where it has them).
    static Engine::Sprite PanelSprite(PanelStyle style);
    static Engine::Sprite ButtonSprite(ButtonStyle style, ButtonLook look);
    static Engine::Sprite IconSprite(IconKind kind);

    // A nine-sliced rounded panel that stops the pointer (size it with .Size or .Stretch).
    static Engine::UiElement Panel(Engine::UiBuilder& parent, std::string name,
                                   PanelStyle style = PanelStyle::Light);
    // A button of the style with its caption (Close: a round button with a cross and no caption);
    // the Video style shows the video icon before its caption.
    static Engine::UiElement Button(Engine::UiBuilder& parent, std::string name, std::string label,
                                    ButtonStyle style = ButtonStyle::Primary);
    // Shows a button's pressed or disabled look for good (galleries and screenshots).
    static void ShowLook(Engine::UiElement& button, ButtonLook look);
    // An icon picture, `size` canvas units square.
    static Engine::UiElement Icon(Engine::UiBuilder& parent, std::string name, IconKind kind,
                                  float size = 96.0f);
    // The title ribbon across the top of a panel, with its caption.
    static Engine::UiElement Ribbon(Engine::UiBuilder& parent, std::string name, std::string caption);
    // A rounded track with a gold fill whose width shows `value` (0..1); the fill is the child "Fill".
    static Engine::UiElement ProgressBar(Engine::UiBuilder& parent, std::string name, float value);
    static void SetProgress(Engine::UiElement& bar, float value);
    // An on/off switch: a Toggle on the track, the knob slides and the track turns green when on.
    static Engine::UiElement Switch(Engine::UiBuilder& parent, std::string name, bool on);
    // A red dot with a count, anchored to the top-right corner of its parent.
    static Engine::UiElement Badge(Engine::UiBuilder& parent, std::string name, int count);
    // A label of the text style.
    static Engine::UiElement Label(Engine::UiBuilder& parent, std::string name, std::string text,
                                   float fontSize, TextStyle style);
    static void ApplyTextStyle(Engine::Text& text, TextStyle style);
};

}  // namespace Kestrune
