// Pressing buttons by name or caption through the pointer: only buttons a player could press
// count, and none or several matching is an error that says what is there.
#include "engine/ui/ui_driver.h"

#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace Kestrune::Engine {
namespace {

TEST(UiDriver, PressesOnlyVisibleInteractableButtonsByNameOrCaption) {
    Testing::UiFixture f;
    int continued = 0, retried = 0;
    f.canvas.Button("ContinueButton", "Continue").At(0, -300).OnClick([&] { ++continued; });
    f.canvas.Button("Hidden", "Continue").At(0, 300).Active(false);
    f.canvas.Button("Off", "Continue").At(300, 0).object().GetComponent<Button>()->interactable = false;
    f.canvas.Button("Retry", "Retry").At(0, 0).OnClick([&] { ++retried; });
    // A panel over the second "Retry" button covers it.
    f.canvas.Button("Retry2", "Retry").At(-300, 600);
    f.canvas.Panel("Cover", {0, 0, 0, 1}).Size(500, 300).At(-300, 600);
    f.Frame();

    struct Case {
        const char* ask;
        bool ok;
        const char* errorHas;
    };
    const Case cases[] = {
        {"ContinueButton", true, ""},
        {"Continue", true, ""},  // by caption: the hidden and the non-interactive ones do not count
        {"Retry", true, ""},     // the covered one does not count
        {"Missing", false, "pressable now: 'ContinueButton' (\"Continue\"), 'Retry' (\"Retry\")"},
    };
    for (const Case& c : cases) {
        const UiPressResult r = UiDriver::Find(f.world, c.ask);
        EXPECT_EQ(r.ok(), c.ok) << c.ask << ": " << r.error;
        EXPECT_NE(r.error.find(c.errorHas), std::string::npos) << r.error;
    }
    ASSERT_TRUE(UiDriver::Press(f.world, "Continue").ok());
    f.Frame();
    EXPECT_EQ(continued, 1) << "the click arrives through the pointer in the next frame";

    f.canvas.Button("Another", "Retry").At(300, -600);
    f.Frame();
    const UiPressResult several = UiDriver::Press(f.world, "Retry");
    EXPECT_FALSE(several.ok());
    EXPECT_NE(several.error.find("2 buttons match 'Retry': 'Retry' (\"Retry\"), 'Another' (\"Retry\")"),
              std::string::npos)
        << several.error;
    f.Frame();
    EXPECT_EQ(retried, 0) << "nothing pressed";
}

}  // namespace
}  // namespace Kestrune::Engine
