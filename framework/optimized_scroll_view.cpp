// The recycling step of the vertical and horizontal lists.
#include "framework/optimized_scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/world.h"
#include "platform/log.h"

namespace Kestrune {

using Engine::GameObject;
using Engine::RectTransform;

// Shows a long list with a small pool of views. Init goes through Setup, which measures the item
// and viewport, builds the pool, sizes the content and calls Refresh; after that, scroll events
// and MoveTo lead to OnScrolled. The shared state is _items, ordered by position, with the shown
// views at the front up to _last and hidden spares behind them, while _iFirst and _iLast hold the
// item indices in view. OnScrolled needs the sizes and the pool from Setup and does nothing
// without them.
OptimizedScrollView::OptimizedScrollView(const OptimizedScrollView& other)
    : Engine::Component(other),
      scroll(other.scroll),
      itemTemplate(other.itemTemplate),
      padding(other.padding),
      _itemSize(other._itemSize),
      _viewportSize(other._viewportSize),
      _nItems(other._nItems),
      _maxVisible(other._maxVisible),
      _iFirst(other._iFirst),
      _iLast(other._iLast),
      _items(other._items),
      axis_(other.axis_),
      dir_(other.dir_) {
    // An iterator copied from other would point into other's list, so the copy starts at its own
    // end.
    _last = _items.end();  // the copy rebuilds what it shows on its first scroll
}

void OptimizedScrollView::Subscribe() {
    Engine::ScrollRect* s = scroll.Get();
    // Calling this again for the same scroll area adds no second listener. When the area has
    // changed, the old listener is removed first, so the former area no longer drives this list.
    if (s == nullptr || subscribedTo_.Get() == s) return;
    if (Engine::ScrollRect* old = subscribedTo_.Get()) old->onValueChanged.RemoveListener(subscription_);
    Engine::Ref<OptimizedScrollView> self(this);
    subscription_ = s->onValueChanged.AddListener([self](glm::vec2) {
        if (OptimizedScrollView* v = self.Get()) v->OnScrolled();
    });
    subscribedTo_ = s;
}

void OptimizedScrollView::Setup(int itemCount, RectTransform* viewport) {
    Engine::ScrollRect* s = scroll.Get();
    GameObject* templ = itemTemplate.Get();
    const RectTransform* templRect = templ ? templ->GetComponent<RectTransform>() : nullptr;
    if (s == nullptr || !s->content || viewport == nullptr || templRect == nullptr) {
        Platform::Log::Error(
            "scroll list '{}' needs a scroll area with a content and a viewport, and an item "
            "template with a RectTransform: set them with the screen's content",
            gameObject().name());
        return;
    }
    _viewportSize = viewport->size()[axis_];
    _itemSize = templRect->size()[axis_];
    // Both the pool size and the index arithmetic divide by the item size. The negated test also
    // rejects NaN.
    if (!(_itemSize > 0.0f)) {
        Platform::Log::Error(
            "scroll list '{}': its item template '{}' has no size along the list; give it a size",
            gameObject().name(), templ->name());
        return;
    }
    _last = _items.end();
    BuildPool();
    // A viewport of 500 with items of 100 gives 6 here and a pool of 7. This must be set before
    // Refresh, which derives its out-of-range indices from it.
    _maxVisible = static_cast<int>(std::floor(_viewportSize / _itemSize)) + 1;
    SetItemCount(itemCount);
    Refresh();
}

void OptimizedScrollView::BuildPool() {
    _items.clear();
    _last = _items.end();
    RectTransform& content = *scroll->content;
    GameObject& node = content.gameObject();
    // Enough views to cover the viewport (halves rounded to even) and two spares.
    const int pool = static_cast<int>(std::nearbyint(_viewportSize / _itemSize)) + 2;
    Engine::World& world = *Engine::World::Current();
    // Children already under the content count towards the pool, so a second Init reuses them.
    // Children beyond the first `pool` are neither hidden nor managed.
    while (static_cast<int>(node.childCount()) < pool)
        world.Instantiate(*itemTemplate, &node);
    for (int i = 0; i < pool; ++i) {
        GameObject& child = *node.child(static_cast<size_t>(i));
        auto* item = child.GetComponent<OptimizedScrollItem>();
        if (item == nullptr) {
            Platform::Log::Error(
                "scroll list '{}': content child '{}' has no OptimizedScrollItem; the item template "
                "must carry one",
                gameObject().name(), child.name());
            // A child without the component is left out, so _items can end up shorter than `pool`.
            continue;
        }
        if (auto* rt = child.GetComponent<RectTransform>()) {
            glm::vec2 p(0.0f);
            p[axis_] = dir_ * _itemSize * static_cast<float>(i);
            rt->SetAnchoredPosition(p);
        }
        child.SetActive(false);
        _items.emplace_back(item);
    }
    _last = _items.end();
}

// Ten items of 100 with padding 20 make the content 1020 long. This does not update the views;
// Setup follows it with Refresh for that.
void OptimizedScrollView::SetItemCount(int itemCount) {
    _nItems = itemCount;
    if (RectTransform* content = scroll ? scroll->content.Get() : nullptr) {
        glm::vec2 size(0.0f);
        size[axis_] = _itemSize * static_cast<float>(std::max(itemCount, 0)) + padding;
        content->sizeDelta = size;
    }
}

void OptimizedScrollView::Refresh() {
    // With _maxVisible 6 both become 18. At offset 0 the last index is at most 5, so oldL - l is
    // at least 13, which fails the small-move test in OnScrolled and forces a fresh layout.
    _iFirst = _iLast = 3 * _maxVisible;  // out of any range: the next step rebuilds everything
    if (RectTransform* content = scroll ? scroll->content.Get() : nullptr)
        content->SetAnchoredPosition({0.0f, 0.0f});
    OnScrolled();
}

// Dereferences scroll and its content unchecked; OnScrolled tests both before calling.
float OptimizedScrollView::scrolled() const {
    const glm::vec2 offset = scroll->content->anchoredPosition();
    return axis_ == 1 ? offset.y : -offset.x;
}

float OptimizedScrollView::PositionOf(const OptimizedScrollItem& item) const {
    const RectTransform* rt = item.RectTransform();
    return rt ? rt->anchoredPosition()[axis_] : 0.0f;
}

void OptimizedScrollView::ShowAt(OptimizedScrollItem& item, float pos, int index) const {
    if (axis_ == 1) {
        OptimizedScrollViewY::ShowItem(item, pos, index);
    } else {
        OptimizedScrollViewX::ShowItem(item, pos, index);
    }
}

void OptimizedScrollView::OnScrolled() {
    if (_nItems <= 0 || _items.empty() || !scroll || !scroll->content || !(_itemSize > 0.0f)) return;
    const float y = scrolled();
    // At offset 250, with items of 100 and a viewport of 500, f is 2 and l is 7. In a list of 7
    // items the clamp below brings l to 6.
    int f = static_cast<int>(y / _itemSize);
    int l = static_cast<int>((y + _viewportSize) / _itemSize);
    // Compares the unclamped indices, so at the list's end the step may run on with an unchanged
    // range; the loops below then find nothing to move.
    if (f == _iFirst && l == _iLast) return;
    const int oldF = _iFirst, oldL = _iLast;
    f = std::clamp(f, 0, _nItems - 1);
    l = std::clamp(l, 0, _nItems - 1);
    _iFirst = f;
    _iLast = l;
    const float s = dir_ * _itemSize;  // step to the next item's position

    // Moving from items 0..5 to 2..7 with 7 views: the two front views are hidden and spliced to
    // the back, then _last advances twice, and the old spare shows item 6 and the first recycled
    // view item 7. Views must leave before others enter, because the entering items use the views
    // just freed. Splicing keeps _last valid, as std::list iterators survive it.
    if (f - oldF < _maxVisible && oldL - l < _maxVisible) {
        // Small move: recycle views from the end that was left to the end that was reached.
        for (int k = 0; oldF < f && k < f - oldF; ++k) {  // left the top
            _items.splice(_items.end(), _items, _items.begin());
            if (OptimizedScrollItem* v = _items.back().Get()) v->gameObject().SetActive(false);
        }
        for (int k = 0; l < oldL && k < oldL - l && hasLast(); ++k) {  // left the bottom
            if (OptimizedScrollItem* v = _last->Get()) v->gameObject().SetActive(false);
            _last = _last == _items.begin() ? _items.end() : std::prev(_last);
        }
        if (hasLast()) {  // entering at the bottom
            float p = _last->Get() ? PositionOf(**_last) : 0.0f;
            for (int i = oldL + 1; i <= l; ++i) {
                auto next = std::next(_last);
                if (next == _items.end()) break;
                _last = next;
                p += s;
                if (OptimizedScrollItem* v = _last->Get()) ShowAt(*v, p, i);
            }
        }
        // The front view still shows oldF, so its position is the base for the items above it.
        // Going from 2..7 back to 0..5 in a vertical list of 100-unit items, p starts at -200 and
        // gives item 1 -100 and item 0 position 0.
        float p = _items.front().Get() ? PositionOf(*_items.front()) : 0.0f;
        for (int i = oldF - 1; i >= f; --i) {  // entering at the top
            _items.splice(_items.begin(), _items, std::prev(_items.end()));
            p -= s;
            if (OptimizedScrollItem* v = _items.front().Get()) ShowAt(*v, p, i);
        }
        return;
    }

    // Large move: hide what was shown and lay the views out afresh from f.
    if (oldL >= oldF) {
        // Shown views are contiguous from the front, so the old range's length tells how many to
        // hide.
        int k = 0;
        for (auto it = _items.begin(); it != _items.end() && k < oldL - oldF + 1; ++it, ++k) {
            if (OptimizedScrollItem* v = it->Get()) v->gameObject().SetActive(false);
        }
    }
    _last = _items.begin();
    float p = s * static_cast<float>(f);
    for (int i = f; i <= l; ++i) {
        if (_last == _items.end()) return;  // more items in view than views: the pool ran out
        if (OptimizedScrollItem* v = _last->Get()) ShowAt(*v, p, i);
        ++_last;
        p += s;
    }
    // The loop leaves _last one past the final shown view; step back so that it points at that
    // view.
    _last = _last == _items.begin() ? _items.end() : std::prev(_last);
}

// ---------------------------------------------------------------- the two lists

void OptimizedScrollViewY::Init(int itemCount) {
    // The vertical list subscribes here, whereas the horizontal one does so in Start. A null
    // scroll passes a null viewport on to Setup, which logs it.
    Subscribe();
    Setup(itemCount, scroll ? (scroll->viewport ? scroll->viewport.Get()
                                                : scroll->gameObject().GetComponent<RectTransform>())
                            : nullptr);
}

// The index is not range-checked, so the caller must clamp it, as LevelSelector does. OnScrolled
// is called directly, so the views are updated before this returns.
void OptimizedScrollViewY::MoveTo(int index) {
    if (!scroll || !scroll->content) return;
    RectTransform& content = *scroll->content;
    content.SetAnchoredPosition({content.anchoredPosition().x, _itemSize * static_cast<float>(index)});
    OnScrolled();
}

void OptimizedScrollViewY::ShowItem(OptimizedScrollItem& item, float pos, int index) {
    if (RectTransform* rt = item.RectTransform()) rt->SetAnchoredPosition({0.0f, pos});
    // The view is placed and activated before OnVisible, so an override finds it already in
    // position.
    item.gameObject().SetActive(true);
    item.OnVisible(index);
}

void OptimizedScrollViewX::Init(int itemCount) {
    // The list's own viewport field wins over the scroll area's viewport, and the scroll area's
    // own rectangle is the last resort.
    RectTransform* view = viewport.Get();
    if (view == nullptr && scroll) {
        view = scroll->viewport ? scroll->viewport.Get() : scroll->gameObject().GetComponent<RectTransform>();
    }
    Setup(itemCount, view);
}

void OptimizedScrollViewX::ShowItem(OptimizedScrollItem& item, float pos, int index) {
    if (RectTransform* rt = item.RectTransform()) rt->SetAnchoredPosition({pos, 0.0f});
    item.gameObject().SetActive(true);
    item.OnVisible(index);
}

}  // namespace Kestrune
