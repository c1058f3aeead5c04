// EventManager: the queued event bus. Annouce only appends to a queue; once per frame (Update,
// through Dispatch) exactly one event leaves the front of the queue and reaches the callbacks of
// its kind in subscription order. So announcing never runs a listener inside the announcer's call,
// and a burst of announcements is spread over consecutive frames.
//
// A callback is an EventAction: a function, or an object and one of its member functions. Two
// actions are the same when they name the same function (and the same object), which is how a
// repeated subscription is recognised and ignored.
#pragma once

#include <any>
#include <array>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <typeindex>
#include <vector>

#include "framework/event_type.h"
#include "framework/singleton.h"

namespace Kestrune {

class EventAction {
public:
    using Function = void (*)(const std::any& data);

    // A free (or static) function.
    static EventAction Of(Function function);
    // target->method(data); the target must outlive its subscription (unsubscribe in OnDisable).
    template <class C>
    static EventAction Of(C* target, void (C::*method)(const std::any&)) {
        static_assert(sizeof(method) <= kMethodBytes, "member function pointer larger than expected");
        EventAction a;
        a.target_ = target;
        a.type_ = std::type_index(typeid(C));
        std::memcpy(a.method_.data(), &method, sizeof(method));
        a.call_ = [target, method](const std::any& data) { (target->*method)(data); };
        return a;
    }

    void operator()(const std::any& data) const { call_(data); }
    bool operator==(const EventAction& other) const {
        return target_ == other.target_ && type_ == other.type_ && method_ == other.method_;
    }

private:
    static constexpr size_t kMethodBytes = 2 * sizeof(void*);
    EventAction() = default;

    const void* target_ = nullptr;
    std::type_index type_ = std::type_index(typeid(void));
    std::array<unsigned char, kMethodBytes> method_{};  // the function's identity, byte for byte
    std::function<void(const std::any&)> call_;
};

class EventManager final : public Singleton<EventManager> {
public:
    struct Event {
        EventType Type;
        std::any Data;  // may be empty
    };

    // Adds action to the kind's callbacks unless that very action is already there.
    static void Subscribe(EventType type, const EventAction& action);
    // Removes action from the kind's callbacks; nothing happens when it is not there.
    static void Unsubscribe(EventType type, const EventAction& action);
    // Queues an event; nothing is delivered during the call. (The name is the game's own.)
    static void Annouce(EventType type, std::any data = {});

    // Delivers at most one queued event (the frame's step calls it).
    void Dispatch();
    size_t pendingEvents() const { return _events.size(); }
    size_t subscribers(EventType type) const;

    void Awake() override;
    void Update() override { Dispatch(); }

private:
    // A kind outside the declared ones is a caller's mistake: named in an error line, then ignored.
    static bool Known(EventType type, const char* operation);

    std::vector<std::optional<std::vector<EventAction>>> _actions;  // one slot per EventType value
    std::deque<Event> _events;
};

}  // namespace Kestrune
