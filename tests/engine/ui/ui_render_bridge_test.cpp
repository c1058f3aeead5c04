// Handing the interface to the renderer's UI draw list as exact polygons: turned quads keep their
// corners, fills cut the quad from their origin in their direction, clips cut pictures and glyphs
// alike, unknown pictures fall back to plain polygons, and the presenter does it each frame.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <numbers>

#include "engine/render/render_registry.h"
#include "engine/ui/ui_render_bridge.h"
#include "ui_fixture.h"

namespace Kestrune::Engine {
namespace {

// Corners run counter-clockwise from the bottom-left, with y upwards. The polygon tests rely on
// this order when they index vertices.
UiCommand Quad(UiCommandKind kind, UiBounds b, std::string sprite = {}) {
    UiCommand c;
    c.kind = kind;
    c.corners = {b.min, glm::vec2(b.max.x, b.min.y), b.max, glm::vec2(b.min.x, b.max.y)};
    c.sprite = std::move(sprite);
    return c;
}

// The bounds go into both the corners and the clip field. Each clip pushed in a list is paired
// with a Pop() after its contents.
UiCommand Clip(UiBounds b) {
    UiCommand c = Quad(UiCommandKind::PushClip, b);
    c.clip = b;
    return c;
}

UiCommand Pop() {
    UiCommand c;
    c.kind = UiCommandKind::PopClip;
    return c;
}

// Every sprite named "icon" is the atlas's right half.
UiArt RightHalf() {
    UiArt art;
    art.sprite = [](std::string_view name) -> AtlasRegion {
        // An empty region stands for an unknown picture; the fallback test depends on it.
        if (name != "icon") return {};
        return {{64, 0, 64, 64}, {0.5f, 0.0f, 1.0f, 1.0f}};
    };
    // Glyphs 20 wide and 40 high, one per character, each showing the whole atlas.
    art.glyphs = [](std::string_view text, float, std::vector<GlyphQuad>& out) {
        // Quads are appended, and the font size is ignored, so glyph positions follow from the
        // character index alone. They reach 20 above and below the line's middle, which puts them
        // at y 0..40 in a box 40 high.
        for (size_t i = 0; i < text.size(); ++i)
            out.push_back({{20.0f * static_cast<float>(i), -20.0f},
                           {20.0f * static_cast<float>(i + 1), 20.0f},
                           {0.0f, 0.0f, 1.0f, 1.0f}});
    };
    return art;
}

// Copies the vertices, so the result does not depend on the list afterwards. An index past the
// last command throws instead of reading beyond the end.
std::vector<UiVertex> PolygonOf(const UiDrawList& list, size_t i) {
    const auto p = list.polygon(list.commands().at(i));
    return {p.begin(), p.end()};
}

// Shoelace formula: the cross products of neighbouring vertices, wrapping from last to first, add
// up to twice the signed area. Taking the absolute value makes the direction of turn irrelevant,
// and an empty polygon gives 0.
float Area(const std::vector<UiVertex>& p) {
    float a = 0.0f;
    for (size_t i = 0; i < p.size(); ++i) {
        const glm::vec2 u = p[i].position, v = p[(i + 1) % p.size()].position;
        a += u.x * v.y - u.y * v.x;
    }
    return std::abs(a) * 0.5f;
}

// Overlapping polygons are counted twice, so a fill split into overlapping pieces would come out
// too large.
float TotalArea(const UiDrawList& list) {
    float a = 0.0f;
    for (size_t i = 0; i < list.commands().size(); ++i)
        a += Area(PolygonOf(list, i));
    return a;
}

// Whether any polygon of the list covers the point (convex polygons, either turn).
bool Covers(const UiDrawList& list, glm::vec2 point) {
    for (size_t i = 0; i < list.commands().size(); ++i) {
        const auto p = PolygonOf(list, i);
        // Each cross product tells on which side of an edge the point lies. Inside a convex
        // polygon all the signs agree, whichever way it turns; a point on an edge gives zero and
        // counts for neither side, so the border is covered.
        int positive = 0, negative = 0;
        for (size_t k = 0; k < p.size(); ++k) {
            const glm::vec2 a = p[k].position, b = p[(k + 1) % p.size()].position;
            const float cross = (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
            positive += cross > 0.0f;
            negative += cross < 0.0f;
        }
        // Without the size check an empty polygon, with no signs at all, would pass as covering
        // every point.
        if (p.size() >= 3 && (positive == 0 || negative == 0)) return true;
    }
    return false;
}

TEST(UiRenderBridge, TurnedElementKeepsItsFourTurnedCorners) {
    Testing::UiFixture f;
    GameObject& panel = f.canvas.Panel("Wheel", {1, 1, 1, 1}).Size(200, 100).At(0, 0).object();
    panel.transform().SetEulerAngles({0, 0, 30});
    UiDrawList out;
    AppendToRenderList(f.ui.BuildDrawList(), out, RightHalf());
    ASSERT_EQ(out.commands().size(), 1u);
    const auto poly = PolygonOf(out, 0);
    ASSERT_EQ(poly.size(), 4u);
    const glm::vec2 centre(540, 960);
    const float c = std::cos(std::numbers::pi_v<float> / 6), s = std::sin(std::numbers::pi_v<float> / 6);
    // With c = 0.866 and s = 0.5 the first corner (-100, -50) turns to (-61.6, -93.3), which is
    // (478.4, 866.7) on the screen. Comparing index by index also fixes the order of the corners,
    // not only their places.
    const glm::vec2 local[4] = {{-100, -50}, {100, -50}, {100, 50}, {-100, 50}};
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 want =
            centre + glm::vec2(c * local[i].x - s * local[i].y, s * local[i].x + c * local[i].y);
        EXPECT_NEAR(poly[static_cast<size_t>(i)].position.x, want.x, 1e-3f) << "corner " << i;
        EXPECT_NEAR(poly[static_cast<size_t>(i)].position.y, want.y, 1e-3f) << "corner " << i;
    }
}

TEST(UiRenderBridge, LinearFillsCutTheQuadAndItsPicture) {
    struct Case {
        const char* what;
        FillMethod method;
        int origin;
        glm::vec2 lo, hi;  // the part shown of the 200 x 100 quad
        glm::vec2 uvAtLo;  // atlas coordinates at its bottom-left corner
    };
    // A quarter of 200 x 100 is 50 across or 25 up. The picture spans u 0.5..1 from left to right
    // and v 1..0 from bottom to top, so the cut at x = 150 has u = 0.5 + 0.5 * 0.75 = 0.875, and
    // the cut at y = 75 has v = 0.25.
    const Case cases[] = {
        {"horizontal from the left", FillMethod::Horizontal, 0, {0, 0}, {50, 100}, {0.5f, 1.0f}},
        {"horizontal from the right", FillMethod::Horizontal, 1, {150, 0}, {200, 100}, {0.875f, 1.0f}},
        {"vertical from the bottom", FillMethod::Vertical, 0, {0, 0}, {200, 25}, {0.5f, 1.0f}},
        {"vertical from the top", FillMethod::Vertical, 1, {0, 75}, {200, 100}, {0.5f, 0.25f}},
    };
    for (const Case& c : cases) {
        UiCommand filled = Quad(UiCommandKind::Image, {{0, 0}, {200, 100}}, "icon");
        filled.filled = true;
        filled.fillMethod = c.method;
        filled.fillOrigin = c.origin;
        filled.fillAmount = 0.25f;
        UiDrawList out;
        AppendToRenderList(UiCommandList{{filled}}, out, RightHalf());
        ASSERT_EQ(out.commands().size(), 1u) << c.what;
        EXPECT_EQ(out.commands()[0].rect.min, c.lo) << c.what;
        EXPECT_EQ(out.commands()[0].rect.min + out.commands()[0].rect.size, c.hi) << c.what;
        // The first vertex must still be the bottom-left corner after the cut, since its position
        // is compared with lo.
        const UiVertex corner = PolygonOf(out, 0)[0];
        EXPECT_EQ(corner.position, c.lo) << c.what;
        EXPECT_NEAR(corner.uv.x, c.uvAtLo.x, 1e-6f) << c.what;
        EXPECT_NEAR(corner.uv.y, c.uvAtLo.y, 1e-6f) << c.what;
    }
}

TEST(UiRenderBridge, RadialFillsSweepFromEachOriginInTheirDirection) {
    struct Method {
        FillMethod method;
        float sweep;
        glm::vec2 centre[4];      // unit square, by origin
        float clockwiseStart[4];  // degrees, counter-clockwise from +x
    };
    // Origins go round the square. For Radial90 they are the corners bottom-left, top-left,
    // top-right and bottom-right; for Radial180 the middles of the bottom, left, top and right
    // sides. Radial360 always turns about the centre, and its origin only picks the starting
    // direction: down, right, up or left.
    const Method methods[] = {
        {FillMethod::Radial90, 90, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {90, 0, 270, 180}},
        {FillMethod::Radial180, 180, {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}}, {180, 90, 0, 270}},
        {FillMethod::Radial360,
         360,
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}},
         {270, 0, 90, 180}},
    };
    // Gives a probe point 20 units from the centre of the sweep, near enough to stay inside the
    // 100 x 100 square for the angles within each sweep. From corner (0, 0) at 45 degrees it is
    // (14.1, 14.1).
    auto at = [](glm::vec2 centre, float degrees) {
        const float r = degrees * std::numbers::pi_v<float> / 180.0f;
        return 100.0f * (centre + 0.2f * glm::vec2(std::cos(r), std::sin(r)));
    };
    for (const Method& m : methods) {
        for (int origin = 0; origin < 4; ++origin) {
            for (bool clockwise : {true, false}) {
                for (float amount : {0.0f, 0.25f, 0.5f, 1.0f}) {
                    UiCommand c = Quad(UiCommandKind::Rect, {{0, 0}, {100, 100}});
                    c.filled = true;
                    c.fillMethod = m.method;
                    c.fillOrigin = origin;
                    c.fillClockwise = clockwise;
                    c.fillAmount = amount;
                    UiDrawList out;
                    AppendToRenderList(UiCommandList{{c}}, out, RightHalf());
                    const std::string what =
                        fmt::format("method {} origin {} {} {}%", static_cast<int>(m.method), origin,
                                    clockwise ? "clockwise" : "anticlockwise", amount * 100);
                    // Clockwise grows from clockwiseStart with falling angles; anticlockwise from
                    // the other end of the sweep with rising ones.
                    const float sign = clockwise ? -1.0f : 1.0f;
                    // Radial90 from origin 0 covers the angles 0..90: clockwise starts at 90 and
                    // falls, anticlockwise starts at 90 - 90 = 0 and rises.
                    const float grow =
                        clockwise ? m.clockwiseStart[origin] : m.clockwiseStart[origin] - m.sweep;
                    // An empty fill must produce no command at all, not a polygon without area.
                    if (amount == 0.0f) {
                        EXPECT_TRUE(out.commands().empty()) << what;
                        continue;
                    }
                    // A full fill has no unfilled part to probe, so the area of the whole square
                    // is checked instead.
                    if (amount == 1.0f) {
                        EXPECT_NEAR(TotalArea(out), 10000.0f, 1.0f) << what;
                        continue;
                    }
                    // Probes the middle of the filled part, then the middle of the rest. For
                    // Radial90, origin 0, clockwise at 0.25, the fill runs from 90 down to 67.5,
                    // so the probes are at 78.75 and 33.75 degrees.
                    EXPECT_TRUE(Covers(out, at(m.centre[origin], grow + sign * m.sweep * amount * 0.5f)))
                        << what;
                    EXPECT_FALSE(
                        Covers(out, at(m.centre[origin], grow + sign * m.sweep * (amount + 1.0f) * 0.5f)))
                        << what;
                    // Only here is the area proportional to the amount for the fractions tested. A
                    // quarter of a Radial90 sweep is a triangle of 100 * 41.4 / 2 = 2071, not
                    // 2500, because equal angles from a corner do not cut equal areas.
                    if (m.method == FillMethod::Radial360) {
                        EXPECT_NEAR(TotalArea(out), 10000.0f * amount, 1.0f) << what;
                    }
                }
            }
        }
    }
}

