// Units in combat: the melee timing, the shooter that waits for a target, ties, bullets that pass
// their own side and hit the other, the damage a bullet carries, items that knock down or kill,
// the meteor that spares the player's side, the saucer, and what a death pays (once).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/bullet.h"
#include "battle/enemy_index.h"
#include "battle/game_controller.h"
#include "battle/gameplay.h"
#include "battle/player_base.h"
#include "battle/player_controller.h"
#include "battle/unit_templates.h"
#include "cards/usable_item.h"
#include "engine/animation/animator.h"
#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/world.h"
#include "platform/log.h"
#include "platform/random.h"
#include "support/memory_services.h"

namespace Kestrune {
namespace {

using Engine::GameObject;

class CombatTest : public ::testing::Test {
protected:
    CombatTest() {
        DataConfig& d = holder.DataConfig;
        d.effectHit = "effects/hit";
        d.effectHit2 = "effects/hit2";
        d.effectEnemyDead = "effects/enemy_dead";
        d.range = 20.0f;
        d.lifeTime = 2.0f;
        std::vector<std::string> errors;
        for (const char* name :
             {"units/human_player", "units/human_enemy", "units/rifle_player", "units/archer_player",
              "units/spider_enemy", "units/spider_player", "units/cannon_player", "units/archer_player",
              "effects/hit", "effects/hit2", "effects/enemy_dead"}) {
            EXPECT_NE(LoadTemplate(world, KESTRUNE_CONTENT_DIR, name, errors), nullptr) << name;
        }
        EXPECT_TRUE(LoadBulletTemplates(world, KESTRUNE_CONTENT_DIR, errors));
        EXPECT_TRUE(errors.empty()) << errors.front();
        root = world.CreateObject("Gameplay");
        // Awake publishes each instance; disabled, they never start (no framework start-up, no
        // end-of-level check: a test's battle just goes on).
        gameplay = root->AddComponent<Gameplay>();
        gameplay->SetEnabled(false);
        controller = world.CreateObject("GameController", root)->AddComponent<GameController>();
        controller->SetEnabled(false);
        runner = world.CreateObject("Runner", root)->AddComponent<PlayerController>();
        runner->SetEnabled(false);
        pool = world.CreateObject("BulletPool", root)->AddComponent<BulletPool>();
    }
    ~CombatTest() override { EnemyIndex::ForgetAll(); }

    // A unit of the template at `at`, with the given stats; it never attacks unless told.
    PlayerBase* Spawn(const char* name, glm::vec3 at, float health = 100.0f) {
        GameObject* go = world.Instantiate(*world.FindTemplate(name), root, at, glm::quat(1, 0, 0, 0));
        PlayerBase* u = go->GetComponent<PlayerBase>();
        u->currentHealth = health;
        u->speed = 0.0f;
        u->attackRange = 0.0f;
        u->damage = 0.0f;
        return u;
    }
    // One frame of 0.02 s: exactly one physics step.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(0.02);
    }
    // Bullets taken from the pool and not back yet.
    size_t InFlight() const { return pool->bulletPool.countCreated() - pool->bulletPool.countInactive(); }
    // The units placed so far settle (their first frame starts them), then combat begins.
    void BeginCombat() {
        Frames(1);
        controller->currentState = GameState::Combat;
    }
    UsableItem* Item(TypeItem kind, float damage, glm::vec3 at) {
        // Switched off: the item's own flight and strike are not under test, and the tests hand
        // its contact to the unit themselves.
        GameObject* go = world.CreateObject("item", root);
        go->SetActive(false);
        go->SetTag("Disaster");
        go->transform().SetPosition(at);
        auto* item = go->AddComponent<UsableItem>();
        item->typeItem = kind;
        item->damage = damage;
        itemCollider = go->AddComponent<Engine::BoxCollider>();
        itemCollider->SetTrigger(true);
        return item;
    }

