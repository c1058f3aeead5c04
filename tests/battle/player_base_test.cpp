// PlayerBase as the battle sees it: stats from cards, card levels and upgrades; equipment showing on
// the body with its sounds; the health label; a unit joining and leaving its side; the Dino's late
// idle. Units are copies of the shipped templates, so the fields are bound as the game binds them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/game_controller.h"
#include "battle/player_base.h"
#include "battle/unit_templates.h"
#include "engine/animation/animator.h"
#include "engine/game_object.h"
#include "engine/headless_runner.h"
#include "engine/render/mesh_renderer.h"
#include "engine/world.h"
#include "framework/profile.h"
#include "platform/audio_output.h"
#include "platform/clock.h"
#include "platform/preferences.h"
#include "platform/random.h"
#include "platform/services.h"
#include "platform/storage.h"

namespace Kestrune {
namespace {

using Engine::GameObject;

// Checks a unit's stats, equipment, materials, label and side on copies made from three templates.
// The test fixture installs in-memory services and a small tuning record before it creates the
// world, then loads the templates, so a copy made by Spawn already finds everything it asks for.
// Tests set the public amounts or call the equip methods, then recompute and read the result from
// the unit, the recorded sounds or the controller's lists. The helper here makes one card record
// with its base attack and health.
CardData Record(CardType type, float atk, float hp) {
    CardData c;
    c.cardType = type;
    c.atkBase = atk;
    c.hpBase = hp;
    return c;
}

class PlayerBaseTest : public ::testing::Test {
protected:
    PlayerBaseTest() {
        // The holder was installed by address while the members were built, so filling it in here
        // still reaches the units.
        DataConfig& d = holder.DataConfig;
        // These small figures are what the expected stats add up from: a Sword gives 5 attack and
        // 10 health, an Axe 7 and 3. There is no Human record, which is why a Human keeps the base
        // of its template.
        d.collectionCard = {
            Record(CardType::Dino, 20, 200),       Record(CardType::Sword, 5, 10),
            Record(CardType::Shield, 0, 40),       Record(CardType::HpUp, 0, 30),
            Record(CardType::Axe, 7, 3),           Record(CardType::Evolve, 10, 50),
            Record(CardType::LeatherArmor, 1, 20), Record(CardType::IronArmor, 2, 30),
            Record(CardType::Dino, 999, 999)};  // a later record of the same kind is never used
        d.damageUpPerLevel = 0.1f;
        d.hpUpPerLevel = 0.1f;
        std::vector<std::string> errors;
        for (const char* name : {"units/dino_player", "units/dino_enemy", "units/human_player"}) {
            EXPECT_NE(LoadTemplate(world, KESTRUNE_CONTENT_DIR, name, errors), nullptr) << name;
        }
        // front() is evaluated only when the check fails, that is when the list has a line.
        EXPECT_TRUE(errors.empty()) << errors.front();
    }

    // The name must be one of the three templates loaded by the constructor, since the lookup is
    // dereferenced unchecked. The world owns the copy.
    PlayerBase* Spawn(const char* name) {
        GameObject* copy = world.Instantiate(*world.FindTemplate(name));
        return copy->GetComponent<PlayerBase>();
    }
    // Clip names in the order played, from the start of the test; nothing clears them in between,
    // so later checks count the earlier sounds too.
    std::vector<std::string> Sounds() const {
        std::vector<std::string> out;
        for (const auto& p : audio.plays())
            out.push_back(p.clip);
        return out;
    }

