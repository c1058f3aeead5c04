/*
 * Turns card kinds and amounts into small pictures stored in the texture atlas. PaintCardFaces
 * walks the kinds and then the two amount tables, and asks the atlas for each face by name,
 * painting it only when the name is new. A painted face starts with Frame, which lays down the
 * background in the family's colour; then comes either the kind's icon or a badge with a number,
 * and last the fitted name. Icons are built from a few shape helpers that take icon units and
 * convert them to pixels through P. Nothing is layered except by order: whatever is drawn later
 * covers what was drawn before.
 */
#include "cards/card_faces.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/font.h"
#include "engine/render/painter.h"
#include "platform/assert.h"

namespace Kestrune {

using Engine::Painter;
using glm::vec2;
using glm::vec4;

namespace {

using C = CardType;

// The face size again as floats, so the layout arithmetic below stays in floating point.
constexpr float kW = kCardFaceWidth, kH = kCardFaceHeight;
// Frame's inner panel runs from y = 10 to y = 100, which puts its centre at 55. Move the panel and
// kCy has to move with it, or the icons sit off centre.
constexpr float kCx = kW * 0.5f, kCy = 55.0f;  // centre of the art panel

// A family decides the colours of a face and nothing else; the icon and the name come from the
// kind itself.
enum class Family { Army, Creature, Weapon, Armour, Disaster, Hero };

// Maps a kind to its family by listing every family but Creature.
Family FamilyOf(C t) {
    switch (t) {
        case C::PlusN:
        case C::xN:
            return Family::Army;
        case C::Sword:
        case C::Axe:
        case C::Hammer:
        case C::Scythe:
        case C::Trident:
        case C::Rifle:
        case C::Pistol:
        case C::ArcherWood:
        case C::Archer:
        case C::Cannon:
            return Family::Weapon;
        case C::Shield:
        case C::IronArmor:
        case C::GoldArmor:
        case C::DiamondArmor:
        case C::LeatherArmor:
        case C::HpUp:
            return Family::Armour;
        case C::Tnt:
        case C::Ufo:
        case C::Meteor:
        case C::Poison:
            return Family::Disaster;
        case C::SpiderMan:
        case C::SpiderMiles:
        case C::Spider2099:
        case C::SpiderGwen:
            return Family::Hero;
        // Kinds not listed above, such as Chicken, Evolve and Zombie, land here. A new kind
        // therefore gets the Creature blue until it is given a case of its own.
        default:
            return Family::Creature;
    }
}

vec4 FamilyColour(Family f) {
    switch (f) {
        case Family::Army:
            return {0.22f, 0.68f, 0.32f, 1};
        case Family::Creature:
            return {0.3f, 0.5f, 0.9f, 1};
        case Family::Weapon:
            return {0.9f, 0.5f, 0.16f, 1};
        case Family::Armour:
            return {0.25f, 0.62f, 0.68f, 1};
        case Family::Disaster:
            return {0.78f, 0.2f, 0.22f, 1};
        case Family::Hero:
            return {0.62f, 0.28f, 0.78f, 1};
    }
    // The switch has no default, so this grey is the result for a value that matches none of the
    // enumerators.
    return {0.5f, 0.5f, 0.5f, 1};
}

// Linear blend of all four channels, alpha included: t = 0 gives a, t = 1 gives b. Mixing the Army
// red channel 0.22 with white at 0.3 gives 0.22 + 0.78 * 0.3 = 0.454.
vec4 Mix(const vec4& a, const vec4& b, float t) {
    return a + (b - a) * t;
}

// Colours shared by several icons. Ink doubles as the outline colour and as the dark end of the
// blends in Frame and Armour.
const vec4 kInk{0.12f, 0.1f, 0.12f, 1};
const vec4 kWhite{1, 1, 1, 1};
const vec4 kSteel{0.78f, 0.8f, 0.85f, 1};
const vec4 kWood{0.55f, 0.34f, 0.16f, 1};
const vec4 kGold{1.0f, 0.8f, 0.2f, 1};

// Shapes in icon units: (0, 0) is the panel's centre, 1 is 30 pixels, y down.
vec2 P(float x, float y) {
    // The point (1, -1) becomes (48 + 30, 55 - 30) = (78, 25). Shapes that stay within -1 to 1 on
    // both axes stay inside the panel.
    return {kCx + x * 30.0f, kCy + y * 30.0f};
}

// Converts an outline to pixels and fills it. The points must follow the outline in order; several
// icons pass concave outlines (Armour, DinoIcon), so the painter's fill has to cope with those.
void Poly(Painter& p, std::initializer_list<vec2> unitPoints, const vec4& c) {
    std::vector<vec2> pts;
    pts.reserve(unitPoints.size());
    for (const vec2& u : unitPoints)
        pts.push_back(P(u.x, u.y));
    p.FillPolygon(pts, c);
}

// The radius is scaled by the same 30 as the coordinates in P; the two must change together or
// circles no longer match the polygons beside them.
void Circle(Painter& p, float x, float y, float r, const vec4& c) {
    p.FillCircle(P(x, y).x, P(x, y).y, r * 30.0f, c);
}

// A straight bar of `width` units from a to b.
void Bar(Painter& p, vec2 a, vec2 b, float width, const vec4& c) {
    const vec2 d = b - a;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Two equal end points give no direction, and the division below would produce NaN corners, so
    // nothing is drawn.
    if (len <= 0.0f) return;
    // n is perpendicular to the bar and half its width long; adding and subtracting it at both
    // ends gives the four corners. From (-0.5, 0) to (0.5, 0) with width 0.22, n is (0, 0.11), so
    // the bar covers y from -0.11 to 0.11 and its ends are cut flat.
    const vec2 n = vec2(-d.y, d.x) / len * (width * 0.5f);
    Poly(p, {a + n, b + n, b - n, a - n}, c);
}

// A band along a circular arc (angles in degrees, 0 = +x, growing clockwise on screen).
void Arc(Painter& p, vec2 centre, float radius, float from, float to, float width, const vec4& c) {
    // Builds one closed outline: along the outer edge from `from` to `to`, then back along the
    // inner edge. Each edge has 19 points, so a full turn is drawn with 20 degree segments.
    std::vector<vec2> pts;
    const int steps = 18;
    for (int i = 0; i <= steps; ++i) {
        const float a = glm::radians(from + (to - from) * static_cast<float>(i) / steps);
        pts.push_back(P(centre.x + std::cos(a) * (radius + width * 0.5f),
                        centre.y + std::sin(a) * (radius + width * 0.5f)));
    }
    // The inner edge is walked backwards so that the outline does not cross itself where the two
    // edges join.
    for (int i = steps; i >= 0; --i) {
        const float a = glm::radians(from + (to - from) * static_cast<float>(i) / steps);
        // When width is twice the radius the inner edge shrinks to the centre point and the band
        // becomes a solid sector; TurtleIcon uses this for its shell.
        pts.push_back(P(centre.x + std::cos(a) * (radius - width * 0.5f),
                        centre.y + std::sin(a) * (radius - width * 0.5f)));
    }
    p.FillPolygon(pts, c);
}

// An outline of 28 points. The loop stops before 360 degrees because that point would repeat the
// first one.
void Ellipse(Painter& p, vec2 centre, float rx, float ry, const vec4& c) {
    std::vector<vec2> pts;
    for (int i = 0; i < 28; ++i) {
        const float a = glm::radians(360.0f * static_cast<float>(i) / 28.0f);
        pts.push_back(P(centre.x + std::cos(a) * rx, centre.y + std::sin(a) * ry));
    }
    p.FillPolygon(pts, c);
}

// Both pupils are moved right by a quarter of r, so the eyes look the same way. With half the
// radius of the white they reach 0.25 + 0.5 = 0.75 of r at most and stay inside it. The whites
// have to go first.
void Eyes(Painter& p, float y, float spread, float r, const vec4& white, const vec4& pupil) {
    Circle(p, -spread, y, r, white);
    Circle(p, spread, y, r, white);
    Circle(p, -spread + r * 0.25f, y, r * 0.5f, pupil);
    Circle(p, spread + r * 0.25f, y, r * 0.5f, pupil);
}

// The breastplate shared by the armour kinds, which differ only in the metal colour. The dark
// shade for rim and seams is derived from that colour, so a new metal needs just one value.
void Armour(Painter& p, const vec4& metal) {
    const vec4 dark = Mix(metal, kInk, 0.45f);
    Poly(p,
         {{-0.95f, -0.6f},
          {-0.4f, -0.85f},
          {-0.25f, -0.6f},
          {0.25f, -0.6f},
          {0.4f, -0.85f},
          {0.95f, -0.6f},
          {0.8f, 0.0f},
          {0.6f, -0.1f},
          {0.6f, 0.85f},
          {-0.6f, 0.85f},
          {-0.6f, -0.1f},
          {-0.8f, 0.0f}},
         dark);
    // The same outline pulled inwards, painted over the dark one so that a rim is left showing. At
    // the shoulders the inset is 0.95 - 0.82 = 0.13 units, about 4 pixels. Change a point in one
    // outline and its partner needs the same change.
    Poly(p,
         {{-0.82f, -0.5f},
          {-0.38f, -0.72f},
          {-0.22f, -0.48f},
          {0.22f, -0.48f},
          {0.38f, -0.72f},
          {0.82f, -0.5f},
          {0.7f, -0.1f},
          {0.5f, -0.18f},
          {0.5f, 0.74f},
          {-0.5f, 0.74f},
          {-0.5f, -0.18f},
          {-0.7f, -0.1f}},
         metal);
    Bar(p, {0.0f, -0.45f}, {0.0f, 0.7f}, 0.07f, dark);
    Bar(p, {-0.45f, 0.25f}, {0.45f, 0.25f}, 0.07f, dark);
    Circle(p, -0.3f, -0.2f, 0.1f, Mix(metal, kWhite, 0.6f));
}

void Spider(Painter& p, const vec4& body, const vec4& eye) {
    // Legs are computed once and mirrored by s, which is -1 for the left side and 1 for the right.
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        for (int i = 0; i < 4; ++i) {
            // y takes the values -0.35, -0.1, 0.15 and 0.4. Each leg rises from the body to a knee
            // at y - 0.35 and drops to a foot at y + 0.3; for the last leg that is a knee at 0.05
            // and a foot at 0.7.
            const float y = -0.35f + 0.25f * static_cast<float>(i);
            Bar(p, {0.1f * s, y * 0.5f}, {0.7f * s, y - 0.35f}, 0.1f, body);
            Bar(p, {0.7f * s, y - 0.35f}, {0.95f * s, y + 0.3f}, 0.09f, body);
        }
    }
    // The two circles enclose the inner ends of the legs, so the legs join the body without gaps.
    // The eyes follow because they lie on the head circle.
    Circle(p, 0, 0.25f, 0.45f, body);
    Circle(p, 0, -0.35f, 0.3f, body);
    Circle(p, -0.12f, -0.4f, 0.08f, eye);
    Circle(p, 0.12f, -0.4f, 0.08f, eye);
}

// One mask for the hero kinds; they differ only in the three colours. The web lines all start at
// (0, 0.05), the centre of the mask ellipse, and the ring is an Arc over the full 360 degrees.
void HeroMask(Painter& p, const vec4& mask, const vec4& web, const vec4& lens) {
    Ellipse(p, {0, 0.05f}, 0.75f, 0.9f, mask);
    for (float x : {-0.4f, 0.0f, 0.4f})
        Bar(p, {0, 0.05f}, {x * 1.6f, -0.85f}, 0.04f, web);
    Bar(p, {0, 0.05f}, {-0.75f, 0.05f}, 0.04f, web);
    Bar(p, {0, 0.05f}, {0.75f, 0.05f}, 0.04f, web);
    Arc(p, {0, 0.05f}, 0.45f, 0, 360, 0.04f, web);
    // Ink triangles first, then smaller lens triangles on top, which leaves a dark border around
    // each eye. The left and right shapes are the same points with x negated.
    Poly(p, {{-0.08f, -0.05f}, {-0.6f, -0.3f}, {-0.5f, 0.2f}}, kInk);
    Poly(p, {{0.08f, -0.05f}, {0.6f, -0.3f}, {0.5f, 0.2f}}, kInk);
    Poly(p, {{-0.14f, -0.05f}, {-0.52f, -0.23f}, {-0.45f, 0.12f}}, lens);
    Poly(p, {{0.14f, -0.05f}, {0.52f, -0.23f}, {0.45f, 0.12f}}, lens);
}

// The muzzle is fixed at x = -0.9 and `barrel` is the length to the right of it. The body's left
// edge is at -0.2, so a barrel shorter than 0.7 would leave a gap.
void Gun(Painter& p, float barrel, const vec4& metal, const vec4& grip) {
    Poly(p, {{-0.9f, -0.35f}, {-0.9f + barrel, -0.35f}, {-0.9f + barrel, -0.1f}, {-0.9f, -0.1f}}, metal);
    Poly(p, {{-0.2f, -0.45f}, {0.75f, -0.45f}, {0.75f, 0.0f}, {-0.2f, 0.0f}}, metal);
    Poly(p, {{0.25f, 0.0f}, {0.7f, 0.0f}, {0.85f, 0.8f}, {0.4f, 0.8f}}, grip);
    Arc(p, {0.15f, 0.05f}, 0.18f, 0, 180, 0.06f, metal);
}

void Bow(Painter& p, const vec4& wood, bool arrow) {
    // The arc bulges to the left, since 180 degrees points along -x. Its ends come out at x = 0.35
    // + 0.95 * cos(120) = -0.125 and y = -0.82 and 0.82, which is where the string below is tied.
    // A change to centre, radius or angles means moving the string too.
    Arc(p, {0.35f, 0}, 0.95f, 120, 240, 0.14f, wood);
    Bar(p, {-0.12f, -0.82f}, {-0.12f, 0.82f}, 0.03f, kWhite);
    if (arrow) {
        Bar(p, {-0.2f, 0}, {0.9f, 0}, 0.07f, kWood);
        Poly(p, {{0.75f, -0.15f}, {1.0f, 0.0f}, {0.75f, 0.15f}}, kSteel);
        Poly(p, {{-0.2f, 0}, {-0.38f, -0.15f}, {-0.28f, 0}, {-0.38f, 0.15f}}, {0.9f, 0.2f, 0.2f, 1});
    }
}

// One drawing per card kind, in icon units (see P).
void PlusNIcon(Painter& p) {
    // The signs use the Army colour, the same as the panel behind them, so a white disc goes
    // underneath to make them stand out.
    Circle(p, 0, 0, 0.8f, kWhite);
    Bar(p, {-0.5f, 0}, {0.5f, 0}, 0.22f, FamilyColour(Family::Army));
    Bar(p, {0, -0.5f}, {0, 0.5f}, 0.22f, FamilyColour(Family::Army));
}

// The strokes run 0.38 units each way on both axes, a length of about 1.07, close to the 1.0 of
// the plus sign's strokes, so the two icons look equally heavy.
void xNIcon(Painter& p) {
    Circle(p, 0, 0, 0.8f, kWhite);
    Bar(p, {-0.38f, -0.38f}, {0.38f, 0.38f}, 0.22f, FamilyColour(Family::Army));
    Bar(p, {-0.38f, 0.38f}, {0.38f, -0.38f}, 0.22f, FamilyColour(Family::Army));
}

// An ink outline with a smaller blue one over it, leaving a rim about 0.12 units wide; the gold
// cross is laid on last.
void ShieldIcon(Painter& p) {
    Poly(p, {{-0.8f, -0.8f}, {0.8f, -0.8f}, {0.75f, 0.1f}, {0, 0.95f}, {-0.75f, 0.1f}}, kInk);
    Poly(p, {{-0.68f, -0.68f}, {0.68f, -0.68f}, {0.63f, 0.08f}, {0, 0.8f}, {-0.63f, 0.08f}},
         {0.3f, 0.45f, 0.9f, 1});
    Bar(p, {0, -0.6f}, {0, 0.7f}, 0.2f, kGold);
    Bar(p, {-0.6f, -0.15f}, {0.6f, -0.15f}, 0.2f, kGold);
}

void SwordIcon(Painter& p) {
    Poly(p, {{0.85f, -0.85f}, {0.7f, -0.45f}, {-0.35f, 0.6f}, {-0.55f, 0.4f}, {0.45f, -0.7f}}, kSteel);
    Bar(p, {-0.65f, 0.25f}, {-0.2f, 0.75f}, 0.14f, kGold);
    Bar(p, {-0.45f, 0.55f}, {-0.8f, 0.9f}, 0.14f, kWood);
}

// Body and head are overlapping white circles, with the bird facing left: beak and eye sit on the
// -x side and the tail on the +x side.
void ChickenIcon(Painter& p) {
    Circle(p, 0.05f, 0.2f, 0.6f, kWhite);
    Circle(p, -0.35f, -0.4f, 0.32f, kWhite);
    Poly(p, {{-0.55f, -0.75f}, {-0.4f, -0.95f}, {-0.3f, -0.75f}, {-0.15f, -0.9f}, {-0.12f, -0.62f}},
         {0.9f, 0.15f, 0.15f, 1});
    Poly(p, {{-0.65f, -0.42f}, {-0.95f, -0.32f}, {-0.65f, -0.25f}}, {1.0f, 0.6f, 0.1f, 1});
    Circle(p, -0.42f, -0.45f, 0.06f, kInk);
    Bar(p, {-0.1f, 0.75f}, {-0.15f, 0.98f}, 0.07f, {1.0f, 0.6f, 0.1f, 1});
    Bar(p, {0.2f, 0.75f}, {0.25f, 0.98f}, 0.07f, {1.0f, 0.6f, 0.1f, 1});
    Poly(p, {{0.55f, -0.05f}, {0.95f, -0.3f}, {0.85f, 0.25f}}, kWhite);
}

void SpiderIcon(Painter& p) {
    Spider(p, {0.15f, 0.12f, 0.15f, 1}, {0.95f, 0.2f, 0.2f, 1});
}

void BeeIcon(Painter& p) {
    // The wings are drawn before the body so that it covers their roots, and they are slightly
    // transparent (alpha 0.9).
    Ellipse(p, {-0.3f, -0.55f}, 0.35f, 0.25f, {0.85f, 0.95f, 1.0f, 0.9f});
    Ellipse(p, {0.25f, -0.6f}, 0.35f, 0.25f, {0.85f, 0.95f, 1.0f, 0.9f});
    Ellipse(p, {0, 0.1f}, 0.8f, 0.52f, kInk);
    Ellipse(p, {0, 0.1f}, 0.72f, 0.45f, {1.0f, 0.82f, 0.1f, 1});
    Bar(p, {-0.2f, -0.3f}, {-0.2f, 0.5f}, 0.16f, kInk);
    Bar(p, {0.18f, -0.3f}, {0.18f, 0.5f}, 0.16f, kInk);
    Poly(p, {{0.7f, 0.05f}, {1.0f, 0.1f}, {0.7f, 0.2f}}, kInk);
    Circle(p, -0.5f, 0.0f, 0.07f, kInk);
}

void EvolveIcon(Painter& p) {
    for (int i = 0; i < 3; ++i) {
        // y is 0.55, 0.05 and -0.45, so the chevrons stack upwards; the topmost, i = 2, is the
        // gold one and its tip reaches y = -1.
        const float y = 0.55f - 0.5f * static_cast<float>(i);
        Poly(p, {{-0.7f, y}, {0, y - 0.55f}, {0.7f, y}, {0.7f, y + 0.25f}, {0, y - 0.3f}, {-0.7f, y + 0.25f}},
             i == 2 ? kGold : kWhite);
    }
}

void DinoIcon(Painter& p) {
    Poly(p,
         {{-0.9f, 0.5f},
          {-0.3f, 0.0f},
          {0.1f, -0.2f},
          {0.35f, -0.7f},
          {0.9f, -0.65f},
          {0.9f, -0.35f},
          {0.5f, -0.3f},
          {0.45f, 0.2f},
          {0.3f, 0.5f},
          {0.3f, 0.9f},
          {0.1f, 0.9f},
          {0.0f, 0.5f},
          {-0.3f, 0.5f},
          {-0.35f, 0.9f},
          {-0.55f, 0.9f},
          {-0.55f, 0.5f}},
         {0.3f, 0.7f, 0.3f, 1});
    for (int i = 0; i < 4; ++i) {
        // Spikes along the back: x goes from -0.55 to 0.2 in steps of 0.25, and each spike is 0.15
        // higher than the last to follow the slope of the outline.
        const float x = -0.55f + 0.25f * static_cast<float>(i);
        Poly(p, {{x, 0.2f - 0.15f * i}, {x + 0.12f, -0.05f - 0.15f * i}, {x + 0.22f, 0.15f - 0.15f * i}},
             {0.15f, 0.45f, 0.15f, 1});
    }
    Circle(p, 0.6f, -0.55f, 0.06f, kInk);
}

void IronArmorIcon(Painter& p) {
    Armour(p, {0.7f, 0.72f, 0.76f, 1});
}

void GoldArmorIcon(Painter& p) {
    Armour(p, {1.0f, 0.78f, 0.2f, 1});
}

void DiamondArmorIcon(Painter& p) {
    Armour(p, {0.45f, 0.9f, 0.95f, 1});
}

void LeatherArmorIcon(Painter& p) {
    Armour(p, {0.65f, 0.42f, 0.22f, 1});
}

void TurtleIcon(Painter& p) {
    Circle(p, 0.75f, 0.05f, 0.22f, {0.55f, 0.8f, 0.35f, 1});
    // Width 0.8 is twice the radius 0.4, so this is a filled half disc; with y down, 180 to 360
    // degrees is the upper half, a dome. It covers the near edge of the head drawn before it.
    Arc(p, {0, 0.35f}, 0.4f, 180, 360, 0.8f, {0.2f, 0.5f, 0.2f, 1});
    Bar(p, {-0.8f, 0.38f}, {0.8f, 0.38f}, 0.16f, {0.55f, 0.8f, 0.35f, 1});
    Circle(p, -0.25f, -0.05f, 0.12f, {0.5f, 0.75f, 0.3f, 1});
    Circle(p, 0.2f, -0.15f, 0.12f, {0.5f, 0.75f, 0.3f, 1});
    Circle(p, 0.8f, 0.0f, 0.05f, kInk);
}

void SquidIcon(Painter& p) {
    for (int i = 0; i < 5; ++i) {
        // The tops are spaced 0.25 apart and the lower ends are spread by a factor of 1.3, so the
        // outer tentacles end at x = -0.65 and 0.65. The head comes afterwards and overlaps the
        // upper ends.
        const float x = -0.5f + 0.25f * static_cast<float>(i);
        Bar(p, {x, 0.1f}, {x * 1.3f, 0.9f}, 0.12f, {0.75f, 0.35f, 0.8f, 1});
    }
    Ellipse(p, {0, -0.25f}, 0.6f, 0.6f, {0.8f, 0.4f, 0.85f, 1});
    Eyes(p, -0.15f, 0.25f, 0.15f, kWhite, kInk);
}

// The shoulders, arms and legs are mirrored by hand: each limb appears twice with its x values
// negated, so both copies need the same edit.
void GolemIcon(Painter& p) {
    Poly(p, {{-0.6f, -0.4f}, {0.6f, -0.4f}, {0.7f, 0.5f}, {-0.7f, 0.5f}}, {0.5f, 0.48f, 0.45f, 1});
    Poly(p, {{-0.3f, -0.9f}, {0.3f, -0.9f}, {0.35f, -0.4f}, {-0.35f, -0.4f}}, {0.6f, 0.58f, 0.55f, 1});
    Poly(p, {{-0.95f, -0.35f}, {-0.65f, -0.35f}, {-0.6f, 0.35f}, {-0.95f, 0.35f}}, {0.45f, 0.43f, 0.4f, 1});
    Poly(p, {{0.95f, -0.35f}, {0.65f, -0.35f}, {0.6f, 0.35f}, {0.95f, 0.35f}}, {0.45f, 0.43f, 0.4f, 1});
    Poly(p, {{-0.5f, 0.5f}, {-0.15f, 0.5f}, {-0.15f, 0.9f}, {-0.5f, 0.9f}}, {0.45f, 0.43f, 0.4f, 1});
    Poly(p, {{0.5f, 0.5f}, {0.15f, 0.5f}, {0.15f, 0.9f}, {0.5f, 0.9f}}, {0.45f, 0.43f, 0.4f, 1});
    Circle(p, -0.13f, -0.65f, 0.07f, {0.3f, 1.0f, 0.8f, 1});
    Circle(p, 0.13f, -0.65f, 0.07f, {0.3f, 1.0f, 0.8f, 1});
    Bar(p, {-0.2f, 0.0f}, {0.15f, 0.3f}, 0.04f, {0.3f, 0.28f, 0.26f, 1});
}

void DragonIcon(Painter& p) {
    // Wings first, so that the body ellipse hides where they meet.
    Poly(p, {{-0.1f, -0.1f}, {-0.95f, -0.8f}, {-0.7f, -0.1f}, {-0.95f, 0.1f}, {-0.2f, 0.3f}},
         {0.6f, 0.12f, 0.1f, 1});
    Poly(p, {{0.1f, -0.1f}, {0.95f, -0.8f}, {0.7f, -0.1f}, {0.95f, 0.1f}, {0.2f, 0.3f}},
         {0.6f, 0.12f, 0.1f, 1});
    Ellipse(p, {0, 0.2f}, 0.35f, 0.6f, {0.9f, 0.25f, 0.15f, 1});
    Circle(p, 0, -0.45f, 0.3f, {0.9f, 0.25f, 0.15f, 1});
    Poly(p, {{-0.2f, -0.65f}, {-0.3f, -0.95f}, {-0.05f, -0.7f}}, kGold);
    Poly(p, {{0.2f, -0.65f}, {0.3f, -0.95f}, {0.05f, -0.7f}}, kGold);
    Circle(p, -0.1f, -0.48f, 0.06f, kGold);
    Circle(p, 0.1f, -0.48f, 0.06f, kGold);
}

void HorseIcon(Painter& p) {
    Poly(p,
         {{-0.3f, 0.9f},
          {-0.35f, 0.0f},
          {-0.2f, -0.55f},
          {0.1f, -0.85f},
          {0.2f, -0.6f},
          {0.75f, -0.1f},
          {0.75f, 0.15f},
          {0.45f, 0.2f},
          {0.2f, 0.05f},
          {0.3f, 0.9f}},
         {0.6f, 0.38f, 0.2f, 1});
    Poly(p, {{-0.3f, 0.6f}, {-0.55f, 0.1f}, {-0.4f, -0.5f}, {-0.15f, -0.75f}, {-0.2f, -0.45f}, {-0.3f, 0.0f}},
         {0.25f, 0.15f, 0.08f, 1});
    Circle(p, 0.15f, -0.35f, 0.07f, kInk);
}

void FoxIcon(Painter& p) {
    Poly(p,
         {{-0.8f, -0.9f},
          {-0.3f, -0.45f},
          {0.3f, -0.45f},
          {0.8f, -0.9f},
          {0.75f, -0.1f},
          {0, 0.75f},
          {-0.75f, -0.1f}},
         {0.95f, 0.5f, 0.12f, 1});
    // The white cheeks reuse corner points of the head outline, (-0.75, -0.1), (0.75, -0.1) and
    // (0, 0.75); moving those corners without the cheeks would leave white outside the head.
    Poly(p, {{-0.75f, -0.1f}, {-0.2f, 0.05f}, {0, 0.75f}}, kWhite);
    Poly(p, {{0.75f, -0.1f}, {0.2f, 0.05f}, {0, 0.75f}}, kWhite);
    Circle(p, 0, 0.68f, 0.1f, kInk);
    Circle(p, -0.3f, -0.15f, 0.08f, kInk);
    Circle(p, 0.3f, -0.15f, 0.08f, kInk);
}

void ZombieIcon(Painter& p) {
    Poly(p, {{-0.6f, -0.85f}, {0.6f, -0.85f}, {0.65f, 0.7f}, {-0.65f, 0.7f}}, {0.45f, 0.7f, 0.4f, 1});
    Poly(p, {{-0.6f, -0.85f}, {0.6f, -0.85f}, {0.6f, -0.6f}, {0.2f, -0.5f}, {-0.6f, -0.6f}},
         {0.2f, 0.25f, 0.15f, 1});
    Circle(p, -0.27f, -0.2f, 0.15f, kInk);
    Circle(p, 0.27f, -0.2f, 0.12f, {0.9f, 0.9f, 0.6f, 1});
    Bar(p, {-0.4f, 0.35f}, {0.4f, 0.35f}, 0.08f, kInk);
    // Short upright stitches across the mouth line.
    for (float x : {-0.25f, 0.0f, 0.25f})
        Bar(p, {x, 0.25f}, {x, 0.45f}, 0.05f, kInk);
}

void RifleIcon(Painter& p) {
    Gun(p, 1.5f, {0.3f, 0.3f, 0.35f, 1}, kWood);
    Poly(p, {{0.7f, -0.4f}, {1.0f, -0.35f}, {1.0f, 0.1f}, {0.7f, 0.0f}}, kWood);
}

void PistolIcon(Painter& p) {
    Gun(p, 1.0f, {0.35f, 0.35f, 0.4f, 1}, {0.2f, 0.2f, 0.22f, 1});
}

void ArcherWoodIcon(Painter& p) {
    Bow(p, kWood, true);
}

void ArcherIcon(Painter& p) {
    Bow(p, kGold, true);
    Circle(p, -0.65f, -0.7f, 0.1f, kWhite);
}

void TntIcon(Painter& p) {
    for (int i = 0; i < 3; ++i) {
        // The sticks are centred at x = -0.45, 0 and 0.45 and are 0.4 wide, which leaves narrow
        // gaps of 0.05 between them.
        const float x = -0.45f + 0.45f * static_cast<float>(i);
        Poly(p, {{x - 0.2f, -0.4f}, {x + 0.2f, -0.4f}, {x + 0.2f, 0.85f}, {x - 0.2f, 0.85f}},
             {0.85f, 0.15f, 0.12f, 1});
    }
    Bar(p, {-0.7f, 0.3f}, {0.7f, 0.3f}, 0.3f, {0.95f, 0.9f, 0.8f, 1});
    // The fuse is a quarter circle from (0, -0.4), the top of the middle stick, up to (0.3, -0.7),
    // just under the centre of the spark drawn next.
    Arc(p, {0.3f, -0.4f}, 0.3f, 180, 270, 0.06f, kInk);
    Circle(p, 0.3f, -0.75f, 0.15f, {1.0f, 0.85f, 0.2f, 1});
    Circle(p, 0.3f, -0.75f, 0.07f, kWhite);
}

void UfoIcon(Painter& p) {
    // The half-transparent beam goes first, then the dome, then the disc that covers the lower
    // part of both joins.
    Poly(p, {{-0.5f, 0.2f}, {0.5f, 0.2f}, {0.85f, 0.95f}, {-0.85f, 0.95f}}, {1.0f, 1.0f, 0.6f, 0.5f});
    Ellipse(p, {0, -0.25f}, 0.4f, 0.38f, {0.6f, 0.9f, 1.0f, 1});
    Ellipse(p, {0, 0.05f}, 0.95f, 0.28f, {0.55f, 0.58f, 0.62f, 1});
    for (float x : {-0.55f, 0.0f, 0.55f})
        Circle(p, x, 0.08f, 0.08f, kGold);
}

void MeteorIcon(Painter& p) {
    Poly(p, {{0.05f, -0.35f}, {0.9f, -0.95f}, {0.4f, -0.1f}, {0.95f, -0.4f}, {0.3f, 0.3f}},
         {1.0f, 0.55f, 0.1f, 1});
    Poly(p, {{0.0f, -0.2f}, {0.7f, -0.7f}, {0.3f, 0.1f}}, {1.0f, 0.85f, 0.3f, 1});
    // The rock is painted over the root of the flames, so the tail seems to stream out from behind
    // it.
    Circle(p, -0.25f, 0.3f, 0.5f, {0.45f, 0.3f, 0.25f, 1});
    Circle(p, -0.4f, 0.2f, 0.12f, {0.3f, 0.2f, 0.15f, 1});
    Circle(p, -0.1f, 0.5f, 0.09f, {0.3f, 0.2f, 0.15f, 1});
}

void PoisonIcon(Painter& p) {
    Poly(p, {{-0.15f, -0.9f}, {0.15f, -0.9f}, {0.15f, -0.45f}, {-0.15f, -0.45f}}, {0.6f, 0.4f, 0.2f, 1});
    Circle(p, 0, 0.25f, 0.65f, {0.85f, 0.95f, 0.85f, 0.9f});
    // The liquid is a smaller circle than the glass behind it, and the ring left over reads as the
    // wall of the flask.
    Circle(p, 0, 0.3f, 0.55f, {0.5f, 0.85f, 0.2f, 1});
    Circle(p, 0, 0.2f, 0.2f, kWhite);
    Poly(p, {{-0.1f, 0.35f}, {0.1f, 0.35f}, {0.07f, 0.48f}, {-0.07f, 0.48f}}, kWhite);
    Circle(p, -0.07f, 0.18f, 0.05f, kInk);
    Circle(p, 0.07f, 0.18f, 0.05f, kInk);
}

void HpUpIcon(Painter& p) {
    // A heart from two circles and a triangle. The circles are 0.38 from the middle with radius
    // 0.45, so they overlap there and leave no gap above the triangle.
    Circle(p, -0.38f, -0.2f, 0.45f, {0.9f, 0.15f, 0.25f, 1});
    Circle(p, 0.38f, -0.2f, 0.45f, {0.9f, 0.15f, 0.25f, 1});
    Poly(p, {{-0.8f, -0.05f}, {0.8f, -0.05f}, {0, 0.85f}}, {0.9f, 0.15f, 0.25f, 1});
    Bar(p, {-0.3f, 0.0f}, {0.3f, 0.0f}, 0.16f, kWhite);
    Bar(p, {0, -0.3f}, {0, 0.3f}, 0.16f, kWhite);
}

void CannonIcon(Painter& p) {
    Poly(p, {{-0.9f, -0.3f}, {0.55f, -0.65f}, {0.7f, -0.1f}, {-0.8f, 0.15f}}, {0.25f, 0.25f, 0.3f, 1});
    Circle(p, 0.62f, -0.38f, 0.3f, {0.2f, 0.2f, 0.24f, 1});
    Circle(p, -0.1f, 0.45f, 0.42f, kWood);
    Circle(p, -0.1f, 0.45f, 0.12f, kInk);
}

void AxeIcon(Painter& p) {
    // As with the hammer and the scythe, the handle is drawn first and the head is laid over its
    // upper end.
    Bar(p, {-0.6f, 0.9f}, {0.35f, -0.8f}, 0.14f, kWood);
    Poly(p, {{0.15f, -0.45f}, {0.9f, -0.75f}, {0.95f, 0.05f}, {0.35f, -0.1f}}, kSteel);
}

void HammerIcon(Painter& p) {
    Bar(p, {-0.5f, 0.9f}, {0.25f, -0.45f}, 0.15f, kWood);
    Poly(p, {{-0.25f, -0.9f}, {0.85f, -0.35f}, {0.6f, 0.1f}, {-0.5f, -0.45f}}, {0.45f, 0.45f, 0.5f, 1});
}

void ScytheIcon(Painter& p) {
    Bar(p, {-0.5f, 0.95f}, {0.3f, -0.9f}, 0.12f, kWood);
    Poly(p,
         {{0.32f, -0.92f},
          {-0.1f, -0.98f},
          {-0.6f, -0.8f},
          {-0.95f, -0.35f},
          {-0.55f, -0.58f},
          {-0.1f, -0.7f},
          {0.25f, -0.68f}},
         kSteel);
}

void TridentIcon(Painter& p) {
    Bar(p, {0, 0.95f}, {0, -0.4f}, 0.12f, kGold);
    // 0 to 180 degrees is the lower half with y down, so the arc forms the cup of the fork. It
    // ends at x = -0.45 and 0.45, where the outer prongs begin.
    Arc(p, {0, -0.55f}, 0.45f, 0, 180, 0.12f, kGold);
    for (float x : {-0.45f, 0.0f, 0.45f}) {
        Bar(p, {x, -0.55f}, {x, -0.85f}, 0.1f, kGold);
        Poly(p, {{x - 0.12f, -0.8f}, {x, -1.0f}, {x + 0.12f, -0.8f}}, kGold);
    }
}

void SpiderManIcon(Painter& p) {
    HeroMask(p, {0.85f, 0.12f, 0.15f, 1}, {0.3f, 0.05f, 0.05f, 1}, kWhite);
}

void SpiderMilesIcon(Painter& p) {
    HeroMask(p, {0.12f, 0.12f, 0.14f, 1}, {0.85f, 0.1f, 0.15f, 1}, kWhite);
}

void Spider2099Icon(Painter& p) {
    HeroMask(p, {0.12f, 0.2f, 0.55f, 1}, {0.85f, 0.1f, 0.15f, 1}, {0.95f, 0.2f, 0.2f, 1});
}

void SpiderGwenIcon(Painter& p) {
    HeroMask(p, {0.95f, 0.95f, 0.95f, 1}, {0.95f, 0.4f, 0.7f, 1}, {0.3f, 0.8f, 0.9f, 1});
}

using IconDraw = void (*)(Painter&);

// Icon uses only draw; kind is there so that the order of the table can be checked at compile
// time.
struct IconEntry {
    C kind;
    IconDraw draw;
};

// Indexed by the card kind, so the order is CardType's (checked below).
constexpr IconEntry kIcons[] = {
    {C::PlusN, PlusNIcon},
    {C::xN, xNIcon},
    {C::Shield, ShieldIcon},
    {C::Sword, SwordIcon},
    {C::Chicken, ChickenIcon},
    {C::Spider, SpiderIcon},
    {C::Bee, BeeIcon},
    {C::Evolve, EvolveIcon},
    {C::Dino, DinoIcon},
    {C::IronArmor, IronArmorIcon},
    {C::GoldArmor, GoldArmorIcon},
    {C::DiamondArmor, DiamondArmorIcon},
    {C::Turtle, TurtleIcon},
    {C::Squid, SquidIcon},
    {C::Golem, GolemIcon},
    {C::Dragon, DragonIcon},
    {C::Horse, HorseIcon},
    {C::Fox, FoxIcon},
    {C::Zombie, ZombieIcon},
    {C::Rifle, RifleIcon},
    {C::Pistol, PistolIcon},
    {C::ArcherWood, ArcherWoodIcon},
    {C::Archer, ArcherIcon},
    {C::Tnt, TntIcon},
    {C::Ufo, UfoIcon},
    {C::Meteor, MeteorIcon},
    {C::Poison, PoisonIcon},
    {C::HpUp, HpUpIcon},
    {C::Cannon, CannonIcon},
    {C::Axe, AxeIcon},
    {C::Hammer, HammerIcon},
    {C::Scythe, ScytheIcon},
    {C::Trident, TridentIcon},
    {C::LeatherArmor, LeatherArmorIcon},
    {C::SpiderMan, SpiderManIcon},
    {C::SpiderMiles, SpiderMilesIcon},
    {C::Spider2099, Spider2099Icon},
    {C::SpiderGwen, SpiderGwenIcon},
};

// Compares each entry's kind with its position, which finds swapped or misplaced entries.
constexpr bool IconsInKindOrder() {
    for (size_t i = 0; i < std::size(kIcons); ++i)
        if (kIcons[i].kind != static_cast<C>(i)) return false;
    // Entries missing at the end would pass the loop, so the length is compared as well.
    return std::size(kIcons) == static_cast<size_t>(kCardTypeCount);
}
// Icon indexes the table directly, so a wrong order would give cards each other's pictures; this
// stops the build instead.
static_assert(IconsInKindOrder(),
              "kIcons holds one entry per CardType in the enumeration's order: "
              "put a new kind's icon at its value");

void Icon(Painter& p, C t) {
    const auto index = static_cast<size_t>(t);
    // The check has to come before the table is read, because an index past the end would call
    // through a garbage pointer.
    KESTRUNE_ASSERT(index < std::size(kIcons),
                    "card kind outside CardType: paint only the kinds below kCardTypeCount");
    kIcons[index].draw(p);
}

// Text that fits `maxWidth` pixels: the largest size from `pixels` down to 9.
void FitText(Painter& p, Engine::Font& font, const std::string& text, float y, int pixels, float maxWidth,
             const vec4& colour) {
    // Without a loaded font the face is still painted, only without its name.
    if (!font.loaded()) return;
    int size = pixels;
    // Takes one pixel off at a time until the text fits or the size reaches 9. Text that is too
    // wide even at 9 is drawn at 9 and overruns maxWidth.
    while (size > 9 && font.Measure(text, static_cast<float>(size)).x > maxWidth)
        --size;
    // A translucent shadow one pixel right and down, drawn before the text so that the text lies
    // on top.
    p.DrawText(font, text, kCx + 1, y + 1, size, {0, 0, 0, 0.45f}, Engine::TextAlign::Center);
    p.DrawText(font, text, kCx, y, size, colour, Engine::TextAlign::Center);
}

// The frame, the art panel and the name strip of a face of `family`.
void Frame(Painter& p, Family family) {
    const vec4 colour = FamilyColour(family);
    // The face starts fully transparent, so the corners outside the rounded frame stay
    // see-through.
    p.Clear({0, 0, 0, 0});
    p.FillRoundedRect(0, 0, kW, kH, 12, kInk);
    // Each layer is inset from the one before: ink border, 3 pixels further the paper, then the
    // coloured panel and its lighter inside. The name strip takes y = 107 to 129, and the callers'
    // text position of 123 depends on that.
    p.FillRoundedRect(3, 3, kW - 6, kH - 6, 10, {0.98f, 0.95f, 0.86f, 1});
    p.FillRoundedRect(7, 7, kW - 14, 96, 8, colour);
    p.FillRoundedRect(10, 10, kW - 20, 90, 7, Mix(colour, kWhite, 0.3f));
    p.FillCircle(kCx, kCy, 40, Mix(colour, kWhite, 0.55f));
    p.FillRoundedRect(7, 107, kW - 14, 22, 6, Mix(colour, kInk, 0.35f));
}

// Used for every kind, PlusN and xN included; their plain faces carry the sign icon, while the
// numbered ones come from PaintAmount.
void PaintKind(Painter& p, Engine::Font& font, C kind) {
    Frame(p, FamilyOf(kind));
    Icon(p, kind);
    FitText(p, font, CardDisplayName(kind), 123, 14, kW - 18, kWhite);
}

// Expects PlusN or xN: any other kind would be labelled like xN. The sign of the amount picks the
// colours and the word, so PlusN with -2 gets a red badge, the text "−2" and "Remove". Zero counts
// as positive.
void PaintAmount(Painter& p, Engine::Font& font, C kind, float amount) {
    Frame(p, Family::Army);
    const bool negative = amount < 0.0f;
    const vec4 badge = negative ? vec4(0.85f, 0.2f, 0.2f, 1) : vec4(1, 1, 1, 1);
    p.FillCircle(kCx, kCy, 34, kInk);
    p.FillCircle(kCx, kCy, 31, badge);
    // The Army green is darkened to 70 percent to read well on the white badge; its alpha is
    // multiplied by 1 and stays opaque.
    const vec4 ink = negative ? kWhite : FamilyColour(Family::Army) * vec4(0.7f, 0.7f, 0.7f, 1);
    // This text is drawn at a fixed size without FitText, so it needs its own font check.
    if (font.loaded())
        p.DrawText(font, AmountText(kind, amount), kCx, kCy + 13, 36, ink, Engine::TextAlign::Center);
    const char* name = kind == C::PlusN ? (negative ? "Remove" : "Add") : (negative ? "Divide" : "Multiply");
    FitText(p, font, name, 123, 14, kW - 18, kWhite);
}

}  // namespace