TEST(UiRenderBridge, AGlyphAcrossAClipIsCutNotDropped) {
    // The box is just as large as three glyphs of 20 x 40, so the text fills it edge to edge.
    UiCommand line = Quad(UiCommandKind::Text, {{0, 0}, {60, 40}});
    line.text = "abc";  // glyphs at x 0..20, 20..40, 40..60
    line.fontSize = 40;
    UiDrawList out;
    // Nested clips intersect: x up to 30 from the inner, y from 10 from the outer.
    AppendToRenderList(
        UiCommandList{{Clip({{0, 10}, {200, 200}}), Clip({{-50, -50}, {30, 200}}), line, Pop(), Pop()}}, out,
        RightHalf());
    ASSERT_EQ(out.commands().size(), 2u) << "the third glyph lies wholly outside";
    EXPECT_EQ(out.commands()[0].rect.min, glm::vec2(0, 10));
    EXPECT_EQ(out.commands()[0].rect.size, glm::vec2(20, 30));
    const auto cut = PolygonOf(out, 1);
    EXPECT_EQ(out.commands()[1].rect.min, glm::vec2(20, 10));
    EXPECT_EQ(out.commands()[1].rect.size, glm::vec2(10, 30)) << "half of the second glyph is kept";
    // The second glyph keeps 10 of its 20 units of width, so u ends at 0.5, and the top 30 of its
    // 40 units of height, so v ends at 0.75.
    float maxU = 0.0f, maxV = 0.0f;
    for (const UiVertex& v : cut) {
        maxU = std::max(maxU, v.uv.x);
        maxV = std::max(maxV, v.uv.y);
    }
    EXPECT_FLOAT_EQ(maxU, 0.5f) << "the picture is cut with the glyph";
    EXPECT_FLOAT_EQ(maxV, 0.75f) << "v grows downwards: the bottom quarter is cut away";
}

