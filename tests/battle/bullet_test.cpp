// Bullets and their pool: the flight figures from the tuning record, the life time, the look of
// the current shot only, reuse, a bullet without direction, and the blood effect's pool.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/bullet.h"
#include "battle/player_base.h"
#include "engine/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/world.h"
#include "model/data_config.h"
#include "support/memory_services.h"
#include "support/temp_folder.h"

namespace Kestrune {
namespace {

using Engine::GameObject;

// Fixture: a world with the shipped bullet templates, a root object and one pool beneath it, run
// under a tuning record whose range is 20 and life time 2 s. Tests launch through the pool, step
// the world by hand and read the public fields, so the flight figures follow from numbers set here
// and not from shipped tuning.
class BulletTest : public ::testing::Test {
protected:
    BulletTest() {
        // 20 units in 2 s gives the speed of 10 that the flight test expects; changing either
        // figure changes the frame counts and distances below.
        holder.DataConfig.range = 20.0f;
        holder.DataConfig.lifeTime = 2.0f;
        std::vector<std::string> errors;
        EXPECT_TRUE(LoadBulletTemplates(world, KESTRUNE_CONTENT_DIR, errors));
        // The streamed message is evaluated only when the expectation fails, so front() is not
        // reached on an empty list.
        EXPECT_TRUE(errors.empty()) << errors.front();
        root = world.CreateObject("Gameplay");
        pool = world.CreateObject("BulletPool", root)->AddComponent<BulletPool>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(0.02);  // one physics step each
    }
    // Takes a bullet from the pool and fires it for the player's side with damage 7. Init comes
    // first, as it picks the look that the colour is then applied to. The aim point lies 5
    // direction lengths ahead, so a zero direction aims at the start itself.
    Bullet* Launch(int look, glm::vec3 direction, glm::vec3 start = {0, 1, 0}) {
        Bullet* b = pool->bulletPool.Get();
        b->Init(look);
        b->SetScaleAndColor({1, 0, 0, 1}, direction, start, 7, 1.0f, true, start + direction * 5.0f);
        return b;
    }
    // The active flag of each child in child order, so the position in the result is the look's
    // index.
    static std::vector<bool> Looks(const Bullet& b) {
        std::vector<bool> shown;
        for (size_t i = 0; i < b.gameObject().childCount(); ++i)
            shown.push_back(b.gameObject().child(i)->activeSelf());
        return shown;
    }

    // Members are destroyed in reverse order: the world goes first, while the tuning record and
    // the services its objects may use still exist. Keep the world declared after them.
    Testing::MemoryServices services;
    DataConfigSO holder;
    ScopedDataConfig installed{holder};
    Engine::World world;
    GameObject* root = nullptr;
    BulletPool* pool = nullptr;
};

TEST_F(BulletTest, ABulletCoversTheRangeInItsLifeTimeAndThenReturns) {
    Bullet* b = Launch(2, {0, 0, 1});
    EXPECT_FLOAT_EQ(b->speed, 10.0f);
    EXPECT_FLOAT_EQ(b->lifetime, 2.0f);
    EXPECT_TRUE(b->fire);
    Frames(1);  // a new bullet starts, then flies from the next step
    // Measured after the starting frame, so the 99 frames that follow are all flight: 99 x 0.02 s
    // x 10 = 19.8 units.
    const float z0 = b->transform().position().z;
    Frames(99);
    EXPECT_TRUE(b->gameObject().activeSelf()) << "in flight until 2 s of physics time";
    EXPECT_NEAR(b->transform().position().z - z0, 19.8f, 1e-3f);
    // The 100th step of flight brings the time to 2 s, which ends the shot.
    Frames(1);
    EXPECT_FALSE(b->gameObject().activeSelf()) << "back after 2 s, 20 units from its start";
    EXPECT_FALSE(b->fire);
    EXPECT_FLOAT_EQ(b->timeCount, 0.0f);
    EXPECT_EQ(b->transform().localPosition(), glm::vec3(0.0f));
    EXPECT_EQ(pool->bulletPool.countInactive(), 1u);
}

TEST_F(BulletTest, ABulletShowsOnlyTheLookOfItsCurrentShot) {
    Bullet* fresh = pool->bulletPool.Get();
    EXPECT_EQ(Looks(*fresh), std::vector<bool>(4, false)) << "a pooled bullet shows no look";
    pool->bulletPool.Release(fresh);
    struct Shot {
        int look;
        std::vector<bool> shown;
    };
    // The order goes up and down through the indices, so a look left on from an earlier shot would
    // show as a second true.
    const Shot shots[] = {{2, {false, false, true, false}},  // a rifle's
                          {0, {true, false, false, false}},  // then an archer's
                          {3, {false, false, false, true}},
                          {1, {false, true, false, false}}};
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.look);
        Bullet* b = Launch(s.look, {1, 0, 0});
        EXPECT_EQ(b, fresh) << "the same object serves every shot";
        EXPECT_EQ(Looks(*b), s.shown);
        EXPECT_EQ(b->bulletSkin.Get(), b->gameObject().child(static_cast<size_t>(s.look)));
        ASSERT_NE(b->bulletRender.Get(), nullptr);
        EXPECT_EQ(b->bulletRender->color(), glm::vec4(1, 0, 0, 1));
        ASSERT_NE(b->trail.Get(), nullptr);
        EXPECT_EQ(b->trail->startColor, glm::vec4(1, 0, 0, 0.3f));
        EXPECT_EQ(b->trail->endColor, glm::vec4(1, 1, 1, 0));
        // Without this the next Get would find the pool empty and make a second bullet, failing
        // the identity check above and the count below.
        b->ReturnToPool();
    }
    EXPECT_EQ(pool->bulletPool.countCreated(), 1u);
    // The looks are 0 to 3, so 4 is the first index past the end.
    EXPECT_THROW(fresh->Init(4), std::out_of_range);
}

