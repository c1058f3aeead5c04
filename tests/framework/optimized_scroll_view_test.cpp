// Recycling scroll lists: pool size, content length, recycling on small and large moves, MoveTo
// and the empty list, vertical and horizontal.
#include <gtest/gtest.h>

#include <map>

#include "engine/ui/ui_builder.h"
#include "engine/world.h"
#include "framework/optimized_scroll_view.h"

namespace Kestrune {
namespace {

using Engine::GameObject;
using Engine::World;

// Scrolls a recycling list and compares which items are on screen, and where, with positions
// worked out from the item size. `ListFixture` serves both directions, with `kVertical` choosing
// axis, sign and anchors. Its row template carries a `RowView` that writes to `visible`, so a test
// sees both the `OnVisible` calls and, through `Shown`, the final layout. Tests call `Init` on the
// list first, then move it directly with `ScrollTo` or `MoveTo`, or drag it with pointer input
// over frames of this length.
constexpr double kFrame = 1.0 / 60.0;

// An item view that notes each item it is shown for.
class RowView : public OptimizedScrollItem {
public:
    // Set on the template, so the views made from it report to the same vector; null turns the
    // notes off.
    std::vector<int>* shown = nullptr;
    int index = -1;
    void OnVisible(int i) override {
        index = i;
        if (shown) shown->push_back(i);
    }
};

// 100 items of 150 units in a 1000-unit viewport.
template <class List>
struct ListFixture {
    static constexpr bool kVertical = std::is_same_v<List, OptimizedScrollViewY>;
    World world;
    std::vector<int> visible;  // every OnVisible, in order
    // The next members each start from the one before, canvas to view to scroll to content, so
    // their order must stay.
    Engine::UiBuilder canvas = Engine::UiBuilder::Canvas(world, "Canvas");
    Engine::UiElement view = canvas.ScrollView("List", kVertical).Size(1000, 1000);
    Engine::ScrollRect& scroll = *view.template Get<Engine::ScrollRect>();
    Engine::RectTransform& content = *scroll.content;
    List* list = nullptr;

