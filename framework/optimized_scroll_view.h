// Recycling scroll lists: a long list shown with only enough item views to cover the viewport
// plus two spares. As the list scrolls, views that leave one end move to the other end and are
// told which item they now show; nothing is created or destroyed while scrolling.
// OptimizedScrollViewY lists top to bottom (item i at (0, -s * i) in the content, the content's
// offset y growing as the list scrolls down); OptimizedScrollViewX lists left to right (item i at
// (s * i, 0), the offset x growing negative). s is the item template's height (or width), V the
// viewport's.
#pragma once

#include <list>

#include "engine/game_object.h"
#include "engine/ui/scroll_rect.h"
#include "framework/optimized_scroll_item.h"

namespace Kestrune {

// What the two lists share; `axis` 1 is vertical, 0 horizontal.
class OptimizedScrollView : public Engine::Component {
public:
    Engine::Ref<Engine::ScrollRect> scroll;
    // The item view copied to fill the pool (a child of the content counts as a view too).
    Engine::Ref<Engine::GameObject> itemTemplate;
    float padding = 20.0f;  // canvas units after the last item, default 20

    void SetItemCount(int itemCount);
    // Rebuilds what is shown from the top (or left) of the list.
    void Refresh();
    // The recycling step, run on every change of the scroll area.
    void OnScrolled();

    int itemCount() const { return _nItems; }
    int maxVisible() const { return _maxVisible; }
    int firstShown() const { return _iFirst; }
    int lastShown() const { return _iLast; }
    size_t poolSize() const { return _items.size(); }

    float _itemSize = 0.0f;      // s, canvas units
    float _viewportSize = 0.0f;  // V, canvas units
    int _nItems = 0;             // N
    int _maxVisible = 0;         // M = floor(V / s) + 1
    int _iFirst = 0, _iLast = 0;
    std::list<Engine::Ref<OptimizedScrollItem>> _items;           // pooled views, first = topmost (leftmost)
    std::list<Engine::Ref<OptimizedScrollItem>>::iterator _last;  // last shown view, _items.end(): none

protected:
    explicit OptimizedScrollView(int axis) : axis_(axis) {}
    OptimizedScrollView(const OptimizedScrollView& other);

    // Reads V and s, builds the pool, sets the count and shows the list from its start.
    void Setup(int itemCount, Engine::RectTransform* viewport);
    void Subscribe();
    void ShowAt(OptimizedScrollItem& item, float pos, int index) const;

private:
    void BuildPool();
    float scrolled() const;  // how far the list has scrolled, canvas units, >= 0 at rest
    float PositionOf(const OptimizedScrollItem& item) const;
    bool hasLast() const { return _last != _items.end(); }

    int axis_;
    float dir_ = axis_ == 1 ? -1.0f : 1.0f;  // direction of the next item along the axis
    Engine::Ref<Engine::ScrollRect> subscribedTo_;
    uint32_t subscription_ = 0;
};

class OptimizedScrollViewY : public OptimizedScrollView {
public:
    OptimizedScrollViewY() : OptimizedScrollView(1) {}
    OptimizedScrollViewY(const OptimizedScrollViewY&) = default;

    void Init(int itemCount);
    // Scrolls so that item `index` is at the viewport's top edge.
    void MoveTo(int index);
    // Places the view at (0, pos), shows it and tells it its item.
    static void ShowItem(OptimizedScrollItem& item, float pos, int index);
};

class OptimizedScrollViewX : public OptimizedScrollView {
public:
    OptimizedScrollViewX() : OptimizedScrollView(0) {}
    OptimizedScrollViewX(const OptimizedScrollViewX&) = default;

    Engine::Ref<Engine::RectTransform> viewport;  // default: the scroll area's viewport

    void Init(int itemCount);
    void Start() override { Subscribe(); }
    // Places the view at (pos, 0), shows it and tells it its item.
    static void ShowItem(OptimizedScrollItem& item, float pos, int index);
};

}  // namespace Kestrune
