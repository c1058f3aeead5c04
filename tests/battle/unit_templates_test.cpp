// The shipped templates: every unit, item, castle, king and effect the game names builds, and a copy
// of each unit is a working unit (its side's tag, a trigger capsule, its stats, its animator states,
// its equipment hidden and bound inside the copy). Bad unit files are refused with exact lines.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "battle/player_base.h"
#include "battle/unit_templates.h"
#include "engine/animation/animator.h"
#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/world.h"
#include "model/data_config.h"

namespace Kestrune {
namespace {

using Engine::GameObject;

// Loads the shipped configuration and templates into a world, then inspects the templates, copies
// made from them and deliberately damaged unit files. The struct here holds the world, the tuning
// record and the collected error lines; a test calls LoadGameTemplates on them, and installs the
// record before it makes copies. One test plays the attack animation frame by frame to measure the
// muzzle's tilt. The last needs no world: it edits the parsed JSON of a good unit and compares the
// reader's complaints word for word.
struct Shipped {
    Engine::World world;
    DataConfigSO holder;
    std::vector<std::string> errors;
    Shipped() {
        auto config = LoadDataConfig(KESTRUNE_CONTENT_DIR, errors);
        // When the configuration does not load, the record keeps its defaults and the reasons stay
        // in errors.
        if (config) holder.DataConfig = *config;
    }
};

// Gives an empty string for an empty list, so a failure message can use it whether or not any
// lines were collected.
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}

TEST(UnitTemplates, EveryShippedTemplateBuilds) {
    Shipped s;
    // Checked first, because template names taken from a default record would only produce
    // misleading failures further on.
    ASSERT_TRUE(s.errors.empty()) << Joined(s.errors);
    EXPECT_TRUE(LoadGameTemplates(s.world, KESTRUNE_CONTENT_DIR, s.holder.DataConfig, s.errors))
        << Joined(s.errors);
    const std::vector<std::string> names = GameTemplateNames(s.holder.DataConfig);
    // The total is 71. Adding or dropping a template in the game's list means changing the
    // matching term here.
    EXPECT_EQ(names.size(), 42u + 4u + 11u + 7u + 7u);
    for (const std::string& name : names)
        EXPECT_NE(s.world.FindTemplate(name), nullptr) << name;
    for (size_t c = 0; c < kCastleNames.size(); ++c) {
        const GameObject* castle = s.world.FindTemplate(CastleTemplateName(static_cast<CastleKind>(c)));
        ASSERT_NE(castle, nullptr);
        // The two children are then read by position: the standing castle must come first and the
        // fallen one second. Further children may follow.
        ASSERT_GE(castle->childCount(), 2u);
        EXPECT_EQ(castle->child(0)->name(), "Standing");
        EXPECT_EQ(castle->child(1)->name(), "Fallen");
        const GameObject* king = s.world.FindTemplate(KingTemplateName(static_cast<CastleKind>(c)));
        ASSERT_NE(king, nullptr);
        const auto* anim = king->GetComponentInChildren<Engine::Animator>(true);
        ASSERT_NE(anim, nullptr);
        // A king needs a "Dead" state, whichever castle he belongs to.
        EXPECT_NE(anim->controller()->FindState("Dead"), nullptr);
    }
    // The names come from the configuration, so renaming an item there is followed here without a
    // change.
    for (const std::string* item : {&s.holder.DataConfig.itemTnt, &s.holder.DataConfig.itemMeteor,
                                    &s.holder.DataConfig.itemPoison, &s.holder.DataConfig.itemUfo}) {
        EXPECT_EQ(s.world.FindTemplate(*item)->tag(), "Disaster") << *item;
    }
    const GameObject* hit = s.world.FindTemplate(s.holder.DataConfig.effectHit);
    ASSERT_NE(hit->GetComponent<Engine::ParticleBurst>(), nullptr);
    EXPECT_TRUE(hit->GetComponent<Engine::ParticleBurst>()->autoDestroy);
}

TEST(UnitTemplates, EveryUnitCopyIsAUnitOfItsKindAndSide) {
    Shipped s;
    ASSERT_TRUE(LoadGameTemplates(s.world, KESTRUNE_CONTENT_DIR, s.holder.DataConfig, s.errors))
        << Joined(s.errors);
    // Installed before the first copy, because a unit works out its stats as it is created.
    ScopedDataConfig installed(s.holder);
    for (int k = 0; k < kTypeCharCount; ++k) {
        const auto kind = static_cast<TypeChar>(k);
        for (bool isBot : {false, true}) {
            const std::string& name = s.holder.DataConfig.UnitTemplate(kind, isBot);
            SCOPED_TRACE(name);
            const GameObject* original = s.world.FindTemplate(name);
            ASSERT_NE(original, nullptr);
            GameObject* copy = s.world.Instantiate(*original);
            // The tag has to agree with isBot, which is checked further down; one template serves
            // each side of a kind.
            EXPECT_EQ(copy->tag(), isBot ? "Enemy" : "Player");
            const auto* capsule = copy->GetComponent<Engine::CapsuleCollider>();
            ASSERT_NE(capsule, nullptr);
            EXPECT_TRUE(capsule->isTrigger());
            EXPECT_NE(copy->GetComponent<Engine::RigidBody>(), nullptr);

            const auto* unit = copy->GetComponent<PlayerBase>();
            ASSERT_NE(unit, nullptr);
            EXPECT_EQ(unit->typeChar, kind);
            EXPECT_EQ(unit->isBot, isBot);
            // Three facts have to agree for each kind: it has a bullet look, it is marked as
            // ranged, and it has a muzzle to fire from.
            EXPECT_EQ(unit->isRanged, BulletLookIndex(kind).has_value());
            EXPECT_GT(unit->hpBase, 0.0f);
            EXPECT_GT(unit->speed, 0.0f);
            EXPECT_GT(unit->attackCoolDown, 0.0f);
            // Nothing has been equipped, so current health is exactly the base, and the attack
            // timer starts at a full cooldown.
            EXPECT_EQ(unit->currentHealth, unit->hpBase) << "initialised when created";
            EXPECT_EQ(unit->timerAttack, unit->attackCoolDown);
            ASSERT_TRUE(unit->healthText);
            EXPECT_EQ(unit->healthText->text, PlayerBase::HealthLabel(unit->hpBase));
            // References are bound again for each copy. One that still pointed into the template
            // would change the template's label instead of this unit's.
            EXPECT_TRUE(unit->healthText->gameObject().IsDescendantOf(*copy));
            EXPECT_NE(unit->healthText->gameObject().parent(), copy) << "the label sits on a health bar";

            ASSERT_TRUE(unit->anim);
            EXPECT_TRUE(unit->anim->gameObject().IsDescendantOf(*copy)) << "bound inside the copy";
            EXPECT_EQ(unit->anim->gameObject().name(), Name(kind))
                << "the body model is named after its kind";
            // Each of the four names is needed twice, as a state of the animator and as a trigger.
            for (const char* state : {"Idle", "Run", "Attack", "Dead"}) {
                EXPECT_NE(unit->anim->controller()->FindState(state), nullptr) << state;
                EXPECT_TRUE(unit->anim->controller()->HasTrigger(state)) << state;
            }
            // The second animator exists for the kinds with a bow animation and for no others.
            EXPECT_EQ(static_cast<bool>(unit->animBow), HasBowAnimation(kind));
            if (unit->animBow) {
                EXPECT_NE(unit->animBow->controller()->FindState("bow_fire"), nullptr);
                EXPECT_NE(unit->animBow->controller()->FindState("None"), nullptr);
            }
            EXPECT_EQ(static_cast<bool>(unit->firePos), unit->isRanged);
            EXPECT_TRUE(unit->renderer);
            EXPECT_FALSE(unit->bodyParts.empty());
            // The addresses of the references are listed, not copies. A kind may lack a piece, so
            // an unset one is skipped here; kinds that must have the full set are checked below.
            for (const auto* equipment :
                 {&unit->shield, &unit->sword, &unit->axe, &unit->hammer, &unit->scythe, &unit->trident,
                  &unit->leatherArmor, &unit->ironArmor, &unit->goldArmor, &unit->diamondArmor}) {
                if (*equipment) {
                    EXPECT_FALSE((*equipment)->activeSelf()) << (*equipment)->name() << " hidden at start";
                    EXPECT_TRUE((*equipment)->IsDescendantOf(*copy));
                }
            }
            // The last condition goes by the kind's number: from 17 upwards every kind is expected
            // to carry the full equipment. A kind inserted before that point shifts the boundary,
            // and a new one added at the end must bring all the pieces.
            const bool humanoid = kind == TypeChar::Human || kind == TypeChar::Zombie ||
                                  kind == TypeChar::Rifle || kind == TypeChar::Pistol ||
                                  HasBowAnimation(kind) || k >= 17;
            if (humanoid) {
                EXPECT_TRUE(unit->shield && unit->sword && unit->axe && unit->hammer && unit->scythe &&
                            unit->trident);
                EXPECT_TRUE(unit->leatherArmor && unit->ironArmor && unit->goldArmor && unit->diamondArmor);
                // Each armour piece also needs its own renderer, which highlighting uses to swap
                // the piece's material.
                EXPECT_TRUE(unit->rendererLeather && unit->rendererIron && unit->rendererGold &&
                            unit->rendererDiamond);
            }
        }
    }
}

// Reads one unit file as parsed JSON for a test to edit. A failed read is reported as a test
// failure and gives a null document instead of stopping the test.
nlohmann::json ShippedUnit(const std::string& name) {
    std::string error;
    auto json =
        Engine::ReadContentJson(std::string(KESTRUNE_CONTENT_DIR) + "/" + name + ".json", name, error);
    EXPECT_TRUE(json) << error;
    return json ? *json : nlohmann::json();
}

TEST(UnitTemplates, ShootersFireLevelThroughTheirWholeAttack) {
    // Their bullets leave along the muzzle's forward axis: a swing of the gun arm or a lean of the
    // body would send them over the enemy's heads (and over the castle).
    Shipped s;
    ASSERT_TRUE(LoadGameTemplates(s.world, KESTRUNE_CONTENT_DIR, s.holder.DataConfig, s.errors))
        << Joined(s.errors);
    ScopedDataConfig installed(s.holder);
    // Four shooting kinds on both sides, so eight units are measured.
    for (TypeChar kind : {TypeChar::Rifle, TypeChar::Pistol, TypeChar::ArcherWood, TypeChar::Archer}) {
        for (bool isBot : {false, true}) {
            const std::string& name = s.holder.DataConfig.UnitTemplate(kind, isBot);
            SCOPED_TRACE(name);
            GameObject* copy = s.world.Instantiate(*s.world.FindTemplate(name));
            copy->SetActive(true);
            auto* unit = copy->GetComponent<PlayerBase>();
            ASSERT_TRUE(unit->firePos && unit->anim);
            // Started before the frames run, so the samples cover the attack from its beginning:
            // 30 frames of 0.02 s, or 0.6 s.
            unit->anim->Play("Attack");
            float steepest = 0.0f;
            for (int frame = 0; frame < 30; ++frame) {
                s.world.Frame(0.02);
                const glm::vec3 aim = unit->firePos->transform().forward();
                // The height of the aim divided by its length is the sine of its tilt; the
                // division keeps a scaled muzzle from distorting it. Only the steepest frame
                // counts, upwards or downwards.
                steepest = std::max(steepest, std::abs(aim.y) / glm::length(aim));
            }
            // The sine of 5 degrees is about 0.087, so over a distance of 10 units a bullet rises
            // or falls by less than 0.9.
            EXPECT_LT(steepest, std::sin(glm::radians(5.0f))) << "the muzzle tilts out of level";
            // Removed before the next kind, so that the copies do not pile up in the shared world.
            s.world.Destroy(copy);
        }
    }
}

TEST(UnitTemplates, BadUnitFilesAreRefusedWithOneLinePerMistake) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, since none of the edits captures anything.
        void (*edit)(nlohmann::json&);
        std::vector<std::string> lines;
    };
    // Every row makes a single edit. Removing the fourth state, "Dead", still yields two lines:
    // the transition that leads to it loses its target, and the required state itself is absent.
    const Case cases[] = {
        {"unknown kind",
         [](nlohmann::json& j) { j["typeChar"] = "Dinosaur"; },
         {"u.json: /typeChar: expected one of \"Human\", \"Dino\", \"Chicken\", \"Spider\", \"Bee\", "
          "\"Horse\", "
          "\"Squid\", \"Dragon\", ..., found \"Dinosaur\""}},
        {"a melee kind that shoots",
         [](nlohmann::json& j) { j["isRanged"] = true; },
         {"u.json: /isRanged: expected false (only the six shooting kinds are ranged), found true"}},
        {"wrong side tag",
         [](nlohmann::json& j) { j["root"]["tag"] = "Enemy"; },
         {"u.json: /root/tag: expected \"Player\" (the tag of this side), found \"Enemy\""}},
        {"part that is not in the model",
         [](nlohmann::json& j) { j["parts"]["sword"] = "Dino/Sword"; },
         {"u.json: /parts/sword: expected the path of a part of this model, found \"Dino/Sword\""}},
        {"misspelt key",
         [](nlohmann::json& j) { j["spead"] = 3; },
         {"u.json: /spead: unknown key (misspelt, or not used by the game)"}},
        {"missing state",
         [](nlohmann::json& j) { j["anim"]["states"].erase(3); },
         {"u.json: /anim/transitions/3/to: expected the name of a state of this animator, found \"Dead\"",
          "u.json: /anim/states: expected a state named \"Dead\""}},
        {"a shooter without a muzzle",
         [](nlohmann::json& j) {
             // Both the kind and the flag are changed, so that the ranged check passes and the
             // absent muzzle is the only complaint left.
             j["typeChar"] = "Dragon";
             j["isRanged"] = true;
         },
         {"u.json: /parts: expected a \"firePos\" part: the muzzle of a shooting kind"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read afresh for each case, so one edit does not carry over into the next. The file is a
        // player's melee unit, which the expected lines about the side and the ranged flag rely
        // on.
        nlohmann::json j = ShippedUnit("units/dino_player");
        c.edit(j);
        std::vector<std::string> errors;
        EXPECT_FALSE(ReadUnitFile("u.json", "units/dino_player", j, errors));
        // The whole list is compared, so a surplus line, a lost one or a different order fails as
        // well as a changed word.
        EXPECT_EQ(errors, c.lines);
    }
}

}  // namespace
}  // namespace Kestrune