    Testing::MemoryServices services;
    Platform::Random random{5};
    Platform::ScopedService<Platform::Random> installRandom{random};
    DataConfigSO holder;
    ScopedDataConfig installed{holder};
    Engine::World world;
    GameObject* root = nullptr;
    Gameplay* gameplay = nullptr;
    GameController* controller = nullptr;
    PlayerController* runner = nullptr;
    BulletPool* pool = nullptr;
    Engine::BoxCollider* itemCollider = nullptr;
};

TEST_F(CombatTest, AMeleeUnitInReachAttacksAtTheFirstStepHitsLaterAndWaitsItsCoolDown) {
    PlayerBase* fighter = Spawn("units/human_player", {0, 0, 0});
    PlayerBase* enemy = Spawn("units/human_enemy", {0, 0, 1.5f}, 100.0f);
    fighter->attackRange = 2.0f;
    fighter->attackCoolDown = 1.0f;
    fighter->timerAttack = fighter->attackCoolDown;  // as Init leaves it
    fighter->damage = 10.0f;
    BeginCombat();

    std::vector<int> hitFrames;
    int attacks = 0;
    float health = enemy->currentHealth;
    PlayerState before = fighter->currentPlayerState;
    for (int frame = 1; frame <= 75; ++frame) {
        Frames(1);
        if (fighter->currentPlayerState == PlayerState::Attacking && fighter->timerAttack == 0.0f) ++attacks;
        if (enemy->currentHealth != health) {
            hitFrames.push_back(frame);
            health = enemy->currentHealth;
        }
        if (frame == 1) {
            EXPECT_EQ(before, PlayerState::Idle);
            EXPECT_EQ(fighter->currentPlayerState, PlayerState::Attacking) << "attacks at the first step";
            EXPECT_EQ(fighter->anim->currentState(), "Attack");
            EXPECT_FLOAT_EQ(enemy->currentHealth, 100.0f) << "the blow lands after the wind-up";
        }
    }
    // The wind-up counts game time from the attack's step: 0.34 s after it the enemy is whole,
    // 0.36 s after it the blow has landed (frames of 0.02 s). The next attack comes 1 s (50 steps)
    // after the first, so its blow lands 50 frames after the first blow.
    ASSERT_EQ(hitFrames.size(), 2u);
    EXPECT_EQ(hitFrames[0], 18);
    EXPECT_EQ(hitFrames[1], 68);
    EXPECT_FLOAT_EQ(enemy->currentHealth, 80.0f);
    EXPECT_EQ(enemy->healthText->text, "80");
    EXPECT_FLOAT_EQ(fighter->rb->velocity.x, 0.0f) << "a unit in reach stands";
}

TEST_F(CombatTest, AUnitOutOfReachRunsToItsNearestEnemyAndLooksAtIt) {
    PlayerBase* runnerUnit = Spawn("units/human_player", {0, 0, 0});
    Spawn("units/human_enemy", {3, 0, 4});
    runnerUnit->speed = 2.0f;
    runnerUnit->attackRange = 1.0f;
    BeginCombat();
    Frames(1);
    EXPECT_EQ(runnerUnit->currentPlayerState, PlayerState::Running);
    EXPECT_EQ(runnerUnit->anim->currentState(), "Run");
    const glm::vec3 v = runnerUnit->rb->velocity;
    EXPECT_NEAR(v.x, 1.2f, 1e-4f);
    EXPECT_NEAR(v.z, 1.6f, 1e-4f);
    const glm::vec3 f = runnerUnit->transform().forward();
    EXPECT_NEAR(f.x, 0.6f, 1e-3f);
    EXPECT_NEAR(f.z, 0.8f, 1e-3f);
    // Outside combat units stand still.
    controller->currentState = GameState::Strategy;
    Frames(1);
    EXPECT_EQ(runnerUnit->rb->velocity, glm::vec3(0.0f));
}

// Every change of what a running unit's rb names is seen at the next step: the body removed (no
// body moves, nothing freed is touched: under ASan a unit that kept the freed body fails here), a
// new one added, rb pointed at another unit's body, and a copy of the unit, which moves its own.
TEST_F(CombatTest, ARunningUnitMovesTheBodyItsRbNamesAtEveryStep) {
    PlayerBase* unit = Spawn("units/human_player", {0, 0, 0});
    PlayerBase* other = Spawn("units/human_player", {5, 0, 0});
    Spawn("units/human_enemy", {0, 0, 40});
    unit->speed = 2.0f;
    BeginCombat();
    Frames(1);
    Engine::RigidBody* first = unit->rb.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(first->velocity.z, 2.0f, 1e-4f);

    world.Destroy(first);  // removed at the end of this frame
    Frames(1);
    EXPECT_EQ(unit->rb.Get(), nullptr);
    const glm::vec3 still = unit->transform().position();
    Frames(2);  // steps with no body: the unit stays where it is
    EXPECT_EQ(unit->transform().position(), still);

    auto* second = unit->gameObject().AddComponent<Engine::RigidBody>();
    unit->rb = second;
    Frames(1);
    EXPECT_NEAR(second->velocity.z, 2.0f, 1e-4f);

    other->SetEnabled(false);  // so that only `unit` sets this body's velocity
    Engine::RigidBody* otherBody = other->rb.Get();
    unit->rb = otherBody;  // another object's body: the unit drives that one now
    second->velocity = glm::vec3(0.0f);
    Frames(1);
    EXPECT_NEAR(otherBody->velocity.z, 2.0f, 1e-4f);  // the unit's own way to its enemy
    EXPECT_EQ(second->velocity, glm::vec3(0.0f));
    unit->rb = second;

    GameObject* copy = world.Instantiate(unit->gameObject(), root, {0, 0, -3}, glm::quat(1, 0, 0, 0));
    PlayerBase* twin = copy->GetComponent<PlayerBase>();
    ASSERT_NE(twin->rb.Get(), second);
    second->velocity = glm::vec3(0.0f);
    Frames(2);  // the copy starts, then steps
    EXPECT_NEAR(twin->rb->velocity.z, 2.0f, 1e-4f);
    EXPECT_NEAR(second->velocity.z, 2.0f, 1e-4f);
}

TEST_F(CombatTest, AShooterWithoutAnEnemyWithin1000WaitsAndFiresOnceOneIsFound) {
    PlayerBase* archer = Spawn("units/archer_player", {0, 0, 0});
    PlayerBase* enemy = Spawn("units/human_enemy", {0, 0, 1500});
    archer->attackRange = 30.0f;
    archer->attackCoolDown = 1.0f;
    BeginCombat();
    Frames(30);
    EXPECT_EQ(InFlight(), 0u) << "no target: no shot";
    EXPECT_EQ(archer->target.Get(), nullptr);
    EXPECT_LE(archer->delay, 0.0f) << "it keeps trying every frame";
    EXPECT_EQ(archer->anim->currentState(), "Idle");

    enemy->transform().SetPosition({0, 0, 15});
    Frames(1);  // the step finds it, the frame's update fires
    EXPECT_EQ(archer->target.Get(), enemy);
    EXPECT_EQ(InFlight(), 1u);
    EXPECT_FLOAT_EQ(archer->delay, 1.0f);
    // Out of reach again beyond 1000: the target keeps its value.
    enemy->transform().SetPosition({0, 0, 1200});
    EXPECT_EQ(archer->FindClosetEnemy(), nullptr);
    EXPECT_EQ(archer->target.Get(), enemy);
}

TEST_F(CombatTest, BeforeTheFightThePoolHoldsABulletForEveryShooterSoTheFirstVolleyMakesNone) {
    const char* shooters[] = {"units/archer_player", "units/rifle_player", "units/cannon_player",
                              "units/archer_player"};
    for (size_t i = 0; i < std::size(shooters); ++i) {
        PlayerBase* s = Spawn(shooters[i], {static_cast<float>(i) * 2.0f, 0, 0});
        s->attackRange = 100.0f;
    }
    Spawn("units/human_player", {-2, 0, 0});  // melee: needs no bullet
    Spawn("units/human_enemy", {0, 0, 20});
    controller->currentState = GameState::Strategy;
    Frames(3);
    EXPECT_EQ(pool->bulletPool.countInactive(), std::size(shooters)) << "one waiting bullet per shooter";
    for (size_t i = 0; i < pool->bulletPool.countInactive(); ++i) {
        Bullet* b = pool->bulletPool.Get();
        EXPECT_EQ(b->gameObject().parent(), root) << "it waits where a bullet that has flown waits";
        b->ReturnToPool();
    }
    Spawn("units/rifle_player", {10, 0, 0})->attackRange = 100.0f;  // a card's new shooter
    Frames(1);
    EXPECT_EQ(pool->bulletPool.countInactive(), std::size(shooters) + 1);
    const size_t made = pool->bulletPool.countCreated();
    controller->currentState = GameState::Combat;
    Frames(2);  // the search finds the enemy, then every shooter fires
    EXPECT_EQ(InFlight(), std::size(shooters) + 1) << "every shooter fired";
    EXPECT_EQ(pool->bulletPool.countCreated(), made) << "the volley made no bullet";
}

TEST_F(CombatTest, OfEquallyNearEnemiesTheEarlierInTheListIsChosen) {
    struct Case {
        const char* what;
        std::vector<glm::vec3> enemies;  // in list order
        int chosen;
    };
    const std::vector<Case> cases = {
        {"two at the same distance", {{3, 0, 0}, {-3, 0, 0}}, 0},
        {"the same, the other way round", {{-3, 0, 0}, {3, 0, 0}}, 0},
        {"a nearer one later in the list", {{3, 0, 0}, {0, 0, 2}, {-2, 0, 0}}, 1},
        {"height counts in the distance", {{0, 4, 0}, {0, 0, 3}}, 1},
        {"nothing nearer than 1000", {{1000, 0, 0}, {0, 0, -1000}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerBase* unit = Spawn("units/human_player", {0, 0, 0});
        std::vector<PlayerBase*> enemies;
        for (const glm::vec3& at : c.enemies)
            enemies.push_back(Spawn("units/human_enemy", at));
        PlayerBase* expected = c.chosen < 0 ? nullptr : enemies[static_cast<size_t>(c.chosen)];
        EXPECT_EQ(unit->FindClosetEnemy(), expected);
        // The same answer from the grid the physics step uses.
        BeginCombat();
        Frames(1);
        EXPECT_EQ(unit->target.Get(), expected);
        controller->currentState = GameState::Wait;
        world.Destroy(&unit->gameObject());
        for (PlayerBase* e : enemies)
            world.Destroy(&e->gameObject());
        Frames(1);
        ASSERT_TRUE(controller->listPlayer.empty() && controller->listEnemy.empty());
    }
}

TEST_F(CombatTest, ABulletPassesItsOwnSideHitsTheFirstEnemyAndComesBackForTheNextShot) {
    PlayerBase* rifle = Spawn("units/rifle_player", {0, 0, 0});
    PlayerBase* friend1 = Spawn("units/human_player", {0, 0, 3}, 50.0f);
    PlayerBase* friend2 = Spawn("units/human_player", {0, 0, 6}, 50.0f);
    PlayerBase* enemy = Spawn("units/human_enemy", {0, 0, 12}, 100.0f);
    rifle->attackRange = 100.0f;  // shoots from where it stands
    rifle->attackCoolDown = 3.0f;
    rifle->damage = 12.9f;
    BeginCombat();
    Frames(100);  // 2 s: the shot has flown about 12 units
    EXPECT_FLOAT_EQ(enemy->currentHealth, 100.0f - 12.0f) << "damage 12.9 shoots 12";
    EXPECT_FLOAT_EQ(friend1->currentHealth, 50.0f);
    EXPECT_FLOAT_EQ(friend2->currentHealth, 50.0f);
    EXPECT_EQ(pool->bulletPool.countCreated(), 1u);
    EXPECT_EQ(pool->bulletPool.countInactive(), 1u) << "the hit returned the bullet at once";
    Frames(75);  // the second shot, 3 s after the first
    EXPECT_EQ(pool->bulletPool.countCreated(), 1u) << "the returned bullet is reused";
    EXPECT_EQ(pool->bulletPool.countInactive(), 0u);
}

TEST_F(CombatTest, EachShooterFiresItsLookAimedOrAlongItsMuzzle) {
    struct Case {
        const char* name;
        int look;
        bool aimed;  // at the target from the muzzle; otherwise along the muzzle's forward axis
    };
    const Case cases[] = {{"units/cannon_player", 1, true},
                          {"units/rifle_player", 2, false},
                          {"units/archer_player", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerBase* shooter = Spawn(c.name, {0, 0, 0});
        PlayerBase* enemy = Spawn("units/human_enemy", {6, 3, 8});
        shooter->attackCoolDown = 5.0f;
        shooter->target = enemy;
        shooter->Fire();
        EXPECT_FLOAT_EQ(shooter->delay, 5.0f);
        // The shooter turned to the target horizontally before it shot.
        const glm::vec3 facing = shooter->transform().forward();
        EXPECT_NEAR(facing.y, 0.0f, 1e-5f);
        EXPECT_NEAR(facing.x * 8.0f - facing.z * 6.0f, 0.0f, 1e-4f);
        Bullet* shot = nullptr;
        for (Bullet* b : world.FindObjectsOfType<Bullet>())
            shot = b;
        ASSERT_NE(shot, nullptr);
        EXPECT_TRUE(shot->gameObject().child(static_cast<size_t>(c.look))->activeSelf());
        EXPECT_TRUE(shot->ofPlayer);
        const Engine::Transform& muzzle = shooter->firePos->transform();
        EXPECT_EQ(shot->transform().position(), muzzle.position());
        const glm::vec3 expected =
            c.aimed ? glm::normalize(enemy->transform().position() - muzzle.position()) : muzzle.forward();
        EXPECT_NEAR(glm::distance(shot->direction, expected), 0.0f, 1e-5f);
        shot->ReturnToPool();
        world.Destroy(&shooter->gameObject());
        world.Destroy(&enemy->gameObject());
        Frames(1);
    }
    // An archer's attack draws its bow.
    PlayerBase* archer = Spawn("units/archer_player", {0, 0, 0});
    Spawn("units/human_enemy", {0, 0, 5});
    archer->attackRange = 10.0f;
    BeginCombat();
    Frames(1);
    EXPECT_EQ(archer->currentPlayerState, PlayerState::Attacking);
    EXPECT_EQ(archer->animBow->currentState(), "bow_fire");
}

TEST_F(CombatTest, AnItemKnocksDownAUnitThatSurvivesItAndKillsOneThatDoesNot) {
    struct Case {
        float health;
        bool dies;
        float after;
    };
    const Case cases[] = {{10.0f, true, 0.0f}, {30.0f, false, 5.0f}, {25.0f, true, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        PlayerBase* unit = Spawn("units/human_enemy", {0, 0, 0}, c.health);
        Item(TypeItem::Tnt, 25.0f, {0, 0, 0});
        unit->OnTriggerEnter(*itemCollider);
        EXPECT_FLOAT_EQ(unit->currentHealth, c.after);
        EXPECT_EQ(unit->currentPlayerState == PlayerState::Dead, c.dies);
        EXPECT_EQ(unit->anim->currentState(), "Dead") << "dead or knocked down, it lies";
        Frames(49);
        EXPECT_EQ(unit->anim->currentState(), "Dead") << "still down before 1 s of real time";
        Frames(2);
        EXPECT_EQ(unit->anim->currentState(), c.dies ? "Dead" : "Idle")
            << "only the knocked-down unit gets up";
    }
}

TEST_F(CombatTest, AMeteorSparesThePlayersUnitsAndStrikesTheEnemy) {
    PlayerBase* mine = Spawn("units/human_player", {0, 0, 0}, 50.0f);
    PlayerBase* theirs = Spawn("units/human_enemy", {2, 0, 0}, 50.0f);
    Item(TypeItem::Meteor, 20.0f, {1, 0, 0});
    mine->OnTriggerEnter(*itemCollider);
    EXPECT_FLOAT_EQ(mine->currentHealth, 50.0f);
    EXPECT_EQ(services.Plays("hit") + services.Plays("hit1"), 0);
    theirs->OnTriggerEnter(*itemCollider);
    EXPECT_FLOAT_EQ(theirs->currentHealth, 30.0f);
    EXPECT_EQ(services.Plays("hit") + services.Plays("hit1"), 1);
}

TEST_F(CombatTest, TheSaucerTakesAUnitThatDiesOnceEvenWhenTheStrikeAlreadyKilledIt) {
    struct Case {
        float health;
        bool deadAtOnce;
    };
    for (const Case& c : {Case{100.0f, false}, Case{5.0f, true}}) {
        SCOPED_TRACE(c.health);
        gameplay->CoinsEarned = 0;
        const int deadSounds = services.Plays("dead");
        PlayerBase* unit = Spawn("units/human_enemy", {0, 0, 0}, c.health);
        Item(TypeItem::Ufo, 10.0f, {0, 5, 0});
        unit->OnTriggerEnter(*itemCollider);
        EXPECT_FALSE(unit->gameObject().GetComponent<Engine::CapsuleCollider>()->enabled());
        EXPECT_EQ(unit->currentPlayerState == PlayerState::Dead, c.deadAtOnce);
        Frames(51);  // the pull of 1 s ends: the unit dies
        EXPECT_EQ(unit->currentPlayerState, PlayerState::Dead);
        EXPECT_NEAR(unit->transform().position().y, 5.0f, 1e-4f);
        EXPECT_NEAR(unit->transform().localScale().x, 0.0f, 1e-6f);
        EXPECT_EQ(gameplay->CoinsEarned, PlayerBase::kCoinsPerKill) << "paid once";
        EXPECT_EQ(services.Plays("dead"), deadSounds + 1);
    }
}

TEST_F(CombatTest, ADeathPaysForAnEnemyCountsASpiderAndHappensOnce) {
    struct Case {
        const char* name;
        int coins, spiders;
    };
    const Case cases[] = {
        {"units/spider_enemy", 20, 1},
        {"units/human_enemy", 20, 0},
        {"units/spider_player", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gameplay->CoinsEarned = 0;
        runner->spiderKilled = 0;
        const int deadSounds = services.Plays("dead");
        PlayerBase* unit = Spawn(c.name, {0, 0, 0}, 30.0f);
        const auto& own = unit->isBot ? controller->listEnemy : controller->listPlayer;
        ASSERT_EQ(own.size(), 1u);
        unit->TakeDamage(12.5f);
        EXPECT_EQ(unit->healthText->text, "18");
        unit->TakeDamage(40.0f);
        EXPECT_EQ(unit->currentPlayerState, PlayerState::Dead);
        EXPECT_FLOAT_EQ(unit->currentHealth, 0.0f);
        EXPECT_EQ(unit->anim->currentState(), "Dead");
        EXPECT_FALSE(unit->healthText->gameObject().parent()->activeSelf()) << "the health bar hides";
        EXPECT_FALSE(unit->gameObject().GetComponent<Engine::CapsuleCollider>()->enabled());
        EXPECT_TRUE(own.empty()) << "it leaves its side's list";
        EXPECT_TRUE(unit->gameObject().activeSelf()) << "and stays on the field";
        // A late blow (a melee hit started before the death) changes nothing.
        unit->TakeDamage(5.0f);
        unit->Dead();
        EXPECT_EQ(gameplay->CoinsEarned, c.coins);
        EXPECT_EQ(runner->spiderKilled, c.spiders);
        EXPECT_EQ(services.Plays("dead"), deadSounds + 1);
    }
}

TEST_F(CombatTest, AHitFlashesTheBodyAndPutsItBackWithoutTintingTheKind) {
    PlayerBase* a = Spawn("units/human_enemy", {0, 0, 0});
    PlayerBase* b = Spawn("units/human_enemy", {3, 0, 0});
    const glm::vec4 hold = a->holdMaterial->color;
    a->TakeDamage(1.0f);
    EXPECT_NE(a->renderer->material(), a->defaultMaterial);
    Frames(5);
    EXPECT_EQ(a->holdMaterial->color, hold) << "the shared highlight is not faded";
    EXPECT_EQ(b->renderer->material(), b->defaultMaterial);
    Frames(10);
    EXPECT_EQ(a->renderer->material(), a->defaultMaterial) << "back after 0.2 s";
    // A copy of a unit that has flashed flashes in its own material.
    PlayerBase* copy = world.Instantiate(a->gameObject(), root)->GetComponent<PlayerBase>();
    a->TakeDamage(1.0f);
    copy->TakeDamage(1.0f);
    EXPECT_NE(copy->renderer->material(), a->renderer->material());
}

TEST_F(CombatTest, AnEnemyTouchingAUnitIsLoggedByName) {
    Platform::LogCapture log;
    PlayerBase* mine = Spawn("units/human_player", {0, 0, 0});
    PlayerBase* theirs = Spawn("units/human_enemy", {0.3f, 0, 0});
    theirs->gameObject().SetName("Grunt");
    Frames(1);  // the hit volumes overlap from the first step
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "Grunt"), 1);
    EXPECT_FLOAT_EQ(mine->currentHealth, 100.0f);
}

TEST_F(CombatTest, AnEnemyTouchingManyUnitsIsLoggedOnceAndAnotherEnemyOnceMore) {
    Platform::LogCapture log;
    for (float x : {-0.3f, 0.0f, 0.3f})
        Spawn("units/human_player", {x, 0, 0});
    Spawn("units/human_enemy", {0, 0, 0.2f})->gameObject().SetName("Grunt");
    Frames(10);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "Grunt"), 1) << "one line however many it touches";
    Spawn("units/human_enemy", {0, 0, -0.2f})->gameObject().SetName("Brute");
    Frames(10);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "Brute"), 1) << "another enemy has its own line";
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "Grunt"), 1);
}

}  // namespace
}  // namespace Kestrune