    ListFixture() {
        GameObject* row = world.CreateTemplate("Row");
        auto* rt = row->AddComponent<Engine::RectTransform>();
        // Vertical rows hang from the top left corner; horizontal ones sit at the left edge and
        // stretch over the full height, which is why their height delta below is 0.
        rt->SetAnchors(kVertical ? glm::vec2(0, 1) : glm::vec2(0, 0),
                       kVertical ? glm::vec2(0, 1) : glm::vec2(0, 1));
        rt->pivot = kVertical ? glm::vec2(0, 1) : glm::vec2(0, 0.5f);
        rt->sizeDelta = kVertical ? glm::vec2(1000, 150) : glm::vec2(150, 0);
        row->AddComponent<RowView>()->shown = &visible;
        list = view.object().AddComponent<List>();
        list->scroll = &scroll;
        list->itemTemplate = row;
    }
    // Item index -> position along the list of every view on screen.
    std::map<int, float> Shown() const {
        std::map<int, float> out;
        for (size_t i = 0; i < content.gameObject().childCount(); ++i) {
            GameObject& child = *content.gameObject().child(i);
            // Spare views wait inactive among the children, and counting them would report items
            // that are not on screen.
            if (!child.activeSelf()) continue;
            out[child.GetComponent<RowView>()->index] =
                child.GetComponent<Engine::RectTransform>()->anchoredPosition()[kVertical ? 1 : 0];
        }
        return out;
    }
    // Sets how far the list has scrolled (canvas units) and runs the recycling step.
    void ScrollTo(float distance) {
        // Scrolling on moves the content up in a vertical list and left in a horizontal one, hence
        // the opposite signs. The direct `OnScrolled` call needs no frame and no subscription.
        content.SetAnchoredPosition(kVertical ? glm::vec2(0, distance) : glm::vec2(-distance, 0));
        list->OnScrolled();
    }
    static std::map<int, float> Expected(int first, int last) {
        std::map<int, float> out;
        // Y points up, so vertical item 50 is at -7500 and horizontal item 50 at 7500.
        for (int i = first; i <= last; ++i)
            out[i] = (kVertical ? -150.0f : 150.0f) * static_cast<float>(i);
        return out;
    }
};

using VerticalList = ListFixture<OptimizedScrollViewY>;
using HorizontalList = ListFixture<OptimizedScrollViewX>;

TEST(OptimizedScrollViewY, HundredItemsUseNineViewsOverFifteenThousandUnits) {
    VerticalList f;
    f.list->Init(100);
    // 1000 / 150 is 6.67, so 7 rows fill the viewport; the pool holds two more. The length is 100
    // * 150 plus 20 of padding.
    EXPECT_EQ(f.list->maxVisible(), 7);
    EXPECT_EQ(f.list->poolSize(), 9u);
    EXPECT_EQ(f.content.gameObject().childCount(), 9u);
    EXPECT_EQ(f.content.size().y, 15020.0f);
    EXPECT_EQ(f.visible, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(f.Shown(), VerticalList::Expected(0, 6));
}

TEST(OptimizedScrollViewY, SmallMovesRecycleOnlyWhatCrossesTheEdges) {
    VerticalList f;
    f.list->Init(100);
    struct Case {
        const char* what;
        float distance;
        std::vector<int> newlyVisible;
        int first, last;
    };
    // At 40 the viewport ends at 1040, still inside item 6 (900 to 1050). At 150 it ends at 1150,
    // which brings in item 7. Going back up, the item nearest to those shown comes first, so 2 is
    // before 1.
    const Case cases[] = {
        {"less than an item, no new row at the bottom edge", 40, {}, 0, 6},
        {"one item down", 150, {7}, 1, 7},
        {"two more items down", 450, {8, 9}, 3, 9},
        {"back up two items", 150, {2, 1}, 1, 7},
        {"back to the top", 0, {0}, 0, 6},
    };
    // The cases share one list and each starts where the last one stopped, so their order matters.
    for (const Case& c : cases) {
        f.visible.clear();
        f.ScrollTo(c.distance);
        EXPECT_EQ(f.visible, c.newlyVisible) << c.what;
        EXPECT_EQ(f.Shown(), VerticalList::Expected(c.first, c.last)) << c.what;
        EXPECT_EQ(f.content.gameObject().childCount(), 9u) << "no view made or destroyed: " << c.what;
    }
}

TEST(OptimizedScrollViewY, MoveToFiftyRebuildsAtOnceWithItemFiftyAtTheTop) {
    VerticalList f;
    f.list->Init(100);
    f.visible.clear();
    f.list->MoveTo(50);
    // 50 items of 150 units lie above item 50.
    EXPECT_EQ(f.content.anchoredPosition().y, 7500.0f);
    EXPECT_EQ(f.visible, (std::vector<int>{50, 51, 52, 53, 54, 55, 56}));
    EXPECT_EQ(f.Shown(), VerticalList::Expected(50, 56));
    EXPECT_EQ(f.Shown().at(50), -7500.0f);
    // The last item stays reachable: the clamp of the range keeps the views on real items.
    f.list->MoveTo(99);
    EXPECT_EQ(f.Shown().rbegin()->first, 99);
}

TEST(OptimizedScrollViewY, EmptyListIgnoresScrolling) {
    VerticalList f;
    f.list->Init(0);
    EXPECT_EQ(f.content.size().y, 20.0f) << "the padding alone";
    f.ScrollTo(300);
    f.list->MoveTo(5);
    EXPECT_TRUE(f.visible.empty());
    EXPECT_TRUE(f.Shown().empty());
}

TEST(OptimizedScrollViewY, DraggingTheScrollAreaRecyclesThroughItsNotification) {
    VerticalList f;
    f.list->Init(100);
    // This frame lets the list subscribe to the scroll area; without it the drag would move the
    // content and recycle nothing.
    f.world.Frame(kFrame);
    f.world.input().FeedPointerDown({540, 960});
    f.world.Frame(kFrame);
    for (int y = 1000; y <= 1320; y += 40) {  // 360 units up
        f.world.input().FeedPointerMove({540, static_cast<float>(y)});
        f.world.Frame(kFrame);
    }
    // Switched off before the release, so the content stays at 360 instead of gliding on.
    f.scroll.inertia = false;
    f.world.input().FeedPointerUp({540, 1320});
    f.world.Frame(kFrame);
    EXPECT_EQ(f.content.anchoredPosition().y, 360.0f);
    // The viewport covers 360 to 1360, from inside item 2 (300 to 450) to just inside item 9 (from
    // 1350). That is eight rows, one more than `maxVisible`, so a spare view is in use.
    EXPECT_EQ(f.Shown(), VerticalList::Expected(2, 9));
}

TEST(OptimizedScrollViewX, LaysOutLeftToRightAndRecyclesTheSameWay) {
    HorizontalList f;
    f.list->Init(100);
    f.world.Frame(kFrame);  // Start subscribes to the scroll area
    EXPECT_EQ(f.list->poolSize(), 9u);
    EXPECT_EQ(f.content.size().x, 15020.0f);
    EXPECT_EQ(f.Shown(), HorizontalList::Expected(0, 6));
    f.visible.clear();
    f.ScrollTo(150);
    EXPECT_EQ(f.visible, (std::vector<int>{7}));
    EXPECT_EQ(f.Shown(), HorizontalList::Expected(1, 7));
    // The jump leaves no item in common with 1 to 7, so the whole set must be replaced in one
    // step.
    f.ScrollTo(7500);
    EXPECT_EQ(f.Shown(), HorizontalList::Expected(50, 56));
    f.ScrollTo(0);
    EXPECT_EQ(f.Shown(), HorizontalList::Expected(0, 6));
}

}  // namespace
}  // namespace Kestrune
