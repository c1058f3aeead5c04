// The queued event bus: one event per frame, duplicate subscriptions ignored.
#include "framework/event_manager.h"

#include <algorithm>
#include <array>

#include "platform/assert.h"

namespace Kestrune {

// Carries events from senders to subscribers through a queue, so that sending and delivery happen
// apart. Subscribe and Unsubscribe edit one optional list per event kind in _actions, Annouce
// appends to _events, and Dispatch takes the oldest event and calls that kind's list. Awake must
// size _actions before the others index it. The static calls do nothing without an instance, and
// refuse undeclared kinds through Known.
std::string_view EventTypeName(EventType type) {
    // Names are found by position, so their order must match the numbers of EventType. An entry
    // left out at the end would still compile and give an empty name.
    static constexpr std::array<std::string_view, kEventTypeCount> kNames = {
        "CoinAmountChanged",      "GemAmountChanged", "ProfileReloaded", "CharacterSkinChanged",
        "ThemeChanged",           "KeyAmountChanged", "LevelComplete",   "RestartLevel",
        "ConfigsLoaded",          "AvaibleItem",      "NewItem",         "LevelPregressChanged",
        "ShowBackgroundGameplay", "BuyCharacter",
    };
    const int i = static_cast<int>(type);
    return (i >= 0 && i < kEventTypeCount) ? kNames[static_cast<size_t>(i)] : std::string_view();
}

EventAction EventAction::Of(Function function) {
    EventAction a;
    // Keeps the copy below within kMethodBytes.
    static_assert(sizeof(function) <= kMethodBytes);
    // Two std::function objects cannot be compared with each other, so the bytes of the function
    // are kept beside the callable.
    std::memcpy(a.method_.data(), &function, sizeof(function));
    a.call_ = [function](const std::any& data) { function(data); };
    return a;
}

void EventManager::Awake() {
    _actions.reserve(kEventTypeCount);
    // An empty optional stands for a kind without subscribers.
    _actions.assign(kEventTypeCount, std::nullopt);
}

bool EventManager::Known(EventType type, const char* operation) {
    const int i = static_cast<int>(type);
    if (i >= 0 && i < kEventTypeCount) return true;
    Platform::Log::Error(
        "EventManager.{}: event kind {} is not an EventType (0..{}): a value cast from a "
        "wrong number?",
        operation, i, kEventTypeCount - 1);
    return false;
}

void EventManager::Subscribe(EventType type, const EventAction& action) {
    EventManager* bus = Instance();
    if (bus == nullptr || !Known(type, "Subscribe")) return;
    auto& slot = bus->_actions[static_cast<size_t>(type)];
    if (!slot) slot.emplace();
    // An equal action is not added twice, so one Unsubscribe is enough to remove it.
    if (std::find(slot->begin(), slot->end(), action) == slot->end()) slot->push_back(action);
}

void EventManager::Unsubscribe(EventType type, const EventAction& action) {
    EventManager* bus = Instance();
    if (bus == nullptr || !Known(type, "Unsubscribe")) return;
    auto& slot = bus->_actions[static_cast<size_t>(type)];
    if (!slot) return;
    if (auto it = std::find(slot->begin(), slot->end(), action); it != slot->end()) slot->erase(it);
    // Returns the slot to its empty state, so Dispatch drops later events of this kind without
    // copying a list.
    if (slot->empty()) slot.reset();
}

void EventManager::Annouce(EventType type, std::any data) {
    EventManager* bus = Instance();
    if (bus == nullptr || !Known(type, "Annouce")) return;
    // No callback runs here. An event sent from within a callback joins the end of the queue and
    // waits for a later Dispatch.
    bus->_events.push_back(Event{type, std::move(data)});
}

void EventManager::Dispatch() {
    if (_events.empty()) return;
    Event event = std::move(_events.front());
    // Removed before any callback runs, so callbacks can add to the queue while this event is
    // being delivered.
    _events.pop_front();
    KESTRUNE_ASSERT(
        static_cast<size_t>(event.Type) < _actions.size(),
        "a queued event of an undeclared kind: only Annouce may queue events, and it refuses those");
    const auto& slot = _actions[static_cast<size_t>(event.Type)];
    if (!slot) return;  // nobody listens: dropped
    // A copy, so a callback that subscribes or unsubscribes does not disturb this delivery.
    const std::vector<EventAction> callbacks = *slot;
    // Changes made during delivery count from the next event: an action unsubscribed by an earlier
    // callback is still called this time.
    for (const EventAction& action : callbacks)
        action(event.Data);
}

size_t EventManager::subscribers(EventType type) const {
    const int i = static_cast<int>(type);
    // The range is tested before the index is used; unlike Known, this answers 0 without logging.
    if (i < 0 || i >= kEventTypeCount || !_actions[static_cast<size_t>(i)]) return 0;
    return _actions[static_cast<size_t>(i)]->size();
}

}  // namespace Kestrune