// The number is the rounded magnitude, while the sign comes from the amount before rounding: xN
// with -3 gives "÷3", PlusN with 2.5 gives "+3". PaintCardFaces also builds atlas names from this
// text, so a change here renames the numbered faces.
std::string AmountText(CardType kind, float amount) {
    const int n = static_cast<int>(std::lround(std::fabs(amount)));
    if (kind == C::xN) return (amount < 0 ? "\u00F7" : "\u00D7") + std::to_string(n);  // ÷ or ×
    return (amount < 0 ? "\u2212" : "+") + std::to_string(n);                          // − or +
}

// Lists only the kinds whose printed name differs from their Name(); the others fall through to
// that. Longer names are shrunk by FitText to fit the strip.
std::string CardDisplayName(CardType kind) {
    switch (kind) {
        case C::PlusN:
            return "Add N";
        case C::xN:
            return "Times N";
        case C::IronArmor:
            return "Iron Armor";
        case C::GoldArmor:
            return "Gold Armor";
        case C::DiamondArmor:
            return "Diamond";
        case C::LeatherArmor:
            return "Leather";
        case C::ArcherWood:
            return "Bowman";
        case C::Tnt:
            return "TNT";
        case C::Ufo:
            return "UFO";
        case C::HpUp:
            return "HP Up";
        case C::SpiderMan:
            return "Spider Hero";
        case C::SpiderMiles:
            return "Miles";
        case C::Spider2099:
            return "Spider 2099";
        case C::SpiderGwen:
            return "Gwen";
        default:
            return std::string(Name(kind));
    }
}