    Platform::MemoryStorage storage;
    Platform::ManualClock clock{Platform::DateTime::FromCivil(2026, 7, 4, 18, 5, 9)};
    Platform::MemoryPreferences prefs;
    Platform::MemoryAudioOutput audio;
    Platform::Random random{7};
    // Members are destroyed in reverse order, so the world and its units go first, then the tuning
    // record, and the services are withdrawn last. Moving the world above these lines would let
    // units outlive what they use.
    Platform::ScopedService<Platform::Storage> s1{storage};
    Platform::ScopedService<Platform::Clock> s2{clock};
    Platform::ScopedService<Platform::Preferences> s3{prefs};
    Platform::ScopedService<Platform::AudioOutput> s4{audio};
    Platform::ScopedService<Platform::Random> s5{random};
    DataConfigSO holder;
    ScopedDataConfig installed{holder};
    Engine::World world;
    Engine::HeadlessRunner runner{world};
};

// Each card level above 1 adds a quarter of the card's base: levels 2, 3 and 5 give factors of
// 1.25, 1.5 and 2. Upgrades add a tenth per step, so 20 damage at upgrade 3 becomes 20 x 1.3 = 26.
TEST_F(PlayerBaseTest, StatsComeFromTheOwnCardTheReceivedCardsTheirLevelsAndTheUpgrades) {
    struct Case {
        const char* what;
        // The rows below fill these by position: two card levels, four counts of received cards,
        // then the two upgrade levels.
        int dinoLevel, swordLevel, swords, shields, hpUps, evolves, levelDamage, levelHp;
        float damage, health;
    };
    const Case cases[] = {
        {"no cards, level 1, no upgrades", 1, 1, 0, 0, 0, 0, 0, 0, 20, 200},
        {"Dino level 5 doubles the own card", 5, 1, 0, 0, 0, 0, 0, 0, 40, 400},
        // 20 x 1.5 + 5 x 2 x 1.25 and 200 x 1.5 + 10 x 2 x 1.25
        {"Dino level 3, two swords at sword level 2", 3, 2, 2, 0, 0, 0, 0, 0, 42.5f, 325},
        {"a shield adds health only", 1, 1, 0, 1, 0, 0, 0, 0, 20, 240},
        {"a health bonus adds health only", 1, 1, 0, 0, 1, 0, 0, 0, 20, 230},
        {"evolve adds both", 1, 1, 0, 0, 0, 1, 0, 0, 30, 250},
        {"damage upgrade 3 at 0.1 adds 30 %", 1, 1, 0, 0, 0, 0, 3, 0, 26, 200},
        {"health upgrade 2 at 0.1 adds 20 %", 1, 1, 0, 0, 0, 0, 0, 2, 20, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Profile::Initialize();
        Profile::CreateDataCard(CardType::Dino, true, c.dinoLevel);
        Profile::CreateDataCard(CardType::Sword, true, c.swordLevel);
        Profile::SetLevelDamage(c.levelDamage);
        Profile::SetLevelHp(c.levelHp);
        PlayerBase* unit = Spawn("units/dino_player");
        unit->amountSword = c.swords;
        unit->amountShield = c.shields;
        unit->amountHpUp = c.hpUps;
        unit->amountEvolve = c.evolves;
        // The amounts were set after the copy was created, so the stats and the label have to be
        // computed again here.
        unit->ShowStats();
        EXPECT_FLOAT_EQ(unit->damage, c.damage);
        EXPECT_FLOAT_EQ(unit->currentHealth, c.health);
        EXPECT_EQ(unit->healthText->text, PlayerBase::HealthLabel(c.health));
        // Computing again gives the complete stats, not an increment.
        unit->CalculateAtk();
        unit->CalculateHp();
        EXPECT_FLOAT_EQ(unit->damage, c.damage);
        EXPECT_FLOAT_EQ(unit->currentHealth, c.health);
    }
}

TEST_F(PlayerBaseTest, AnEnemyPlacedByTheLevelKeepsItsRecordWhateverThePlayersLevels) {
    Profile::CreateDataCard(CardType::Dino, true, 5);
    Profile::SetLevelDamage(9);
    Profile::SetLevelHp(9);
    PlayerBase* enemy = Spawn("units/dino_enemy");
    enemy->hpBase = 120;
    enemy->atkBase = 15;
    // At 5 attack each, three swords would double the 15 if they counted for a placed enemy.
    enemy->amountSword = 3;
    enemy->ShowStats();
    EXPECT_EQ(enemy->healthText->text, "120");
    EXPECT_FLOAT_EQ(enemy->damage, 15);
}

TEST_F(PlayerBaseTest, OnlyTheLastWeaponShowsButEveryWeaponCounts) {
    PlayerBase* unit = Spawn("units/human_player");
    unit->SwordUp();
    EXPECT_TRUE(unit->sword->activeSelf());
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"evolve", "forge"}));
    unit->AxeUp();
    EXPECT_TRUE(unit->axe->activeSelf());
    EXPECT_FALSE(unit->sword->activeSelf());
    for (const auto* other : {&unit->hammer, &unit->scythe, &unit->trident})
        EXPECT_FALSE((*other)->activeSelf());
    EXPECT_EQ(unit->amountSword, 1);
    EXPECT_EQ(unit->amountAxe, 1);
    unit->CalculateAtk();
    // The sword is hidden by now, but its 5 still counts next to the axe's 7.
    EXPECT_FLOAT_EQ(unit->damage, unit->atkBase + 5 + 7) << "a Human keeps its base and adds both weapons";

