// The queued event bus: one event per frame in announcement order, duplicate subscriptions
// ignored, unsubscribing from an empty kind harmless, listeners told apart by object.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/headless_runner.h"
#include "engine/world.h"
#include "framework/event_manager.h"

namespace Kestrune {
namespace {

// The shared record of deliveries, in order. It is global because the plain function listeners
// below have no object in which to keep one.
std::vector<std::string> g_heard;

void HearCoins(const std::any&) {
    g_heard.push_back("coins");
}
void HearGems(const std::any&) {
    g_heard.push_back("gems");
}

// A listener with an identity: its name is put before what it hears, so the record shows which
// object was called.
struct Listener {
    std::string name;
    void Hear(const std::any& data) {
        // An event without data is recorded as "-". Data of another type than std::string would
        // make any_cast throw, so tests using this listener must announce strings.
        g_heard.push_back(name + ":" + (data.has_value() ? std::any_cast<std::string>(data) : "-"));
    }
};

class EventBusTest : public ::testing::Test {
protected:
    // The record outlives each test, while the world is new for each one, so only the record needs
    // clearing.
    void SetUp() override { g_heard.clear(); }
    Engine::World world;
    Engine::HeadlessRunner runner{world};
};

// Gems are subscribed second but announced first, so hearing them first shows that the order of
// announcements counts, not that of subscriptions. The third frame finds the queue empty and
// delivers nothing.
TEST_F(EventBusTest, DeliversOneEventPerFrameInAnnouncementOrder) {
    EventManager::Subscribe(EventType::CoinAmountChanged, EventAction::Of(&HearCoins));
    EventManager::Subscribe(EventType::GemAmountChanged, EventAction::Of(&HearGems));
    EventManager::Annouce(EventType::GemAmountChanged);
    EventManager::Annouce(EventType::CoinAmountChanged);
    EXPECT_TRUE(g_heard.empty()) << "announcing delivers nothing during the call";

    runner.Step();
    EXPECT_EQ(g_heard, (std::vector<std::string>{"gems"}));
    runner.Step();
    EXPECT_EQ(g_heard, (std::vector<std::string>{"gems", "coins"}));
    runner.Step();
    EXPECT_EQ(g_heard.size(), 2u);
}

TEST_F(EventBusTest, ADuplicateSubscriptionIsIgnoredAndOneUnsubscribeStopsDelivery) {
    const EventAction coins = EventAction::Of(&HearCoins);
    EventManager::Subscribe(EventType::CoinAmountChanged, coins);
    EventManager::Subscribe(EventType::CoinAmountChanged, coins);
    EventManager::Annouce(EventType::CoinAmountChanged);
    runner.Step();
    EXPECT_EQ(g_heard, (std::vector<std::string>{"coins"}));

    // One removal must be enough although Subscribe was called twice. The subscriber count of 0
    // confirms that no second entry was left behind.
    EventManager::Unsubscribe(EventType::CoinAmountChanged, coins);
    EventManager::Annouce(EventType::CoinAmountChanged);
    runner.Step();
    EXPECT_EQ(g_heard.size(), 1u);
    EXPECT_EQ(EventManager::Instance()->subscribers(EventType::CoinAmountChanged), 0u);
}

TEST_F(EventBusTest, UnsubscribingFromAKindNobodyListensToDoesNothing) {
    EventManager::Unsubscribe(EventType::ThemeChanged, EventAction::Of(&HearCoins));
    EventManager::Annouce(EventType::ThemeChanged);  // no listener: dropped when its turn comes
    EventManager::Annouce(EventType::CoinAmountChanged);
    // Subscribed after the announcement and still heard, because listeners are looked up when the
    // event is delivered, not when it is announced.
    EventManager::Subscribe(EventType::CoinAmountChanged, EventAction::Of(&HearCoins));
    // Two events are waiting and each frame handles one, so two frames are needed to reach the
    // coins.
    runner.Step(2);
    EXPECT_EQ(g_heard, (std::vector<std::string>{"coins"}));
    EXPECT_EQ(EventManager::Instance()->pendingEvents(), 0u);
}

// Two listeners are equal only if both the object and the method match. The third subscription is
// built separately but names a again, so it is ignored and the result is one call for a and one
// for b, in order of subscription.
TEST_F(EventBusTest, SameMethodOnTwoObjectsIsTwoListenersAndDataReachesBoth) {
    Listener a{"a"}, b{"b"};
    EventManager::Subscribe(EventType::NewItem, EventAction::Of(&a, &Listener::Hear));
    EventManager::Subscribe(EventType::NewItem, EventAction::Of(&b, &Listener::Hear));
    EventManager::Subscribe(EventType::NewItem, EventAction::Of(&a, &Listener::Hear));
    EventManager::Annouce(EventType::NewItem, std::string("sword"));
    runner.Step();
    EXPECT_EQ(g_heard, (std::vector<std::string>{"a:sword", "b:sword"}));
}

TEST_F(EventBusTest, EveryDeclaredKindHasASlotAndItsName) {
    // Walks the kinds by number from 0, so a kind added without a name shows up here as a failure
    // that gives its number.
    for (int i = 0; i < kEventTypeCount; ++i) {
        EXPECT_FALSE(EventTypeName(static_cast<EventType>(i)).empty()) << "kind " << i;
        EXPECT_EQ(EventManager::Instance()->subscribers(static_cast<EventType>(i)), 0u);
    }
    EXPECT_EQ(EventTypeName(EventType::BuyCharacter), "BuyCharacter");
}

}  // namespace
}  // namespace Kestrune