// List order is drawing order, so the text has to come last to lie on top of its copies. Both
// effects have a visible colour here, and the shadow's offset of -4 in y moves it from 200 down to
// 196.
TEST(UiRenderBridge, OutlineAndShadowAreCopiesBeneathTheText) {
    UiCommand text = Quad(UiCommandKind::Text, {{100, 200}, {120, 240}});
    text.text = "P";
    text.fontSize = 40;
    text.colour = {1, 1, 1, 1};
    text.outlineColour = {0, 0, 0, 1};
    text.outlineWidth = 2;
    text.shadowColour = {0, 0, 0, 0.5f};
    text.shadowOffset = {0, -4};
    UiDrawList out;
    AppendToRenderList(UiCommandList{{text}}, out, RightHalf());
    ASSERT_EQ(out.commands().size(), 10u) << "shadow, eight outline copies, the text";
    EXPECT_EQ(out.commands()[0].rect.min, glm::vec2(100, 196)) << "the shadow, first and lowest";
    EXPECT_EQ(out.commands()[0].color, glm::vec4(0, 0, 0, 0.5f));
    EXPECT_EQ(out.commands().back().rect.min, glm::vec2(100, 200));
    EXPECT_EQ(out.commands().back().color, glm::vec4(1, 1, 1, 1));
}