CardFaces PaintCardFaces(Engine::TextureAtlas& atlas, Engine::Font& font) {
    CardFaces faces;
    auto paint = [&](const std::string& name, const std::function<void(Painter&)>& draw) {
        // A name already in the atlas is returned as it is and draw is not called. A face first
        // painted without a loaded font therefore stays without text on later calls, so load the
        // font before the first one.
        return atlas.Has(name) ? atlas.Find(name) : atlas.Add(name, kCardFaceWidth, kCardFaceHeight, draw);
    };
    // Relies on the kinds being numbered from 0 without gaps, the same numbering that kIcons is
    // checked against.
    for (int k = 0; k < kCardTypeCount; ++k) {
        const auto kind = static_cast<C>(k);
        faces.cardSprite[static_cast<size_t>(k)] =
            paint("card/" + std::string(Name(kind)), [&](Painter& p) { PaintKind(p, font, kind); });
    }
    for (size_t i = 0; i < kPlusFaceAmounts.size(); ++i) {
        const float amount = kPlusFaceAmounts[i];
        // The amount's text is part of the name, as in "card/PlusN+3", which keeps it apart from
        // the plain "card/PlusN". Two amounts that round to the same text would share one face.
        faces.plusSprite[i] = paint("card/PlusN" + AmountText(C::PlusN, amount),
                                    [&](Painter& p) { PaintAmount(p, font, C::PlusN, amount); });
    }
    for (size_t i = 0; i < kXNFaceAmounts.size(); ++i) {
        const float amount = kXNFaceAmounts[i];
        // Slot i belongs to kXNFaceAmounts[i]; a longer table needs an equally longer xNSprite
        // array in CardFaces.
        faces.xNSprite[i] = paint("card/xN" + AmountText(C::xN, amount),
                                  [&](Painter& p) { PaintAmount(p, font, C::xN, amount); });
    }
    return faces;
}

}  // namespace Kestrune
