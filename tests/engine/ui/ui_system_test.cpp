// Pointer routing: the topmost interactive element under the pointer gets press, drag and
// release, and the engine's over-interface query keeps presses on buttons away from the game.
#include <gtest/gtest.h>

#include "engine/ui/ui_system.h"
#include "ui_fixture.h"

namespace Kestrune::Engine {
namespace {

using Testing::UiFixture;

// The game's touch field: a press steers the runner unless it is on the interface.
class TouchField : public Component {
public:
    int presses = 0;
    // Presses are counted here, in the component's own Update, so the tests see exactly what a
    // game script would: a press the interface claims leaves the counter as it was.
    void Update() override {
        Input& in = World::Current()->input();
        if (in.pointerDown() && !in.IsPointerOverUi()) ++presses;
    }
};

// Member order matters: field is made in the base's world, the click handler captures this, and
// play is read out of button, so button must come before it. Because of the captured this, a
// fixture must stay where it was built.
struct RoutingFixture : UiFixture {
    TouchField* field = world.CreateObject("TouchField")->AddComponent<TouchField>();
    int clicks = 0;
    UiElement button = canvas.Button("Play", "Play").Size(300, 100).At(0, -500).OnClick([this] { ++clicks; });
    Button& play = *button.Get<Button>();
    // Centre of the button on screen: (540, 460).
    static constexpr glm::vec2 kOnButton{540, 460};
    // The button covers y 410 to 510, so y 900 is well clear of it while still inside the canvas.
    static constexpr glm::vec2 kBeside{540, 900};
};

TEST(UiSystemRouting, PressOnAButtonReachesOnlyTheButton) {
    RoutingFixture f;
    f.Frame();
    struct Case {
        const char* what;
        glm::vec2 at;
        int clicks, fieldPresses;
    };
    // The caption case lies 40 to the right of the centre, at x 580, still inside the button's 390
    // to 690.
    const Case cases[] = {
        {"on the button", RoutingFixture::kOnButton, 1, 0},
        {"on its caption (a label lets the pointer through to the button)",
         RoutingFixture::kOnButton + glm::vec2(40, 0), 1, 0},
        {"beside it", RoutingFixture::kBeside, 0, 1},
    };
    for (const Case& c : cases) {
        // All cases share one fixture, so both counters go back to zero to let each click be
        // judged alone.
        f.clicks = 0;
        f.field->presses = 0;
        f.Click(c.at);
        EXPECT_EQ(f.clicks, c.clicks) << c.what;
        EXPECT_EQ(f.field->presses, c.fieldPresses) << c.what;
    }
}

TEST(UiSystemRouting, TopmostElementWinsAndADisabledButtonStillShieldsWhatIsBelow) {
    RoutingFixture f;
    int coverClicks = 0;
    // Drawn later, so on top of the play button.
    f.canvas.Button("Cover", "").Size(600, 300).At(0, -500).OnClick([&] { ++coverClicks; });
    f.Frame();
    f.Click(RoutingFixture::kOnButton);
    EXPECT_EQ(coverClicks, 1);
    EXPECT_EQ(f.clicks, 0);

    // The counters are not reset here, so the checks below cover both clicks: coverClicks stays at
    // the 1 from the first, and zero presses means that neither click reached the game.
    f.world.Find("Cover")->GetComponent<Button>()->interactable = false;
    f.Frame();
    f.Click(RoutingFixture::kOnButton);
    EXPECT_EQ(coverClicks, 1) << "a non-interactive button ignores the click";
    EXPECT_EQ(f.clicks, 0) << "... and the button beneath never sees it";
    EXPECT_EQ(f.field->presses, 0) << "... nor does the game";
}

TEST(UiSystemRouting, ReleaseAwayFromTheButtonOrADisabledCanvasGivesNoClick) {
    RoutingFixture f;
    f.Frame();
    f.Press(RoutingFixture::kOnButton);
    EXPECT_TRUE(f.play.isPressed());
    EXPECT_NEAR(f.play.transform().localScale().x, 0.95f, 1e-6f) << "press effect";
    // A click needs press and release on the same button; letting go elsewhere must still end the
    // pressed state and undo the shrink in full, hence the exact comparison with 1.0.
    f.Release(RoutingFixture::kBeside);
    EXPECT_EQ(f.clicks, 0);
    EXPECT_FALSE(f.play.isPressed());
    EXPECT_EQ(f.play.transform().localScale().x, 1.0f);

    f.canvas.parent().GetComponent<Canvas>()->SetEnabled(false);
    f.Click(RoutingFixture::kOnButton);
    EXPECT_EQ(f.clicks, 0);
    // The count is 1 and not 2 because the earlier press, made while the canvas was on, was kept
    // from the field.
    EXPECT_EQ(f.field->presses, 1) << "a switched-off canvas lets the press through to the game";
}

TEST(UiSystemRouting, ScalesPointerFromTheWindowToTheCanvas) {
    RoutingFixture f;
    // Height decides the scale: 1080 / 1920 = 0.5625. The column is 1920 - 2 * 555 = 810 pixels
    // wide, which is 810 / 0.5625 = 1440 canvas units.
    f.ui.SetScreenSize({1920, 1080});  // landscape: the column starts at x = 555, scale 0.5625
    f.Frame();
    // The button's centre is at canvas (720, 460), half of 1440 across and 500 below the middle,
    // which gives (960, 258.75) on screen.
    const glm::vec2 onScreen = glm::vec2(555, 0) + (glm::vec2(720, 460)) * 0.5625f;  // canvas 1440 wide
    f.Click(onScreen);
    EXPECT_EQ(f.clicks, 1);
    f.Click({100, 540});  // in the side bar
    EXPECT_EQ(f.field->presses, 1);
}

TEST(UiSystemDrawing, DisabledButtonLooksGreyAndClipsFrameScrollContent) {
    RoutingFixture f;
    f.Frame();
    // The button's background is the first thing drawn.
    auto buttonColour = [&] { return f.ui.BuildDrawList().commands.front().colour; };
    // The lambda returns the colour by value, so this one is unaffected when the list is built
    // again for the disabled look.
    const Colour normal = buttonColour();
    f.play.interactable = false;
    f.Frame();
    const Colour disabled = buttonColour();
    EXPECT_LT(disabled.w, normal.w);
    EXPECT_LT(disabled.x, normal.x);

    f.canvas.ScrollView("List").Children([](UiBuilder& c) { c.Panel("Row", {1, 1, 1, 1}); });
    std::vector<UiCommandKind> kinds;
    for (const UiCommand& c : f.ui.BuildDrawList().commands)
        kinds.push_back(c.kind);
    // Only the last four commands belong to the scroll view; those before them come from the play
    // button. The subtraction needs a list of at least four.
    const std::vector<UiCommandKind> tail(kinds.end() - 4, kinds.end());
    EXPECT_EQ(tail, (std::vector<UiCommandKind>{UiCommandKind::Rect, UiCommandKind::PushClip,
                                                UiCommandKind::Rect, UiCommandKind::PopClip}))
        << "viewport, its clip, the row inside it";
}

TEST(UiSystemDrawing, OrderFollowsSortingOrderThenHierarchyAndNestedCanvasesSwitchOff) {
    UiFixture f;
    UiBuilder overlay = UiBuilder::Canvas(f.world, "Overlay", 10);  // made later, sorted above anyway
    UiBuilder late = UiBuilder::Canvas(f.world, "Late");            // same order as Canvas: after it
    f.canvas.Panel("Base", {1, 0, 0, 1}).Size(100, 100);
    overlay.Panel("Top", {0, 0, 1, 1}).Size(100, 100);
    late.Panel("Middle", {0, 1, 0, 1}).Size(100, 100);
    // A Canvas on a node inside another canvas draws at its place in the hierarchy, so Inner comes
    // right after Base and before anything from Late.
    GameObject& group = f.canvas.Node("Group").object();
    group.AddComponent<Canvas>();
    UiBuilder(group).Panel("Inner", {1, 1, 0, 1}).Size(100, 100);

    auto colours = [&] {
        std::vector<Colour> out;
        for (const UiCommand& c : f.ui.BuildDrawList().commands)
            out.push_back(c.colour);
        return out;
    };
    EXPECT_EQ(colours(), (std::vector<Colour>{{1, 0, 0, 1}, {1, 1, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}}));
    // All the panels are centred on this point, so the two queries must differ here: no element
    // receives the event, yet the game must not get the press either.
    EXPECT_EQ(f.ui.TargetAt({540, 960}), nullptr) << "panels stop the pointer but take no events";
    EXPECT_TRUE(f.ui.IsOverUi({540, 960}));

    // Two ways of hiding are checked at once: disabling the nested Canvas component drops only
    // Inner, and deactivating the overlay's object drops Top. Base, in the outer canvas, stays.
    group.GetComponent<Canvas>()->SetEnabled(false);
    overlay.parent().SetActive(false);
    EXPECT_EQ(colours(), (std::vector<Colour>{{1, 0, 0, 1}, {0, 1, 0, 1}}));
}

}  // namespace
}  // namespace Kestrune::Engine
