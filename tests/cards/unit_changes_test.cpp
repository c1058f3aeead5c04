// The per-unit changes of released cards (equipment, health bonus, evolution, replacement by
// another kind, swarms), the cannon and the item launch, on units made from the shipped templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "battle/player_base.h"
#include "cards/field_fixture.h"
#include "cards/usable_item.h"
#include "engine/animation/animator.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"

namespace Kestrune {
namespace {

using Engine::GameObject;
using Testing::FieldTest;

// The kind must have a record in the config, because the lookup's result is dereferenced
// unchecked. The value is the record's plain base, before any growth by card level.
float CardAtk(const DataConfig& d, CardType k) {
    return d.FindCardData(k)->atkBase;
}
float CardHp(const DataConfig& d, CardType k) {
    return d.FindCardData(k)->hpBase;
}

// Compares pointers only and never reads through them, so it can also ask about a unit that has
// been replaced and switched off.
bool Holds(const std::vector<PlayerBase*>& list, const PlayerBase* u) {
    return std::find(list.begin(), list.end(), u) != list.end();
}

// The same unit takes three cards in a row. The circle is switched on again before each further
// release, and every expected value is built from the unit's own base plus the records, so
// retuning the shipped numbers does not break the test.
TEST_F(FieldTest, TwoSwordsBothCountAndAHealthBonusRaisesOnlyHealth) {
    const DataConfig& d = holder.DataConfig;
    PlayerBase* human = Base(false, {0, 0, 0});
    const float atk = human->atkBase, hp = human->hpBase;
    Release(CardType::Sword, 0, {human});
    circle->gameObject().SetActive(true);
    Release(CardType::Sword, 0, {human});
    EXPECT_EQ(human->amountSword, 2);
    // Each sword adds its full record once, on the base and not on the already raised value: a
    // base of 10 with two swords of 3 gives 16.
    EXPECT_FLOAT_EQ(human->damage, atk + 2 * CardAtk(d, CardType::Sword));
    EXPECT_FLOAT_EQ(human->currentHealth, hp + 2 * CardHp(d, CardType::Sword));
    EXPECT_TRUE(human->sword->activeSelf());

    // Damage and the sound count are read between the releases, so the checks on the health card
    // measure only what that card did.
    const float damage = human->damage;
    const int evolves = Plays("evolve");
    circle->gameObject().SetActive(true);
    Release(CardType::HpUp, 0, {human});
    EXPECT_EQ(human->amountHpUp, 1);
    EXPECT_EQ(Plays("evolve"), evolves + 1);
    EXPECT_FLOAT_EQ(human->damage, damage);
    EXPECT_FLOAT_EQ(human->currentHealth, hp + 2 * CardHp(d, CardType::Sword) + CardHp(d, CardType::HpUp));
    // Guards the check above: with a health record of zero it would pass even if the bonus did
    // nothing.
    ASSERT_GT(CardHp(d, CardType::HpUp), 0.0f);
}

TEST_F(FieldTest, EvolvingThreeUnitsGrowsEachAndCountsThree) {
    // Two friendly units and one enemy, of different kinds, so the growth is shown to depend on
    // neither side nor template.
    std::vector<PlayerBase*> units{Base(false, {0, 0, 0}), Base(false, {2, 0, 0}, TypeChar::Dino),
                                   Base(true, {4, 0, 0}, TypeChar::Golem)};
    // The templates differ in size, so growth is checked as a ratio to each unit's own values from
    // before the release.
    struct Before {
        glm::vec3 model, bar;
        float height, radius;
    };
    std::vector<Before> before;
    for (PlayerBase* u : units) {
        const auto* capsule = UnitChanges::Capsule(*u);
        // Growth is measured on the animator's transform, not on the unit's root. The bar is the
        // parent of the health text.
        before.push_back({u->anim->transform().localScale(),
                          u->healthText->gameObject().parent()->transform().localPosition(),
                          capsule->height(), capsule->radius()});
    }
    Release(CardType::Evolve, 0, units);
    // The counter rises per unit changed, not per card used: one card over three units counts
    // three, the enemy included.
    EXPECT_EQ(runner->timeUseEvolve, 3);
    EXPECT_EQ(Plays("evolve"), 3);
    for (size_t i = 0; i < units.size(); ++i) {
        SCOPED_TRACE(i);
        PlayerBase* u = units[i];
        // The factor is 12/7, about 1.71, so a model at scale 0.7 ends at 1.2.
        ExpectNear(u->anim->transform().localScale(), before[i].model * (12.0f / 7.0f));
        const glm::vec3 b = before[i].bar;
        // The bar does not follow the body's factor: its y and z offsets double and x stays, so
        // (0, 1.5, 0.1) becomes (0, 3, 0.2).
        ExpectNear(u->healthText->gameObject().parent()->transform().localPosition(),
                   {b.x, 2 * b.y, 2 * b.z});
        // The hit volume has to be scaled apart from the model, by the same 12/7, or an evolved
        // unit would look larger than what can be hit.
        EXPECT_NEAR(UnitChanges::Capsule(*u)->height(), before[i].height * 12.0f / 7.0f, 1e-4f);
        EXPECT_NEAR(UnitChanges::Capsule(*u)->radius(), before[i].radius * 12.0f / 7.0f, 1e-4f);
        EXPECT_EQ(u->amountEvolve, 1);
    }
}

TEST_F(FieldTest, ADinoTakesOverASquadBaseWithItsCardsAndItsSide) {
    PlayerBase* base = Base(false, {0, 0, 5});
    std::vector<PlayerBase*> members;
    for (int i = 0; i < 4; ++i)
        members.push_back(Member(*base));
    // The two counters get different values, so a mix-up in the carry-over would show. The health
    // counter is set bare, without recomputing the base's stats, so the dino cannot get its health
    // right by copying the base's.
    base->SwordUp();
    base->amountHpUp = 2;
    Release(CardType::Dino, 0, {base});

    auto dinos = Active(TypeChar::Dino);
    ASSERT_EQ(dinos.size(), 1u);
    PlayerBase* dino = dinos[0];
    // The old base is switched off rather than destroyed, which is why its card counters can still
    // be read further down.
    EXPECT_FALSE(base->gameObject().activeSelf());
    EXPECT_FALSE(Holds(controller->listPlayer, base));
    EXPECT_TRUE(dino->isBase);
    // Members refer to their base by reference, so each has to be pointed at the dino or it would
    // keep following a unit that is switched off.
    for (PlayerBase* m : members)
        EXPECT_EQ(m->basePlayer.Get(), dino);
    // The references are unwrapped to plain pointers so that the whole list can be compared with
    // the controller's, order included.
    std::vector<PlayerBase*> adj;
    for (const auto& r : dino->adj)
        adj.push_back(r.Get());
    EXPECT_EQ(adj, controller->listPlayer) << "its adj lists every unit of its side";
    EXPECT_TRUE(Holds(adj, dino));
    EXPECT_EQ(dino->TakeCardCollected(), base->TakeCardCollected());
    // The piece may be absent on this template, so the reference is tested before its state.
    EXPECT_FALSE(dino->sword && dino->sword->activeSelf())
        << "the counters carry over, the pieces do not show";
    EXPECT_EQ(dino->gameObject().parent(), &level->gameObject());
    ExpectNear(Flat(dino), {0, 0, 5});
    // Its stats were computed with the carried cards.
    const float health = dino->currentHealth;
    // Computing again must change nothing. If the counters had been copied only after the stats
    // were computed, this call would raise the health and the comparison would fail.
    dino->CalculateHp();
    EXPECT_FLOAT_EQ(dino->currentHealth, health);
    EXPECT_EQ(Plays("dino"), 1);
}

TEST_F(FieldTest, ReplacementsPlayTheirSoundAndSettleAtTheirScale) {
    struct Case {
        CardType card;
        TypeChar kind;
        const char* sound;
        float scale;
    };
    // Sound names are matched as spelled here, capitals included, and the scale is that of the new
    // unit's root.
    const Case cases[] = {
        {CardType::SpiderMan, TypeChar::SpiderMan, "gun", 1.5f},
        {CardType::Chicken, TypeChar::Chicken, "chicken", 0.6f},
        {CardType::Zombie, TypeChar::Zombie, "zombie", 1.5f},
        {CardType::Turtle, TypeChar::Turtle, "Turtle", 1.0f},
        {CardType::Archer, TypeChar::Archer, "Bow", 1.5f},
        {CardType::Horse, TypeChar::Horse, "Horse", 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.card));
        PlayerBase* u = Base(false, {0, 0, 0});
        circle->gameObject().SetActive(true);
        // Sounds add up over the cases, so each case checks a difference of one and not a total.
        const int plays = Plays(c.sound);
        Release(c.card, 0, {u});
        auto made = Active(c.kind);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_FLOAT_EQ(made[0]->transform().localScale().x, c.scale);
        EXPECT_EQ(Plays(c.sound), plays + 1);
        EXPECT_FALSE(made[0]->isBot);
        // Clears the spot, since the next case makes its base at the same place.
        made[0]->gameObject().SetActive(false);
    }
}

TEST_F(FieldTest, AChickenOnAnEnemyStaysOnTheEnemySideWithARedBar) {
    // A unit on the other side, so that a chicken filed under the wrong list or a change that
    // spread to a bystander would be noticed.
    PlayerBase* friendly = Base(false, {5, 0, 0});
    PlayerBase* enemy = Base(true, {0, 0, 0});
    Release(CardType::Chicken, 0, {enemy});
    auto chickens = Active(TypeChar::Chicken);
    ASSERT_EQ(chickens.size(), 1u);
    PlayerBase* chicken = chickens[0];
    EXPECT_TRUE(chicken->isBot);
    EXPECT_TRUE(Holds(controller->listEnemy, chicken));
    EXPECT_FALSE(Holds(controller->listPlayer, chicken));
    EXPECT_FALSE(Holds(controller->listEnemy, enemy));
    // Compares addresses: the unit must point at the controller's live list of its opponents, not
    // at a copy that would go stale.
    EXPECT_EQ(chicken->listEnemy, &controller->listPlayer);
    EXPECT_FLOAT_EQ(chicken->transform().localScale().x, 0.6f);
    // The bar's colour sits on the child named "Fill", next to the health text under the same
    // parent.
    const auto* fill =
        chicken->healthText->gameObject().parent()->FindChild("Fill")->GetComponent<Engine::MeshRenderer>();
    EXPECT_EQ(fill->color(), glm::vec4(1, 0, 0, 1));
    EXPECT_TRUE(friendly->gameObject().activeSelf());
}

TEST_F(FieldTest, BeesSpreadRoundTheUnitUpToSixTheRestStayOnIt) {
    // One amount below the six places of the ring and one above it, so both branches of the
    // expected spot are reached.
    for (const int amount : {3, 8}) {
        SCOPED_TRACE(amount);
        // Bees of the previous amount are switched off first, or they would be counted with the
        // new ones.
        for (PlayerBase* old : Active(TypeChar::Bee))
            old->gameObject().SetActive(false);
        PlayerBase* u = Base(true, {0, 0, 10});
        // Different values for the two counters, so every bee can be shown to carry each one over
        // separately.
        u->amountShield = 1;
        u->amountEvolve = 2;
        circle->gameObject().SetActive(true);
        const int buzz = Plays("bee");
        Release(CardType::Bee, static_cast<float>(amount), {u});
        auto bees = Active(TypeChar::Bee);
        ASSERT_EQ(bees.size(), static_cast<size_t>(amount));
        EXPECT_FALSE(u->gameObject().activeSelf());
        EXPECT_FALSE(Holds(controller->listEnemy, u));
        EXPECT_EQ(Plays("bee"), buzz + amount);
        for (int i = 0; i < amount; ++i) {
            PlayerBase* bee = bees[static_cast<size_t>(i)];
            // Places go round in steps of 60 degrees from +z towards +x at radius 0.5: bee 0 is at
            // (0, 10.5), bee 1 at about (0.433, 10.25), bee 3 at (0, 9.5). Bees 6 and 7 get the
            // unit's own spot. The check relies on Active listing the bees in the order they were
            // made.
            const float a = glm::radians(60.0f * static_cast<float>(i));
            const glm::vec3 spot =
                i <= 5 ? glm::vec3(0.5f * std::sin(a), 0, 10 + 0.5f * std::cos(a)) : glm::vec3(0, 0, 10);
            SCOPED_TRACE(i);
            ExpectNear(Flat(bee), spot);
            EXPECT_TRUE(bee->isBot);
            EXPECT_TRUE(Holds(controller->listEnemy, bee));
            EXPECT_EQ(bee->listEnemy, &controller->listPlayer);
            EXPECT_EQ(bee->amountShield, 1);
            EXPECT_EQ(bee->amountEvolve, 2);
            EXPECT_TRUE(bee->isBase) << "every creature of a base is a base";
            EXPECT_TRUE(UnitChanges::Capsule(*bee)->enabled());
            const auto* fill = bee->healthText->gameObject()
                                   .parent()
                                   ->FindChild("Fill")
                                   ->GetComponent<Engine::MeshRenderer>();
            EXPECT_EQ(fill->color(), glm::vec4(1, 0, 0, 1));
        }
    }
}

TEST_F(FieldTest, ThreeSpidersWhateverTheAmountOneOnTheSpotOneEachSide) {
    PlayerBase* base = Base(false, {0, 0, 0});
    PlayerBase* u = Member(*base);  // on cell 0, (1, 0)
    // The amount of 7 is deliberately not three, to show that this kind ignores it.
    Release(CardType::Spider, 7, {u});
    auto spiders = Active(TypeChar::Spider);
    ASSERT_EQ(spiders.size(), 3u);
    // The unit stood at x = 1, so the sides are 1 - 1 = 0 and 1 + 1 = 2. The first side spot
    // coincides with the base's own position, and that is accepted.
    ExpectNear(Flat(spiders[0]), {1, 0, 0});
    ExpectNear(Flat(spiders[1]), {0, 0, 0});
    ExpectNear(Flat(spiders[2]), {2, 0, 0});
    for (PlayerBase* s : spiders) {
        // The rank follows the replaced unit: a member's spiders stay members of the same base,
        // whereas the bees made from a base are bases themselves.
        EXPECT_FALSE(s->isBase);
        EXPECT_EQ(s->basePlayer.Get(), base);
        EXPECT_TRUE(Holds(controller->listPlayer, s));
    }
    EXPECT_FALSE(Holds(controller->listPlayer, u));
    EXPECT_EQ(Plays("spider"), 3);
}

TEST_F(FieldTest, AFoxCardOfNoAmountChangesNobodyButIsUsed) {
    PlayerBase* u = Base(false, {0, 0, 0});
    // The card is put into the hand so that its removal can be observed.
    runner->listCard = {card};
    // Unlike the single replacements, which make one unit at amount 0, this kind makes as many as
    // the amount says. With none to make, the unit must stay as it is, or it would vanish with
    // nothing in its place.
    Release(CardType::Fox, 0, {u});
    EXPECT_TRUE(u->gameObject().activeSelf());
    EXPECT_TRUE(UnitChanges::Capsule(*u)->enabled());
    EXPECT_TRUE(Active(TypeChar::Fox).empty());
    EXPECT_EQ(Plays("fox"), 0);
    // The card is spent even though nobody changed.
    EXPECT_FALSE(card->gameObject().activeSelf());
    EXPECT_TRUE(runner->listCard.empty());
}

TEST_F(FieldTest, TheCannonDrivesToTheMiddleBehindOrBeyondTheSquadBase) {
    struct Case {
        bool bot;
        float z;  // where it ends, from a base at z = 10
    };
    // The end is two units from the base's z of 10, towards smaller z for the player (8) and
    // larger z for the enemy (12). In x it goes to 0, the middle of the track, not to the base's
    // 3.
    for (const Case& c : {Case{false, 8}, Case{true, 12}}) {
        SCOPED_TRACE(c.bot);
        for (PlayerBase* old : Active(TypeChar::Cannon))
            old->gameObject().SetActive(false);
        PlayerBase* base = Base(c.bot, {3, 0, 10});
        PlayerBase* nearest = Member(*base);  // on cell 0, (4, 0, 10)
        circle->gameObject().SetActive(true);
        card->cardType = CardType::Cannon;
        Enter(nearest);
        circle->Release();
        auto cannons = Active(TypeChar::Cannon);
        ASSERT_EQ(cannons.size(), 1u);
        PlayerBase* cannon = cannons[0];
        // It starts where the unit in the circle stood, not at the base at x = 3. This has to be
        // read before Settle, which runs the drive to its end.
        ExpectNear(cannon->transform().position(), {4, 0, 10});
        // The hit volume is closed during the drive and opens on arrival, so both states are
        // checked.
        EXPECT_FALSE(UnitChanges::Capsule(*cannon)->enabled());
        const float health = cannon->currentHealth;
        Settle();
        ExpectNear(cannon->transform().position(), {0, 0, c.z});
        EXPECT_TRUE(UnitChanges::Capsule(*cannon)->enabled());
        EXPECT_EQ(cannon->isBot, c.bot);
        EXPECT_EQ(cannon->basePlayer.Get(), base);
        // The cannon is appended to its base's list, so it is the last entry.
        EXPECT_EQ(base->adj.back().Get(), cannon);
        EXPECT_FLOAT_EQ(cannon->currentHealth, health) << "the template's stats";
    }
    EXPECT_EQ(Plays("cannon"), 2);
}

TEST_F(FieldTest, EachChickenChangePuffsOnceWhereItsUnitStoodAndBouncesOnlyItsBody) {
    PlayerBase* near = Base(true, {0, 0, 0});
    PlayerBase* far = Base(true, {3, 0, 2});
    // Taken from the enemy template, as the reference for the hit volume at the end.
    const float hitRadius = world.FindTemplate(holder.DataConfig.UnitTemplate(TypeChar::Chicken, true))
                                ->GetComponent<Engine::CapsuleCollider>()
                                ->radius();
    card->cardType = CardType::Chicken;
    // Both units are in the circle before the one release, so a single card makes two changes.
    Enter(near);
    Enter(far);
    circle->Release();
    // One step is enough for the puffs to exist; they must be looked at early, since they are gone
    // once everything has settled.
    steps.Step();

    std::vector<glm::vec3> puffs;
    for (const Engine::ParticleBurst* p : world.FindObjectsOfType<Engine::ParticleBurst>()) {
        const glm::vec3 at = p->transform().position();
        // Height is dropped, because only the place on the ground is compared.
        puffs.push_back({at.x, 0.0f, at.z});
    }
    ASSERT_EQ(puffs.size(), 2u) << "one puff per unit changed";
    for (const glm::vec3& at : {glm::vec3(0, 0, 0), glm::vec3(3, 0, 2)}) {
        SCOPED_TRACE(at.x);
        // Exactly one puff near each place. The total of two alone would also allow both on the
        // same unit.
        EXPECT_EQ(std::count_if(puffs.begin(), puffs.end(),
                                [&](const glm::vec3& p) { return glm::distance(p, at) < 1e-3f; }),
                  1);
    }

    auto chickens = Active(TypeChar::Chicken);
    ASSERT_EQ(chickens.size(), 2u);
    std::vector<glm::vec3> bodyScales;
    // The body is the renderer's parent, a transform below the unit's root. The bounce plays
    // there, while the root keeps its scale of 0.6.
    for (PlayerBase* chicken : chickens)
        bodyScales.push_back(chicken->renderer->gameObject().parent()->transform().localScale());
    float bounce = 0.0f;  // the body's largest growth over its own size while the change settles
    // The peak is short, so every step is sampled. Growth is relative: a body of 0.5 that reaches
    // 0.56 counts as 0.12.
    for (int frame = 0; frame < 60; ++frame) {
        steps.Step();
        const glm::vec3 now = chickens[0]->renderer->gameObject().parent()->transform().localScale();
        bounce = std::max(bounce, now.x / bodyScales[0].x - 1.0f);
    }
    EXPECT_GT(bounce, 0.1f) << "the body pops as it reaches its size";
    Settle();
    EXPECT_TRUE(world.FindObjectsOfType<Engine::ParticleBurst>().empty()) << "the puffs clean up";
    EXPECT_EQ(Active(TypeChar::Chicken).size(), 2u) << "no second change";
    for (size_t i = 0; i < chickens.size(); ++i) {
        SCOPED_TRACE(i);
        PlayerBase* chicken = chickens[i];
        // Exact equality on purpose: the body must return to its stored scale, with no remainder
        // left by the bounce.
        EXPECT_EQ(chicken->renderer->gameObject().parent()->transform().localScale(), bodyScales[i])
            << "the bounce ends at the body's own size";
        EXPECT_FLOAT_EQ(chicken->transform().localScale().x, 0.6f);
        EXPECT_FLOAT_EQ(UnitChanges::Capsule(*chicken)->radius(), hitRadius)
            << "the hit volume is the template's";
        EXPECT_TRUE(Holds(controller->listEnemy, chicken));
    }
}

TEST_F(FieldTest, ItemsFlyFromTheirStartAndStrikeWhereTheirFlightEnds) {
    struct Case {
        CardType card;
        const char* sound;
        glm::vec3 start, end;  // from the first unit at (4, 0, 20), the circle at (0, 0.01, 18)
        double flight;
    };
    // Two kinds of target: the first two items drop onto the circle, from 2 and 5 above it. The
    // other two go for the first unit: the meteor from (4, 20, 10) down to it, the saucer from
    // (-16, 3, 20) to 3 above it.
    const glm::vec3 c{0, 0.01f, 18};
    const glm::vec3 f{4, 0, 20};
    const Case cases[] = {
        {CardType::Tnt, "TNT", c + glm::vec3(0, 2, 0), c, 0.3},
        {CardType::Poison, "Poison", c + glm::vec3(0, 5, 0), c, 0.36},
        {CardType::Meteor, "Meteor", f + glm::vec3(0, 20, -10), f, 0.68},
        {CardType::Ufo, "UFO", f + glm::vec3(-20, 3, 0), f + glm::vec3(0, 3, 0), 0.68},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(Name(k.card));
        // The unit entered first is the farther one, while the other stands right at the circle,
        // so a choice by distance would send the meteor and the saucer to the wrong place.
        PlayerBase* first = Base(true, f);
        PlayerBase* nearer = Base(true, {0, 0, 18});
        // A known half turn, so that the item's rotation can be checked against it.
        first->transform().SetRotation(Engine::EulerDegrees(0, 180, 0));
        circle->gameObject().SetActive(true);
        circle->transform().SetPosition(c);
        card->cardType = k.card;
        Enter(first);
        Enter(nearer);
        circle->Release();
        EXPECT_EQ(services.Plays(k.sound), 1);
        GameObject* item = nullptr;
        for (UsableItem* u : world.FindObjectsOfType<UsableItem>())
            item = &u->gameObject();
        ASSERT_NE(item, nullptr);
        const UsableItem* usable = item->GetComponent<UsableItem>();
        // Item kinds and cards are matched by name; value() throws if the card's name is not that
        // of an item.
        EXPECT_EQ(usable->typeItem, TypeItemFromName(Name(k.card)).value());
        EXPECT_FLOAT_EQ(usable->damage, holder.DataConfig.FindCardData(k.card)->atkBase) << "card level 1";
        EXPECT_EQ(item->parent(), &level->gameObject());
        ExpectNear(item->transform().eulerAngles(), {0, 180, 0}, 1e-3f);
        const auto* streak = item->GetComponent<Engine::Trail>();
        ASSERT_NE(streak, nullptr);
        ASSERT_FALSE(streak->points().empty());
        {
            SCOPED_TRACE("the streak leaves from the circle");
            // The streak starts at the circle for all four items, even where the item's own flight
            // starts elsewhere.
            ExpectNear(streak->points().front().position, c);
        }
        steps.Step();
        ExpectNear(item->transform().position(), k.start);
        // Closed in flight, so that nothing is struck on the way.
        EXPECT_FALSE(item->GetComponent<UsableItem>()->strikeVolume()->enabled());
        // The margin lets the arrival be handled, yet is far shorter than the fifth of a second a
        // poison or meteor strike stays open.
        steps.RunFor(k.flight + 0.02);
        ExpectNear(item->transform().position(), k.end, 1e-3f);
        EXPECT_FALSE(streak->emitting) << "the streak ends where the item strikes";
        EXPECT_TRUE(item->GetComponent<UsableItem>()->strikeVolume()->enabled() || k.card == CardType::Tnt)
            << "it strikes on arrival (the explosive after its blinks)";
        EXPECT_TRUE(first->gameObject().activeSelf());
        EXPECT_EQ(first->amountShield + first->amountEvolve, 0) << "items change no unit directly";
        Settle();
        EXPECT_FALSE(item->activeSelf());
        // Resets the counts, so the next case can expect exactly one play of its sound.
        services.audio.Clear();
    }
}

}  // namespace
}  // namespace Kestrune
