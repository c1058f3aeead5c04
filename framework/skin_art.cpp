// The skin's pictures, painted into the atlas: panels, buttons, ribbon, bars, switches, badges,
// the lucky wheel and the icon set. Coordinates are atlas pixels, y down (the painter's); a picture's
// pixel is one canvas unit at native size. Icons are painted on their own first, then put into
// the atlas over a dark outline grown from their silhouette, the casual-game look.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/painter.h"
#include "engine/render/render_assets.h"
#include "framework/skin.h"
#include "framework/skin_art.h"

namespace Kestrune::SkinArt {

using Engine::Colour;
using Engine::Painter;
using glm::vec2;

namespace {

// Paints the skin's pictures in code and stores them in the texture atlas under string names.
// PaintAll drives everything: for most pictures it hands the atlas a name, a size and a paint
// function, which derives its shapes from the painter's width and height or from fixed pixel
// positions. Shapes are layered back to front, usually shadow, dark outline, body and gloss, so
// the order of the fill calls is part of each picture. Icons take another path: their atlas place
// is reserved empty, then PaintOutlined paints the icon into an image of its own and blends
// outline and icon into that place.
constexpr float kPi = std::numbers::pi_v<float>;

// Blends all four components, alpha included; t = 0 gives a and t = 1 gives b. Nothing clamps t,
// so values outside 0..1 run past either colour.
Colour Mix(const Colour& a, const Colour& b, float t) {
    return a + (b - a) * t;
}
// The white it blends towards carries c's own alpha, so the opacity stays as it was. A channel of
// 0.4 with t = 0.25 becomes 0.4 + 0.6 * 0.25 = 0.55.
Colour Lighter(const Colour& c, float t) {
    return Mix(c, {1, 1, 1, c.w}, t);
}
// Scales the colour channels towards black and leaves alpha alone: 0.8 darkened by 0.45 becomes
// 0.44.
Colour Darker(const Colour& c, float t) {
    return {c.x * (1 - t), c.y * (1 - t), c.z * (1 - t), c.w};
}
Colour Alpha(Colour c, float a) {
    c.w = a;
    return c;
}

// Returns 2 * points vertices in order round the centre, even ones on the outer radius and odd
// ones on the inner. Five points give steps of 36 degrees. With y running down, the default turn
// of -90 puts the first tip straight up.
std::vector<vec2> Star(vec2 c, float outer, float inner, int points, float turn = -90.0f) {
    std::vector<vec2> out;
    for (int i = 0; i < points * 2; ++i) {
        const float a = (turn + 180.0f * static_cast<float>(i) / static_cast<float>(points)) * kPi / 180.0f;
        const float r = i % 2 == 0 ? outer : inner;
        out.push_back(c + r * vec2(std::cos(a), std::sin(a)));
    }
    return out;
}

// ------------------------------------------------------------------ panels and buttons

void PaintPanel(Painter& p, const Colour& body, const Colour& border) {
    const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
    p.FillSoftRoundedRect(14, 20, w - 28, h - 30, 40, 10, {0, 0, 0, 0.35f});  // soft shadow, a little low
    // The corner radius shrinks by as much as the rectangle is inset, 40, 36, then 28, which keeps
    // the corners concentric and the rings even: 4 pixels of outline, then 8 of border. For a 176
    // pixel panel the outline's corner ends at 12 + 40 = 52, inside the 72 pixel nine-slice
    // border, so stretching the middle does not bend it.
    p.FillRoundedRect(12, 10, w - 24, h - 28, 40, Palette::kOutline);
    p.FillRoundedRect(16, 14, w - 32, h - 36, 36, border);
    p.FillRoundedRectGradient(24, 22, w - 48, h - 52, 28, Lighter(body, 0.25f), body);
    p.StrokeRoundedRect(24, 22, w - 48, h - 52, 28, 3, Alpha(Lighter(body, 0.7f), 0.8f));
}

void PaintInset(Painter& p, const Colour& body) {
    const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
    // At 72 pixels the rim spans y 2 to 70 and the body y 8 to 70. That leaves 6 pixels of rim at
    // the top, 2 at each side and none at the bottom, which makes the panel look sunken.
    p.FillRoundedRect(2, 2, w - 4, h - 4, 22, Darker(body, 0.22f));
    p.FillRoundedRect(4, 8, w - 8, h - 10, 20, body);  // lit from above: the dark rim shows at the top
}

struct ButtonColours {
    Colour top, middle, lip;
};

// Disabled drops the style's own colour for grey, so disabled buttons of different styles look
// alike. The top and lip shades are derived from the middle colour after that choice, so the
// pressed darkening reaches all three.
ButtonColours ColoursFor(ButtonStyle style, ButtonLook look) {
    Colour mid = look == ButtonLook::Disabled ? Palette::kGrey : ButtonColour(style);
    if (look == ButtonLook::Pressed) mid = Darker(mid, 0.12f);
    return {Lighter(mid, 0.38f), mid, Darker(mid, 0.45f)};
}

void PaintButton(Painter& p, ButtonStyle style, ButtonLook look) {
    const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
    const ButtonColours c = ColoursFor(style, look);
    // Only the top edges of outline and lip move down by `drop`; their heights shrink by the same
    // amount, so their bottoms stay put. The body keeps its height and slides. At 150 pixels high
    // its bottom goes from 128 to 136 while the lip ends at 140, so the visible lip shrinks from
    // 12 pixels to 4.
    const float drop = look == ButtonLook::Pressed ? 8.0f : 0.0f;  // the body sinks onto its lip
    p.FillSoftRoundedRect(8, 14, w - 16, h - 18, 34, 5, {0, 0, 0, 0.3f});
    p.FillRoundedRect(6, 4 + drop, w - 12, h - 10 - drop, 36, Palette::kOutline);
    p.FillRoundedRect(10, 8 + drop, w - 20, h - 18 - drop, 32, c.lip);
    p.FillRoundedRectGradient(10, 8 + drop, w - 20, h - 30, 32, c.top, c.middle);
    // Gloss over the upper half.
    p.FillRoundedRect(22, 14 + drop, w - 44, (h - 30) * 0.38f, 16, {1, 1, 1, 0.28f});
}

// Uses the width for both axes, so it needs a square picture.
void PaintCloseButton(Painter& p, ButtonLook look) {
    const float s = static_cast<float>(p.width());
    const ButtonColours c = ColoursFor(ButtonStyle::Close, look);
    const float drop = look == ButtonLook::Pressed ? 6.0f : 0.0f;
    const float cx = s * 0.5f, r = s * 0.5f - 8;
    p.FillCircle(cx, cx + 5, r + 1, {0, 0, 0, 0.3f});
    p.FillCircle(cx, cx + 2, r + 3, Palette::kOutline);
    p.FillCircle(cx, cx + 4, r - 1, c.lip);
    // Face and highlight sink by half of `drop`, 3 pixels, while outline and lip stay where they
    // are. At 128 pixels the face's lower edge moves from 115 to 118, against a lip that ends at
    // 123.
    p.FillCircle(cx, cx - 2 + drop * 0.5f, r - 3, c.middle);
    p.FillCircle(cx, cx - 6 + drop * 0.5f, r - 9, Mix(c.top, c.middle, 0.4f));
    // The cross takes the face's centre, the sunken one when pressed, so the two move together.
    const float k = r * 0.42f, y = cx - 2 + drop * 0.5f;
    // Both dark strokes go down before either white one. Drawing each arm complete in turn would
    // lay the second arm's outline across the first arm's white at the crossing. Widths 22 and 13
    // leave 4.5 pixels of dark on each side.
    for (const auto& [a, b] :
         {std::pair{vec2(cx - k, y - k), vec2(cx + k, y + k)}, {vec2(cx + k, y - k), vec2(cx - k, y + k)}})
        p.StrokeLine(a, b, 22, Palette::kOutline);
    for (const auto& [a, b] :
         {std::pair{vec2(cx - k, y - k), vec2(cx + k, y + k)}, {vec2(cx + k, y - k), vec2(cx - k, y + k)}})
        p.StrokeLine(a, b, 13, Palette::kWhite);
}

void PaintRibbon(Painter& p) {
    const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
    const Colour red = Palette::kRed, dark = Darker(red, 0.45f);
    // Tails behind the band, lower and darker, with a notch.
    for (int side = 0; side < 2; ++side) {
        // Each tail is 80 pixels wide. At a width of 360 they span x 4 to 84 and 276 to 356,
        // within the 120 pixel end borders, so stretching the ribbon's middle leaves them
        // unchanged.
        const float x0 = side == 0 ? 4.0f : w - 84.0f, x1 = x0 + 80.0f;
        const float notch = side == 0 ? x0 + 22.0f : x1 - 22.0f;
        const std::array<vec2, 5> tail = {vec2(x0, 30), vec2(x1, 30), vec2(x1, h - 8), vec2(x0, h - 8),
                                          vec2(notch, (30 + h - 8) * 0.5f)};
        std::array<vec2, 5> shifted = tail;
        (void)shifted;
        p.FillPolygon(tail, Palette::kOutline);
        std::array<vec2, 5> inner = {vec2(x0 + 6, 35), vec2(x1, 35), vec2(x1, h - 13), vec2(x0 + 6, h - 13),
                                     vec2(side == 0 ? notch + 4 : notch - 4, (30 + h - 8) * 0.5f)};
        if (side == 1)
            inner = {vec2(x0, 35), vec2(x1 - 6, 35), vec2(notch - 4, (30 + h - 8) * 0.5f),
                     vec2(x1 - 6, h - 13), vec2(x0, h - 13)};
        p.FillPolygon(inner, dark);
    }
    // The band runs from x = 44 to w - 44, so it overlaps each tail by 40 pixels. It has to be
    // painted after them to hide their inner ends. It stops at h - 20 while the tails reach h - 8,
    // which lets them hang 12 pixels lower.
    p.FillRoundedRect(44, 4, w - 88, h - 24, 14, Palette::kOutline);
    p.FillRoundedRectGradient(49, 9, w - 98, h - 34, 10, Lighter(red, 0.3f), red);
    p.FillRect(60, 16, w - 120, 8, {1, 1, 1, 0.22f});
}

// The radius is half the height, which makes the ends semicircles. With an outline the body
// shrinks by 5 pixels on all sides; without one it fills the whole picture, as the bar's fill
// does.
void PaintCapsule(Painter& p, const Colour& body, bool outline, bool gloss) {
    const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
    float x = 0, y = 0, ww = w, hh = h;
    if (outline) {
        p.FillRoundedRect(0, 0, w, h, h * 0.5f, Palette::kOutline);
        x = y = 5;
        ww = w - 10;
        hh = h - 10;
    }
    p.FillRoundedRectGradient(x, y, ww, hh, hh * 0.5f, Lighter(body, 0.3f), Darker(body, 0.1f));
    if (gloss)
        p.FillRoundedRect(x + hh * 0.3f, y + 4, ww - hh * 0.6f, hh * 0.3f, hh * 0.15f, {1, 1, 1, 0.35f});
}

void PaintWheel(Painter& p) {
    const float s = static_cast<float>(p.width()), c = s * 0.5f, r = c - 10;
    // Gold sits at the odd places, so no two neighbouring wedges share a colour, the last and the
    // first included.
    const Colour colours[] = {Palette::kRed,    Palette::kGold, Palette::kBlue,          Palette::kGreen,
                              Palette::kPurple, Palette::kGold, {0.95f, 0.45f, 0.1f, 1}, Palette::kGold};
    p.FillCircle(c, c + 6, r + 6, {0, 0, 0, 0.3f});
    p.FillCircle(c, c, r + 4, Palette::kOutline);
    p.FillCircle(c, c, r - 4, {0.98f, 0.85f, 0.4f, 1});
    for (int i = 0; i < 8; ++i) {
        std::vector<vec2> wedge = {vec2(c, c)};
        for (int k = 0; k <= 8; ++k) {
            // Wedge i starts at i * 45 - 112.5 degrees, so wedge 0 covers -112.5 to -67.5 and is
            // centred on straight up. Nine points 5.625 degrees apart stand in for the arc;
            // together with the centre they close the polygon.
            const float a = (static_cast<float>(i) * 45.0f + static_cast<float>(k) * 45.0f / 8.0f - 112.5f) *
                            kPi / 180.0f;
            wedge.push_back(vec2(c, c) + (r - 18) * vec2(std::cos(a), std::sin(a)));
        }
        p.FillPolygon(wedge, colours[i]);
        const float a = (static_cast<float>(i) * 45.0f - 112.5f) * kPi / 180.0f;
        p.StrokeLine(vec2(c, c), vec2(c, c) + (r - 18) * vec2(std::cos(a), std::sin(a)), 5,
                     Palette::kOutline);
        // Half a wedge past its starting edge is its middle, where the star goes, at 62 percent of
        // the radius.
        const float m = a + 22.5f * kPi / 180.0f;
        const auto star = Star(vec2(c, c) + (r * 0.62f) * vec2(std::cos(m), std::sin(m)), 26, 11, 5);
        p.FillPolygon(star, {1, 1, 1, 0.9f});
    }
    // Sixteen white dots, two to a wedge. At radius r - 8 they lie on the golden rim, which shows
    // between the wedges' end at r - 18 and its own edge at r - 4.
    for (int i = 0; i < 16; ++i) {
        const float a = static_cast<float>(i) * 22.5f * kPi / 180.0f;
        p.FillCircle(c + (r - 8) * std::cos(a), c + (r - 8) * std::sin(a), 6, Palette::kWhite);
    }
    // The hub comes last, because it covers the centre where the wedges and spokes meet.
    p.FillCircle(c, c, 44, Palette::kOutline);
    p.FillCircle(c, c, 38, Palette::kGold);
    p.FillCircle(c, c - 6, 22, Lighter(Palette::kGold, 0.5f));
}

void PaintWheelPointer(Painter& p) {
    const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
    const std::array<vec2, 3> outer = {vec2(4, 4), vec2(w - 4, 4), vec2(w * 0.5f, h - 4)};
    const std::array<vec2, 3> inner = {vec2(14, 10), vec2(w - 14, 10), vec2(w * 0.5f, h - 18)};
    p.FillPolygon(outer, Palette::kOutline);
    p.FillPolygon(inner, Palette::kRed);
    p.FillCircle(w * 0.5f, 26, 10, Palette::kWhite);
}

// ------------------------------------------------------------------ icons

void IconCoin(Painter& p) {
    // The icon functions use fixed coordinates for a picture of 128 by 128. Here the darker disc
    // reaches from y 8 to 120 and the face from 8 to 112, so the two meet at the top and 8 pixels
    // of edge show below, giving the coin its thickness.
    p.FillCircle(64, 64, 56, {0.78f, 0.48f, 0.06f, 1});
    p.FillCircle(64, 60, 52, Palette::kGold);
    p.StrokeCircle(64, 60, 40, 5, {0.85f, 0.55f, 0.08f, 1});
    p.FillPolygon(Star(vec2(64, 62), 26, 11, 5), {1.0f, 0.93f, 0.55f, 1});
    p.FillRoundedRect(34, 20, 20, 8, 4, {1, 1, 1, 0.6f});
}

void IconGem(Painter& p) {
    const std::array<vec2, 5> outline = {vec2(30, 30), vec2(98, 30), vec2(120, 56), vec2(64, 116),
                                         vec2(8, 56)};
    // The whole shape is filled in the darkest green first. The three triangles then cover the top
    // and the left, and what stays uncovered on the right reads as the shaded side.
    p.FillPolygon(outline, {0.1f, 0.65f, 0.45f, 1});
    const std::array<vec2, 3> top = {vec2(30, 30), vec2(98, 30), vec2(64, 56)};
    p.FillPolygon(top, {0.55f, 0.98f, 0.8f, 1});
    const std::array<vec2, 3> left = {vec2(8, 56), vec2(64, 56), vec2(64, 116)};
    p.FillPolygon(left, {0.2f, 0.85f, 0.6f, 1});
    const std::array<vec2, 3> facet = {vec2(30, 30), vec2(64, 56), vec2(8, 56)};
    p.FillPolygon(facet, {0.4f, 0.95f, 0.72f, 1});
}

void IconVideo(Painter& p) {
    p.FillRoundedRect(8, 30, 80, 68, 16, {0.95f, 0.35f, 0.55f, 1});
    p.FillRoundedRect(16, 36, 64, 18, 8, {1, 1, 1, 0.3f});
    const std::array<vec2, 4> lens = {vec2(88, 56), vec2(120, 36), vec2(120, 92), vec2(88, 72)};
    p.FillPolygon(lens, {0.95f, 0.35f, 0.55f, 1});
    const std::array<vec2, 3> play = {vec2(38, 48), vec2(64, 64), vec2(38, 80)};
    p.FillPolygon(play, Palette::kWhite);
}

void IconLock(Painter& p) {
    // The arc ends at (36, 56) and (92, 56). The two short strokes carry those ends down to y =
    // 64, behind the body that starts at y = 60, so no gap shows between shackle and body.
    p.StrokeArc(64, 56, 28, 14, 180, 360, {0.7f, 0.72f, 0.78f, 1});
    p.StrokeLine(vec2(36, 56), vec2(36, 64), 14, {0.7f, 0.72f, 0.78f, 1});
    p.StrokeLine(vec2(92, 56), vec2(92, 64), 14, {0.7f, 0.72f, 0.78f, 1});
    p.FillRoundedRect(18, 60, 92, 60, 14, Palette::kGold);
    p.FillRoundedRect(24, 64, 80, 14, 7, {1, 1, 1, 0.35f});
    p.FillCircle(64, 86, 9, Palette::kOutline);
    p.StrokeLine(vec2(64, 88), vec2(64, 104), 8, Palette::kOutline);
}

void IconGear(Painter& p) {
    std::vector<vec2> teeth;
    for (int i = 0; i < 32; ++i) {
        const float a = (static_cast<float>(i) * 360.0f / 32.0f) * kPi / 180.0f;
        // i / 2 keeps the radius for two vertices in a row: 56, 56, 42, 42 and so on. The 32
        // vertices thus make 8 teeth with flat tops; alternating on i itself would give 16 sharp
        // spikes.
        const float r = (i / 2) % 2 == 0 ? 56.0f : 42.0f;
        teeth.push_back(vec2(64, 64) + r * vec2(std::cos(a), std::sin(a)));
    }
    p.FillPolygon(teeth, {0.62f, 0.66f, 0.74f, 1});
    p.FillCircle(64, 64, 38, {0.78f, 0.81f, 0.88f, 1});
    p.FillCircle(64, 64, 17, Palette::kOutline);
}

void IconStar(Painter& p) {
    p.FillPolygon(Star(vec2(64, 68), 60, 26, 5), {0.95f, 0.6f, 0.05f, 1});
    // Smaller than the dark star behind it and 2 pixels higher, so more of the dark edge shows
    // below than above.
    p.FillPolygon(Star(vec2(64, 66), 50, 22, 5), Palette::kGold);
    p.FillPolygon(Star(vec2(58, 56), 14, 6, 4, 0), {1, 1, 1, 0.7f});
}

void IconKey(Painter& p) {
    const Colour gold = Palette::kGold;
    p.StrokeCircle(40, 44, 28, 14, gold);
    p.StrokeLine(vec2(58, 62), vec2(108, 112), 16, gold);
    // The shaft runs along y = x + 4. Both bits start on that line, at (86, 90) and (100, 104),
    // and leave it at a right angle.
    p.StrokeLine(vec2(86, 90), vec2(100, 76), 13, gold);
    p.StrokeLine(vec2(100, 104), vec2(114, 90), 13, gold);
    p.FillCircle(34, 36, 5, {1, 1, 1, 0.6f});
}

void IconChest(Painter& p) {
    const Colour wood{0.72f, 0.4f, 0.16f, 1}, band = Palette::kGold;
    p.FillRoundedRect(10, 26, 108, 40, 18, Darker(wood, 0.1f));
    // Painted over the lid, which reaches down to y = 66, so the lid's lower edge disappears
    // behind the box. The straps follow later because they cross both.
    p.FillRect(10, 56, 108, 60, wood);
    p.FillRect(10, 60, 108, 8, Darker(wood, 0.35f));
    p.FillRect(24, 26, 12, 90, band);
    p.FillRect(92, 26, 12, 90, band);
    p.FillRoundedRect(50, 52, 28, 34, 6, band);
    p.FillCircle(64, 66, 5, Palette::kOutline);
}

void IconCheck(Painter& p) {
    p.StrokeLine(vec2(20, 66), vec2(50, 96), 24, {0.2f, 0.8f, 0.3f, 1});
    p.StrokeLine(vec2(50, 96), vec2(108, 30), 24, {0.2f, 0.8f, 0.3f, 1});
}

void IconClose(Painter& p) {
    p.StrokeLine(vec2(26, 26), vec2(102, 102), 24, Palette::kRed);
    p.StrokeLine(vec2(102, 26), vec2(26, 102), 24, Palette::kRed);
}

void IconArrow(Painter& p) {
    const std::array<vec2, 7> arrow = {vec2(12, 48),  vec2(68, 48), vec2(68, 18), vec2(118, 64),
                                       vec2(68, 110), vec2(68, 80), vec2(12, 80)};
    p.FillPolygon(arrow, {0.3f, 0.8f, 0.35f, 1});
    p.FillRect(16, 52, 56, 8, {1, 1, 1, 0.35f});
}

void IconHand(Painter& p) {
    const Colour skin{1.0f, 0.82f, 0.64f, 1}, shade{0.93f, 0.68f, 0.5f, 1};
    p.FillRoundedRect(48, 6, 24, 70, 12, skin);    // the pointing finger
    p.FillRoundedRect(30, 56, 70, 62, 22, skin);   // the fist
    p.FillRoundedRect(72, 52, 22, 36, 11, shade);  // folded fingers
    p.FillRoundedRect(92, 60, 20, 32, 10, shade);
    p.FillRoundedRect(16, 66, 30, 20, 10, skin);            // the thumb
    p.FillRoundedRect(52, 10, 14, 12, 6, {1, 1, 1, 0.7f});  // the nail
    p.FillRect(36, 108, 56, 8, {0.2f, 0.45f, 0.85f, 1});    // the cuff
}

void IconSound(Painter& p) {
    const std::array<vec2, 6> speaker = {vec2(10, 48),  vec2(34, 48), vec2(64, 20),
                                         vec2(64, 108), vec2(34, 80), vec2(10, 80)};
    p.FillPolygon(speaker, {0.3f, 0.55f, 0.95f, 1});
    // Angles are in degrees with 0 to the right, so -50 to 50 opens away from the speaker. Both
    // waves share one centre.
    p.StrokeArc(66, 64, 24, 10, -50, 50, Palette::kWhite);
    p.StrokeArc(66, 64, 46, 10, -50, 50, Palette::kWhite);
}

void IconMusic(Painter& p) {
    const Colour c{0.6f, 0.35f, 0.95f, 1};
    p.StrokeLine(vec2(46, 28), vec2(46, 96), 11, c);
    p.StrokeLine(vec2(104, 16), vec2(104, 84), 11, c);
    const std::array<vec2, 4> beam = {vec2(41, 22), vec2(109, 8), vec2(109, 32), vec2(41, 46)};
    p.FillPolygon(beam, c);
    p.FillCircle(34, 98, 18, c);
    p.FillCircle(92, 86, 18, c);
}

void IconVibration(Painter& p) {
    p.FillRoundedRect(40, 12, 48, 104, 12, {0.3f, 0.34f, 0.42f, 1});
    p.FillRoundedRect(46, 22, 36, 78, 6, {0.55f, 0.85f, 1.0f, 1});
    // `side` mirrors the zigzag: x is 24 on the left and 104 on the right, and the bends go 10
    // pixels outwards, away from the phone at x 40 to 88.
    for (float side : {-1.0f, 1.0f}) {
        const float x = 64 + side * 40;
        p.StrokeLine(vec2(x, 34), vec2(x + side * 10, 48), 7, Palette::kWhite);
        p.StrokeLine(vec2(x + side * 10, 48), vec2(x, 62), 7, Palette::kWhite);
        p.StrokeLine(vec2(x, 62), vec2(x + side * 10, 76), 7, Palette::kWhite);
        p.StrokeLine(vec2(x + side * 10, 76), vec2(x, 90), 7, Palette::kWhite);
    }
}

using IconPainter = void (*)(Painter&);
// The position in this table is the IconKind value, since PaintAll casts the index to the kind.
// The assertion below catches a missing or extra painter but not two in swapped places.
constexpr IconPainter kIcons[] = {IconCoin,  IconGem,  IconVideo, IconLock,  IconGear,
                                  IconStar,  IconKey,  IconChest, IconCheck, IconClose,
                                  IconArrow, IconHand, IconSound, IconMusic, IconVibration};
static_assert(std::size(kIcons) == static_cast<size_t>(IconKind::Count), "one painter per icon");

// The icon over a dark outline `grow` pixels wide round its silhouette.
void PaintOutlined(Engine::Image& atlas, const Engine::AtlasRect& place, IconPainter paint, int grow) {
    Engine::Image own(place.w, place.h, {255, 255, 255, 0});
    // The painter gets the middle of the image and leaves `grow` pixels free all round for the
    // outline. A 140 pixel place with a grow of 6 leaves the 128 that the icon functions draw in.
    Painter inner(own, {grow, grow, place.w - 2 * grow, place.h - 2 * grow});
    paint(inner);
    const Engine::Rgba8 dark = Engine::ToRgba8(Palette::kOutline);
    for (int y = 0; y < place.h; ++y) {
        for (int x = 0; x < place.w; ++x) {
            // Takes the highest alpha within `grow` pixels, which spreads the silhouette outwards
            // and keeps its soft edge. The search stops after the row in which full opacity is
            // found, as nothing can exceed 255.
            int best = 0;
            for (int dy = -grow; dy <= grow && best < 255; ++dy) {
                for (int dx = -grow; dx <= grow; ++dx) {
                    // Limits the search to a disc, which gives round outline corners. With a grow
                    // of 6, the offset (4, 4) counts, 32 against 36, and (6, 6) does not, 72
                    // against 36.
                    if (dx * dx + dy * dy > grow * grow) continue;
                    best = std::max(best, static_cast<int>(own.At(x + dx, y + dy).w));
                }
            }
            // The outline has to go in before the icon's pixel: under a solid icon pixel `best` is
            // 255 as well, so the other order would paint the icon dark. Reading from `own` keeps
            // earlier blends out of the search.
            if (best > 0) atlas.Blend(place.x + x, place.y + y, dark, static_cast<float>(best) / 255.0f);
            const Engine::Rgba8 c = own.At(x, y);
            if (c.w > 0)
                atlas.Blend(place.x + x, place.y + y, {c.x, c.y, c.z, 255}, static_cast<float>(c.w) / 255.0f);
        }
    }
}

}  // namespace

void PaintAll(Engine::RenderAssets& assets) {
    Engine::TextureAtlas& atlas = assets.atlas();
    atlas.Add(std::string(kPanelLight), kPanelSize, kPanelSize, [](Painter& p) {
        PaintPanel(p, Palette::kCream, {0.85f, 0.62f, 0.35f, 1});
    });
    atlas.Add(std::string(kPanelDark), kPanelSize, kPanelSize, [](Painter& p) {
        PaintPanel(p, Palette::kNavy, {0.3f, 0.42f, 0.75f, 1});
    });
    atlas.Add(std::string(kPanelInset), kInsetSize, kInsetSize,
              [](Painter& p) { PaintInset(p, Palette::kInset); });
    // Covers three styles in three looks, nine pictures. The Close style is left to the next loop,
    // because it is square and has a painter of its own.
    for (int s = 0; s < 3; ++s) {
        for (int l = 0; l < 3; ++l) {
            atlas.Add(ButtonName(static_cast<ButtonStyle>(s), static_cast<ButtonLook>(l)), kButtonWidth,
                      kButtonHeight, [s, l](Painter& p) {
                          PaintButton(p, static_cast<ButtonStyle>(s), static_cast<ButtonLook>(l));
                      });
        }
    }
    for (int l = 0; l < 3; ++l) {
        atlas.Add(ButtonName(ButtonStyle::Close, static_cast<ButtonLook>(l)), kCloseSize, kCloseSize,
                  [l](Painter& p) { PaintCloseButton(p, static_cast<ButtonLook>(l)); });
    }
    atlas.Add(std::string(kRibbon), kRibbonWidth, kRibbonHeight, PaintRibbon);
    atlas.Add(std::string(kBarTrack), kBarWidth, kBarHeight, [](Painter& p) {
        PaintCapsule(p, {0.12f, 0.14f, 0.25f, 1}, true, false);
    });
    // Ten pixels lower than the track, which is exactly the height left inside the track's 5 pixel
    // outline: 56 - 10 = 46.
    atlas.Add(std::string(kBarFill), kBarWidth, kBarHeight - 10,
              [](Painter& p) { PaintCapsule(p, Palette::kGold, false, true); });
    atlas.Add(std::string(kSwitchOn), kSwitchWidth, kSwitchHeight, [](Painter& p) {
        PaintCapsule(p, {0.2f, 0.72f, 0.3f, 1}, true, false);
    });
    atlas.Add(std::string(kSwitchOff), kSwitchWidth, kSwitchHeight, [](Painter& p) {
        PaintCapsule(p, {0.5f, 0.52f, 0.58f, 1}, true, false);
    });
    atlas.Add(std::string(kSwitchKnob), kKnobSize, kKnobSize, [](Painter& p) {
        const float c = static_cast<float>(p.width()) * 0.5f;
        p.FillCircle(c, c + 3, c - 2, {0, 0, 0, 0.3f});
        p.FillCircle(c, c, c - 4, Palette::kOutline);
        p.FillCircle(c, c, c - 9, Palette::kWhite);
        p.FillCircle(c, c + 4, c - 18, {0.9f, 0.91f, 0.94f, 1});
    });
    atlas.Add(std::string(kBadge), kBadgeSize, kBadgeSize, [](Painter& p) {
        const float c = static_cast<float>(p.width()) * 0.5f;
        p.FillCircle(c, c, c - 1, Palette::kOutline);
        p.FillCircle(c, c, c - 4, Palette::kWhite);
        p.FillCircle(c, c, c - 9, Palette::kBadge);
        p.FillRoundedRect(c - 12, 12, 24, 8, 4, {1, 1, 1, 0.35f});
    });
    atlas.Add(std::string(kBackdrop), 8, 256, [](Painter& p) {
        for (int y = 0; y < 256; ++y) {
            // Dividing by 255 rather than 256 makes the last row reach t = 1, the full lower
            // colour.
            const float t = static_cast<float>(y) / 255.0f;
            p.FillRect(0, static_cast<float>(y), 8, 1,
                       Mix({0.25f, 0.55f, 0.95f, 1}, {0.55f, 0.85f, 0.98f, 1}, t));
        }
    });
    atlas.Add(std::string(kWheel), kWheelSize, kWheelSize, PaintWheel);
    atlas.Add(std::string(kWheelPointer), 80, 100, PaintWheelPointer);
    atlas.Add(std::string(kLoadingSpinner), 128, 128, [](Painter& p) {
        constexpr int kDots = 8;
        for (int i = 0; i < kDots; ++i) {
            const float a = glm::radians(-90.0f + 360.0f * static_cast<float>(i) / kDots);
            // Opacity falls clockwise from 1.0 at the top dot to 0.25 + 0.75 / 8, about 0.34, at
            // the last one, so the brightest dot stands next to the faintest.
            const float alpha = 0.25f + 0.75f * static_cast<float>(kDots - i) / kDots;
            p.FillCircle(64 + 46 * std::cos(a), 64 + 46 * std::sin(a), 12, {1, 1, 1, alpha});
        }
    });
    for (size_t i = 0; i < std::size(kIcons); ++i) {
        const auto kind = static_cast<IconKind>(i);
        // Reserves the place with no paint function, because PaintOutlined must blend into the
        // atlas image itself. An icon that gets no valid region is skipped and the loop goes on.
        if (const Engine::AtlasRegion region = atlas.Add(IconAtlasName(kind), kIconSize, kIconSize, {});
            region.valid())
            PaintOutlined(atlas.image(), region.rect, kIcons[i], 6);
    }
    // The icons were written straight into atlas.image() after their Add calls, so the atlas is
    // told about the change once the last one is done.
    atlas.MarkChanged();
}

// Builds the key under which PaintAll stores a button picture, so a lookup has to use the same
// function. The enum values index the two tables directly, so the tables must keep the enums'
// order. Values 0 and 1 give "Skin/Button/Primary/Pressed".
std::string ButtonName(ButtonStyle style, ButtonLook look) {
    static constexpr const char* kStyles[] = {"Primary", "Secondary", "Video", "Close"};
    static constexpr const char* kLooks[] = {"Normal", "Pressed", "Disabled"};
    return std::string("Skin/Button/") + kStyles[static_cast<int>(style)] + "/" +
           kLooks[static_cast<int>(look)];
}

std::string IconAtlasName(IconKind kind) {
    return "Skin/Icon/" + std::string(IconName(kind));
}

}  // namespace Kestrune::SkinArt