TEST(UiRenderBridge, UnknownPictureIsAPlainPolygonWithOneErrorLine) {
    Platform::LogCapture log;
    // The set is shared by both calls and remembers which names were already reported. That keeps
    // the log at one line although the picture is asked for four times, while all four polygons
    // are still drawn.
    std::set<std::string> reported;
    UiDrawList out;
    const UiCommandList twice{{Quad(UiCommandKind::Image, {{0, 0}, {10, 10}}, "missing"),
                               Quad(UiCommandKind::Image, {{0, 0}, {10, 10}}, "missing")}};
    AppendToRenderList(twice, out, RightHalf(), &reported);
    AppendToRenderList(twice, out, RightHalf(), &reported);
    EXPECT_EQ(out.commands().size(), 4u);
    EXPECT_EQ(out.commands()[0].kind, UiDrawList::Kind::Solid);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "'missing'"), 1);
}

TEST(UiPresenter, FillsTheRenderersListEachFrameAtItsScreenSize) {
    Testing::UiFixture f;
    f.canvas.Panel("Panel", {1, 0, 0, 1}).Size(540, 960);
    RenderRegistry& registry = f.world.Get<RenderRegistry>();
    // The renderer's size replaces the 1080 x 1920 set by the fixture and halves the scale. The
    // centred 540 x 960 panel becomes 270 x 480 pixels around (270, 480), so its lower corner is
    // at (135, 240).
    registry.SetScreenSize({540, 960});
    f.Frame(2);  // made in the first frame, presents from its second
    EXPECT_EQ(f.ui.screenSize(), glm::vec2(540, 960));
    ASSERT_EQ(registry.ui().commands().size(), 1u)
        << "the renderer clears it after drawing; a test does it by hand";
    const auto& c = registry.ui().commands()[0];
    EXPECT_EQ(c.rect.min, glm::vec2(135, 240));
    EXPECT_EQ(c.rect.size, glm::vec2(270, 480));
    // Emptying the list first means that the one command found after the next frame must have been
    // added by that frame.
    registry.ui().Clear();
    f.Frame();
    EXPECT_EQ(registry.ui().commands().size(), 1u);
}

}  // namespace
}  // namespace Kestrune::Engine