TEST_F(BulletTest, ABulletWithoutDirectionStaysWhereItWasLaunchedUntilItsTimeIsUp) {
    Bullet* b = Launch(1, {0, 0, 0}, {3, 1, 4});
    // One starting frame and 99 steps make 1.98 s, just short of the life time; the next frame
    // completes it.
    Frames(100);
    EXPECT_TRUE(b->gameObject().activeSelf());
    EXPECT_EQ(b->transform().position(), glm::vec3(3, 1, 4));
    Frames(1);
    EXPECT_FALSE(b->gameObject().activeSelf());
}

TEST_F(BulletTest, ALaunchedBulletFliesFreeOfThePoolAndFacesItsTarget) {
    Bullet* b = pool->bulletPool.Get();
    b->Init(0);
    // The direction is +x while the target lies along +z from the start, so the two can be told
    // apart: a look turned along the flight would have a forward z of 0, not 1.
    b->SetScaleAndColor({1, 0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 12, 1.0f, false, {0, 1, 10});
    EXPECT_EQ(b->gameObject().parent(), root) << "under the scene's root, not the pool";
    EXPECT_EQ(b->damage, 12);
    EXPECT_FALSE(b->ofPlayer);
    EXPECT_EQ(b->direction, glm::vec3(1, 0, 0));
    const glm::vec3 facing = b->bulletSkin->transform().forward();
    EXPECT_NEAR(facing.z, 1.0f, 1e-5f) << "the look turns to the target at once";
}

TEST_F(BulletTest, BloodTakenFromItsPoolReturnsWhiteWhenItsBurstEnds) {
    BloodParticles* blood = pool->bloodPool.Get();
    ASSERT_NE(blood, nullptr);
    EXPECT_TRUE(blood->gameObject().activeSelf());
    EXPECT_EQ(pool->bloodPool.countInactive(), 0u);
    blood->SetColorPar({1, 0, 0, 1});
    EXPECT_EQ(blood->system->startColor, glm::vec4(1, 0, 0, 1));
    // 40 frames are 0.8 s, which leaves a margin past the burst's end.
    Frames(40);  // its burst lives 0.5 s
    EXPECT_FALSE(blood->gameObject().activeSelf());
    // The tint is undone on return, so the next user of the pooled effect doesn't inherit this
    // red.
    EXPECT_EQ(blood->system->startColor, glm::vec4(1));
    EXPECT_EQ(pool->bloodPool.countInactive(), 1u);
    EXPECT_EQ(pool->bloodPool.Get(), blood) << "reused";
    EXPECT_EQ(pool->bloodPool.countInactive(), 0u);
}

TEST(BulletContent, TheShippedFilesAreSoundAndABadLookIsOneLineNamingItsPlace) {
    std::vector<std::string> errors;
    EXPECT_TRUE(CheckBulletFiles(KESTRUNE_CONTENT_DIR, errors));
    EXPECT_TRUE(errors.empty());

    Testing::TempFolder folder;
    std::filesystem::create_directories(folder.path() / "bullets");
    const std::string look = R"({"name": "L", "mesh": "Cube", "trail": {}})";
    struct Case {
        const char* what;
        std::string root;
        const char* place;
    };
    // Each case breaks one rule and leaves the rest of the file as the others have it, so a single
    // error is expected. Children count from 0 in the reported place: the fourth look is
    // /root/children/3.
    const Case cases[] = {
        {"three looks",
         R"({"name": "B", "tag": "Bullet", "collider": {"shape": "sphere", "radius": 0.2}, "children": [)" +
             look + "," + look + "," + look + "]}",
         "/root/children"},
        {"a look without a trail",
         R"({"name": "B", "tag": "Bullet", "collider": {"shape": "sphere", "radius": 0.2}, "children": [)" +
             look + "," + look + "," + look + R"(, {"name": "L", "mesh": "Cube"}]})",
         "/root/children/3"},
        {"the wrong tag",
         R"({"name": "B", "tag": "Enemy", "collider": {"shape": "sphere", "radius": 0.2}, "children": [)" +
             look + "," + look + "," + look + "," + look + "]}",
         "/root/tag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.WriteFile("bullets/bullet.json", R"({"root": )" + c.root + "}");
        // The blood file is the same sound one in each case, so the one error counted below has to
        // come from the bullet file.
        folder.WriteFile(
            "bullets/blood.json",
            R"({"root": {"name": "blood"}, "burst": {"count": 3, "lifetime": 0.5, "startColor": "#ffffff", "endColor": "#ffffff00"}})");
        // The list is shared with the earlier checks; emptying it keeps one case's error out of
        // the next case's count.
        errors.clear();
        EXPECT_FALSE(CheckBulletFiles(folder.path().string(), errors));
        // This must stop the test on a mismatch, since the next check reads errors[0]. The message
        // handles the empty list itself because zero errors is also a mismatch.
        ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? std::string("no error") : errors.back());
        EXPECT_NE(errors[0].find(std::string("bullets/bullet.json: ") + c.place), std::string::npos)
            << errors[0];
    }
}

}  // namespace
}  // namespace Kestrune
