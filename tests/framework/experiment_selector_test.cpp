// The tester's experiment selector: one button per variant made from the template, labelled with
// the variant's name, the running variant's button disabled; a click switches the run and closes
// the selector, and the next time it opens the other button is the disabled one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/headless_runner.h"
#include "engine/ui/ui_builder.h"
#include "engine/world.h"
#include "framework/experiment_manager.h"
#include "framework/experiment_selector.h"
#include "platform/app_info.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/random.h"
#include "platform/services.h"

namespace Kestrune {
namespace {

// Puts a selector with its button template into a small world and reads the resulting buttons back
// as plain vectors. The preference store, random source and app info are installed before `world`
// is constructed, because members are built in declaration order and destroyed in reverse. The
// constructor places the children, adds the selector, hands it the template and steps one frame,
// so a test starts with the buttons set up. `Labels` and `Clickable` read the live buttons on each
// call, so a test can compare them before and after a click. The last test builds its own world,
// since it needs a selector with no template.
struct SelectorFixture {
    Platform::MemoryPreferences store;
    Platform::Random random{3};
    Platform::FixedAppInfo app{"1.4"};
    Platform::ScopedService<Platform::Preferences> s1{store};
    Platform::ScopedService<Platform::Random> s2{random};
    Platform::ScopedService<Platform::AppInfo> s3{app};
    Engine::World world;
    Engine::HeadlessRunner runner{world};
    Engine::GameObject* selectorObject = nullptr;
    ExperimentSelector* selector = nullptr;

    // A selector under a canvas with `children` buttons already placed and a button template.
    explicit SelectorFixture(int children) {
        // The key is "AB_" followed by the version from `app`; the stored 0 makes Origin the
        // running variant, which the tests count on.
        store.SetInt("AB_1.4", 0);
        Engine::GameObject* button = world.CreateTemplate("ExperimentButtonTemplate");
        Engine::UiBuilder(*button).Button("Button", "?");
        button->AddComponent<ExperimentButton>();
        Engine::UiBuilder canvas = Engine::UiBuilder::Canvas(world, "Cheats");
        selectorObject = &canvas.Node("Selector").object();
        // These go in before the selector component is added, so its set-up meets them as buttons
        // already there.
        for (int i = 0; i < children; ++i)
            world.Instantiate(*button, selectorObject);
        selector = selectorObject->AddComponent<ExperimentSelector>();
        // Must be set before the step below, because a selector without a template logs an error
        // in its first frame.
        selector->buttonTemplate = button;
        runner.Step();
    }

    std::vector<std::string> Labels() const {
        std::vector<std::string> out;
        for (const auto& b : selector->buttons())
            out.push_back(b->text->text);
        return out;
    }
    std::vector<bool> Clickable() const {
        std::vector<bool> out;
        for (const auto& b : selector->buttons())
            out.push_back(b->button->interactable);
        return out;
    }
};

TEST(ExperimentSelector, MakesTheButtonsItLacksAndLabelsThemInVariantOrder) {
    // With 0 placed both buttons are made, with 1 one is made, with 2 none; the child count ends
    // at 2 in all three cases.
    for (int children : {0, 1, 2}) {
        SCOPED_TRACE(std::to_string(children) + " placed");
        SelectorFixture f(children);
        EXPECT_EQ(f.selectorObject->childCount(), 2u);
        EXPECT_EQ(f.Labels(), (std::vector<std::string>{"Origin", "NewFeature"}));
        EXPECT_EQ(f.Clickable(), (std::vector<bool>{false, true})) << "Origin runs: its button is disabled";
        EXPECT_EQ(f.selector->buttons()[1]->Experiment, ExperimentType::NewFeature);
    }
}

TEST(ExperimentSelector, AClickSwitchesTheVariantClosesTheSelectorAndTheRestartRestoresIt) {
    SelectorFixture f(0);
    // Button 0 is Origin, the running variant, so it is not interactable and the click must leave
    // both the run and the open selector alone.
    f.selector->buttons()[0]->button->Click();
    EXPECT_EQ(ExperimentManager::ActiveExperiment(), ExperimentType::Origin)
        << "a disabled button does nothing";
    EXPECT_TRUE(f.selectorObject->activeSelf());

    f.selector->buttons()[1]->button->Click();
    EXPECT_EQ(ExperimentManager::ActiveExperiment(), ExperimentType::NewFeature);
    EXPECT_FALSE(f.selectorObject->activeSelf()) << "the selector closes";

    // Reopening is what refreshes the buttons, so the swapped pair is checked after this call.
    f.selectorObject->SetActive(true);
    EXPECT_EQ(f.Clickable(), (std::vector<bool>{true, false})) << "NewFeature runs now";

    // A new world stands for a new run. The store still holds 0, so Origin coming back shows that
    // the click changed the run and not the stored choice.
    Engine::World restart;
    EXPECT_EQ(ExperimentManager::ActiveExperiment(), ExperimentType::Origin) << "the stored variant is back";
}

TEST(ExperimentSelector, WithoutATemplateItSetsUpWhatItHasAndSaysWhatIsMissing) {
    Platform::MemoryPreferences store;
    Platform::Random random;
    Platform::ScopedService<Platform::Preferences> s1(store);
    Platform::ScopedService<Platform::Random> s2(random);
    Engine::World world;
    Engine::HeadlessRunner runner(world);
    Engine::GameObject* object = world.CreateObject("Selector");
    object->AddComponent<ExperimentSelector>();
    // Capturing starts before the step, so the error counted below was logged during that frame.
    Platform::LogCapture log;
    runner.Step();
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "buttonTemplate"), 1);
    EXPECT_TRUE(object->GetComponent<ExperimentSelector>()->buttons().empty());
}

}  // namespace
}  // namespace Kestrune
