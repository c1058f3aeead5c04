// Singleton<T>: found or created, kept across loads, null with the exact warning after destruction,
// one instance under concurrent first access, and a fresh start in a new world.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "engine/headless_runner.h"
#include "engine/world.h"
#include "framework/event_manager.h"
#include "framework/singleton.h"
#include "platform/log.h"

namespace Kestrune {
namespace {

using Platform::LogCapture;
using Platform::LogLevel;

// A service of the tests only: counts how many instances were ever made.
class CountedService final : public Singleton<CountedService> {
public:
    // Atomic because Awake may run on whichever thread creates the instance. Being static, the
    // count outlives every world, so a test must reset it before use.
    static inline std::atomic<int> made{0};
    void Awake() override { made.fetch_add(1); }
};

TEST(Singleton, CreatesOneInstanceOnAnObjectKeptAcrossLoads) {
    Engine::World world;
    EventManager* first = EventManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name(), "Kestrune.EventManager (Singleton)");
    // Living in the persistent scene is what keeps the created object across loads.
    EXPECT_EQ(first->gameObject().scene(), &world.scenes().persistent());
    EXPECT_EQ(EventManager::Instance(), first);
}

TEST(Singleton, FindsAComponentAlreadyInAScene) {
    Engine::World world;
    Engine::GameObject* boot = world.CreateObject("Boot");
    EventManager* placed = boot->AddComponent<EventManager>();
    EXPECT_EQ(EventManager::Instance(), placed);
    // Searches for the name a created instance would carry, so a duplicate made beside the placed
    // one would be found.
    EXPECT_EQ(world.Find("Kestrune.EventManager (Singleton)"), nullptr) << "no second one is created";
    EXPECT_NE(placed->gameObject().scene(), &world.scenes().persistent()) << "adopted where it is";
}

TEST(Singleton, AfterDestructionAnswersNullWithTheWarningEvenForANewComponent) {
    Engine::World world;
    Engine::HeadlessRunner runner(world);
    // Instance() creates the object here just so that it can be destroyed; the step then runs
    // before anything is checked.
    world.Destroy(&EventManager::Instance()->gameObject());
    runner.Step();

    // Capturing starts after the destruction, so the single expected line can only come from the
    // Instance() call below.
    LogCapture log;
    EXPECT_EQ(EventManager::Instance(), nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(log.lines()[0].text,
              "[Singleton] Instance 'Kestrune.EventManager' already destroyed. Returning null.");

    // A component added after the destruction must not revive the singleton, although a placed one
    // is adopted in a fresh world.
    world.CreateObject("Late")->AddComponent<EventManager>();
    EXPECT_EQ(EventManager::Instance(), nullptr);
    EXPECT_TRUE(EventManager::ShuttingDown());
}

TEST(Singleton, ConcurrentFirstAccessMakesOneInstance) {
    Engine::World world;
    CountedService::made = 0;
    std::vector<std::thread> threads;
    // Sized before any thread starts and never resized, so each thread writes its own element
    // without a lock.
    std::vector<CountedService*> seen(8, nullptr);
    for (size_t i = 0; i < seen.size(); ++i) {
        // `i` is captured by value because the loop changes it while threads are running.
        threads.emplace_back([&seen, i] { seen[i] = CountedService::Instance(); });
    }
    // Joining first makes every thread's write visible to the checks below.
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(CountedService::made.load(), 1);
    // Equal pointers collapse in the set, so a size of 1 means all eight threads got the same
    // answer.
    EXPECT_EQ(std::set<CountedService*>(seen.begin(), seen.end()).size(), 1u);
}

TEST(Singleton, ANewWorldStartsAFreshRun) {
    {
        // The inner scope ends this world before `next` is built, so the two never overlap.
        Engine::World world;
        world.Destroy(&EventManager::Instance()->gameObject());
        Engine::HeadlessRunner(world).Step();
        LogCapture quiet;
        // Confirms the shut-down state was really reached; otherwise the final check would pass
        // without proving a reset.
        ASSERT_EQ(EventManager::Instance(), nullptr);
    }
    Engine::World next;
    EXPECT_NE(EventManager::Instance(), nullptr) << "shutdown belongs to the world that ended";
}

}  // namespace
}  // namespace Kestrune
