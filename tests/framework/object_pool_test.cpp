// The pool: a fresh copy when empty, last returned first out, no activation or reset, and nothing
// destroyed ever handed out.
#include <gtest/gtest.h>

#include "engine/headless_runner.h"
#include "engine/world.h"
#include "framework/object_pool.h"
#include "platform/log.h"

namespace Kestrune {
namespace {

// The default of 3 differs from the 7 set on the template, so the value tells a real copy from a
// newly built component.
class Bullet : public Engine::Component {
public:
    int damage = 3;
};

class PoolTest : public ::testing::Test {
protected:
    PoolTest() {
        Engine::GameObject* t = world.CreateTemplate("Bullet");
        original = t->AddComponent<Bullet>();
        original->damage = 7;
    }
    Engine::World world;
    Engine::HeadlessRunner runner{world};
    Bullet* original = nullptr;
};

TEST_F(PoolTest, EmptyPoolCopiesTheTemplateAndReturnsComeBackLastFirst) {
    ObjectPool<Bullet> pool(original, 4);
    Bullet* a = pool.Spawn();
    Bullet* b = pool.Spawn();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_NE(a, original);
    EXPECT_EQ(a->damage, 7) << "a copy of the template";
    EXPECT_EQ(a->gameObject().name(), "Bullet");

    // The changed damage and the inactive object are marks: if Spawn reset or activated what it
    // hands out, one of them would be gone.
    a->damage = 1;
    a->gameObject().SetActive(false);
    // a is returned before b, so b is on top and has to come out first.
    pool.Despawn(a);
    pool.Despawn(b);
    EXPECT_EQ(pool.Spawn(), b);
    Bullet* again = pool.Spawn();
    EXPECT_EQ(again, a);
    EXPECT_FALSE(again->gameObject().activeSelf()) << "Spawn neither activates";
    EXPECT_EQ(again->damage, 1) << "nor resets";
    EXPECT_NE(pool.Spawn(), a) << "empty again: a new copy";
}

TEST_F(PoolTest, NullAndDestroyedObjectsAreNeverKeptNorHandedOut) {
    ObjectPool<Bullet> pool(original, 2);
    Bullet* a = pool.Spawn();
    Bullet* b = pool.Spawn();
    pool.Despawn(nullptr);
    // Destruction is only pending until a frame runs, so b can still be passed to the pool, which
    // has to notice the pending state.
    world.Destroy(&b->gameObject());
    pool.Despawn(b);  // already being destroyed: ignored
    EXPECT_EQ(pool.waiting(), 0u);

    pool.Despawn(a);
    world.Destroy(&a->gameObject());  // destroyed while it waits
    // The step carries out the destruction, so the pool now holds an entry whose object is gone.
    runner.Step();
    // Spawn has to drop that entry and, with nothing else waiting, copy the template.
    Bullet* next = pool.Spawn();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->damage, 7) << "a fresh copy, not the destroyed one";
    EXPECT_FALSE(next->gameObject().destroyPending());
    EXPECT_EQ(pool.waiting(), 0u);
}

TEST_F(PoolTest, PoolsOfObjectsAndAMissingTemplate) {
    // The pool also works on whole objects, not only on components; the copy brings its Bullet
    // with it.
    ObjectPool<Engine::GameObject> objects(&original->gameObject(), 1);
    Engine::GameObject* o = objects.Spawn();
    ASSERT_NE(o, nullptr);
    EXPECT_NE(o->GetComponent<Bullet>(), nullptr);
    objects.Despawn(o);
    EXPECT_EQ(objects.Spawn(), o);

    Platform::LogCapture log;
    // A pool built without a template can still be asked to spawn: it logs one error and returns
    // null, so callers have to check the result.
    ObjectPool<Bullet> none;
    EXPECT_EQ(none.Spawn(), nullptr);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "no template"), 1);
}

}  // namespace
}  // namespace Kestrune
