// The sample popup, opened and closed through the scene manager and driven by the pointer.
#include <gtest/gtest.h>

#include "engine/ui/ui_system.h"
#include "engine/world.h"
#include "framework/sample_screen.h"
#include "framework/scene_manager.h"
#include "framework/scene_shield.h"

namespace Kestrune {
namespace {

// Opens the sample popup through the scene manager and works it by pointer, checking its labels,
// its list and its closing. Requests and input take effect only as the world runs, so the helpers
// feed them in and then advance frames at this step.
constexpr double kFrame = 1.0 / 60.0;

struct SampleFixture {
    Engine::World world;
    SampleFixture() {
        world.Get<Engine::UiSystem>().SetScreenSize({1080, 1920});
        // The first call creates the manager, so it exists before a scene is requested.
        SceneManager::Instance();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(kFrame);
    }
    void Click(glm::vec2 p) {
        world.input().FeedPointerDown(p);
        // Press and release fall in separate frames, so the UI sees both.
        Frames(1);
        world.input().FeedPointerUp(p);
        Frames(1);
    }
    SampleScreen* screen() {
        return dynamic_cast<SampleScreen*>(SceneManager::GetLoadedScene(SceneID::UpgradeUI));
    }
    // Screen position of an element's centre.
    glm::vec2 CentreOf(const Engine::Component& c) {
        const auto l = c.gameObject().GetComponent<Engine::RectTransform>()->layout();
        return l.toCanvas.Apply(l.rect.center());
    }
};

TEST(SampleScreen, OpensAsAPopupWithItsListAndClosesFromItsButton) {
    SampleFixture f;
    ShowSampleScreen(f.world);
    // 40 frames are about 0.67 s.
    f.Frames(40);  // load, pop in (0.3 s), shield fade
    SampleScreen* s = f.screen();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(SceneManager::Instance()->runningRequest(), nullptr);
    EXPECT_EQ(s->title->text, "Sample popup");
    EXPECT_EQ(s->list->itemCount(), SampleScreen::kRows);
    EXPECT_EQ(s->volumeLabel->text, "Volume 50");
    EXPECT_TRUE(SceneManager::Instance()->popupShield->gameObject().activeSelf());

    f.Click(f.CentreOf(*s->louderButton));
    EXPECT_EQ(s->volumeLabel->text, "Volume 60");

    // The first row's pick button.
    const auto rows = s->list->_items;
    SampleRow* first = nullptr;
    // The list may hold inactive rows too, so the row is chosen by index and active state.
    for (const auto& r : rows) {
        auto* row = dynamic_cast<SampleRow*>(r.Get());
        if (row && row->index == 0 && row->gameObject().activeSelf()) first = row;
    }
    ASSERT_NE(first, nullptr);
    f.Click(f.CentreOf(*first->pick));
    EXPECT_EQ(s->pickedRow, 0);
    // Rows count from 0 in code and from 1 on screen.
    EXPECT_EQ(s->pickedLabel->text, "Picked row 1");

    f.Click(f.CentreOf(*s->closeButton));
    f.Frames(40);
    EXPECT_EQ(f.screen(), nullptr);
    EXPECT_TRUE(SceneManager::Instance()->visiblePopups().empty());
    EXPECT_FALSE(SceneManager::Instance()->popupShield->gameObject().activeSelf());
}

}  // namespace
}  // namespace Kestrune
