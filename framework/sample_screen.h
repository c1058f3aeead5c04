// A sample popup built with the interface builder, to show the toolkit and the scene manager
// working together: a window that pops in, a title, three buttons, a slider with its value, and
// a recycling list of 100 rows. RegisterSampleScreen puts its builder under the name of a screen
// identifier (by default UpgradeUI's, which a demonstration run does not otherwise use), so the
// player opens it with SceneManager::OpenPopup like any popup.
#pragma once

#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "engine/world.h"
#include "framework/optimized_scroll_view.h"
#include "framework/scene_base.h"

namespace Kestrune {

class SampleScreen : public Popup {
public:
    static constexpr int kRows = 100;

    Engine::Ref<Engine::Text> title;
    Engine::Ref<Engine::Text> volumeLabel;
    Engine::Ref<Engine::Text> pickedLabel;
    Engine::Ref<Engine::Slider> volume;
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::Button> topButton;
    Engine::Ref<Engine::Button> louderButton;
    Engine::Ref<OptimizedScrollViewY> list;
    int pickedRow = -1;  // the row whose button was pressed last, -1: none

    // data: an optional std::string for the title.
    void Init(const std::any& data) override;
    void OnBackButtonPressed() override;
    void Start() override;

    void Pick(int row);
};

// One row of the list: a stripe, "Row n" and a pick button.
class SampleRow : public OptimizedScrollItem {
public:
    Engine::Ref<Engine::Text> label;
    Engine::Ref<Engine::UiImage> stripe;
    Engine::Ref<Engine::Button> pick;
    Engine::Ref<SampleScreen> screen;
    int index = -1;

    void Awake() override;
    void OnVisible(int i) override;
};

// Registers the sample's builder under the name of `as`.
void RegisterSampleScreen(Engine::World& world, SceneID as = SceneID::UpgradeUI);
// Registers it and asks the scene manager to open it (the player's demonstration option).
void ShowSampleScreen(Engine::World& world, SceneID as = SceneID::UpgradeUI);

}  // namespace Kestrune