    unit->EquipLeatherArmor();
    unit->EquipIronArmor();
    EXPECT_TRUE(unit->leatherArmor->activeSelf() && unit->ironArmor->activeSelf()) << "armour pieces stack";
    // Four pieces so far, each with two sounds.
    EXPECT_EQ(Sounds().size(), 8u);
    // Twelve counters by kind of card: slot 1 is the sword, 2 the axe, 8 the leather and 9 the
    // iron armour. The order is fixed, and the Dino test below reads slot 0 as the shield and 11
    // as the diamond armour.
    EXPECT_EQ(unit->TakeCardCollected(), (std::array<int, 12>{0, 1, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0}));
}

TEST_F(PlayerBaseTest, EquipmentAUnitCannotWearStillCountsSilently) {
    PlayerBase* dino = Spawn("units/dino_player");
    dino->ShieldUp();
    dino->SwordUp();
    dino->EquipDiamondArmor();
    EXPECT_TRUE(audio.plays().empty());
    EXPECT_EQ(dino->TakeCardCollected(), (std::array<int, 12>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    // Checks the direct children only.
    for (size_t i = 0; i < dino->gameObject().childCount(); ++i) {
        EXPECT_TRUE(dino->gameObject().child(i)->activeSelf()) << "nothing new shows or hides";
    }
}

TEST_F(PlayerBaseTest, HoldHighlightsEveryBodyPartAndCancelHoldRestoresThem) {
    PlayerBase* unit = Spawn("units/human_player");
    // Kept before Hold so that the restore is compared with the very same material object. All
    // body parts are expected to share it.
    const Engine::MaterialPtr before = unit->renderer->material();
    unit->Hold();
    EXPECT_EQ(unit->renderer->material(), unit->holdMaterial);
    for (const auto& part : unit->bodyParts)
        EXPECT_EQ(part->material(), unit->holdMaterial);
    // Armour has its own pair of materials, so it must not take the body's highlight.
    EXPECT_EQ(unit->rendererLeather->material(), unit->leatherHold);
    unit->CancelHold();
    EXPECT_EQ(unit->renderer->material(), before);
    for (const auto& part : unit->bodyParts)
        EXPECT_EQ(part->material(), before);
    EXPECT_EQ(unit->rendererLeather->material(), unit->defaultLeather);
}

TEST(PlayerBaseLabel, HealthShowsAsAWholeNumber) {
    // The half rounds up, where rounding to even would give 0; a small negative shows no minus
    // sign; and seven digits stay written out, where a default stream would switch to an exponent.
    const std::pair<float, const char*> cases[] = {
        {99.6f, "100"}, {99.4f, "99"}, {120.0f, "120"},        {0.5f, "1"},
        {0.0f, "0"},    {-0.4f, "0"},  {1234567.0f, "1234567"}};
    for (const auto& [health, text] : cases)
        EXPECT_EQ(PlayerBase::HealthLabel(health), text) << health;
}

TEST_F(PlayerBaseTest, AUnitJoinsItsSideWhenCreatedAndLeavesWhenDestroyed) {
    // The controller comes first because a unit enters its list as it is created.
    GameObject* controllerObject = world.CreateObject("GameController");
    auto* gc = controllerObject->AddComponent<GameController>();
    PlayerBase* mine = Spawn("units/dino_player");
    PlayerBase* theirs = Spawn("units/dino_enemy");
    EXPECT_EQ(gc->listPlayer, (std::vector<PlayerBase*>{mine}));
    EXPECT_EQ(gc->listEnemy, (std::vector<PlayerBase*>{theirs}));
    // A unit points at the controller's own list of its opponents, not at a copy, so it sees them
    // come and go.
    EXPECT_EQ(mine->listEnemy, &gc->listEnemy);
    EXPECT_EQ(theirs->listEnemy, &gc->listPlayer);
    world.Destroy(&mine->gameObject());
    // The list is read after one more frame, when the destruction has been carried out.
    runner.Step();
    EXPECT_TRUE(gc->listPlayer.empty());
    EXPECT_EQ(gc->listEnemy, (std::vector<PlayerBase*>{theirs}));
}

TEST_F(PlayerBaseTest, ADinoFiresItsIdleTriggerAfterARandomRealTimeDelay) {
    // Scripted before the copy exists, so the value is waiting when the unit draws its delay.
    random.Script({0.5});
    world.time().timeScale = 0.0f;  // real time: a paused game still lets it fire
    PlayerBase* dino = Spawn("units/dino_player");
    // Leaves "Idle" first, otherwise the trigger's effect could not be seen.
    dino->anim->Play("Run");
    runner.Step(24);  // 0.4 s
    EXPECT_EQ(dino->anim->currentState(), "Run");
    runner.Step(12);  // 0.6 s
    EXPECT_EQ(dino->anim->currentState(), "Idle");
}

}  // namespace
}  // namespace Kestrune
