// UsableItem: its damage from the card record and the player's card level, and the strike
// timelines of the four shipped items (strike volume, effect, sound, switching off), which run on
// real time: the tests pause game time to show it.
#include <gtest/gtest.h>

#include "cards/field_fixture.h"
#include "cards/usable_item.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"

namespace Kestrune {
namespace {

using Engine::GameObject;
using Testing::FieldTest;

// Makes items straight from their templates and starts ItemEffect by hand, so the strikes are
// tested without a card, a circle or a flight before them.
class UsableItemTest : public FieldTest {
protected:
    // The template must already be loaded, as the lookup is dereferenced unchecked. The item goes
    // under the level object because that is where the tests then count the effects it leaves
    // behind. The result is null if the template has no UsableItem.
    UsableItem* Spawn(const std::string& name, glm::vec3 at) {
        GameObject* go =
            world.Instantiate(*world.FindTemplate(name), &level->gameObject(), at, glm::quat(1, 0, 0, 0));
        return go->GetComponent<UsableItem>();
    }
    // Effects under `parent` (particle bursts that are not the item itself).
    static int Effects(const GameObject& parent) {
        // Looks at direct children only, so an effect hanging under an item does not count for the
        // level.
        int n = 0;
        for (size_t i = 0; i < parent.childCount(); ++i)
            n += parent.child(i)->GetComponent<Engine::ParticleBurst>() != nullptr;
        return n;
    }
    // Runs in steps of real time with the game's clock stopped.
    void RealTimeTo(double& clock, double t) {
        // Times are given from the start of the strike and only the difference is run: going from
        // 0.25 to 0.6 runs 0.35. They must therefore not decrease.
        steps.RunFor(t - clock);
        clock = t;
    }
};

TEST_F(UsableItemTest, TemplatesCarryTheirKindAClosedStrikeVolumeAndTheDisasterTag) {
    const std::pair<const std::string*, TypeItem> items[] = {
        {&holder.DataConfig.itemTnt, TypeItem::Tnt},
        {&holder.DataConfig.itemMeteor, TypeItem::Meteor},
        {&holder.DataConfig.itemPoison, TypeItem::Poison},
        {&holder.DataConfig.itemUfo, TypeItem::Ufo}};
    for (const auto& [name, kind] : items) {
        SCOPED_TRACE(*name);
        UsableItem* item = Spawn(*name, {0, 0, 0});
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->typeItem, kind);
        EXPECT_TRUE(item->gameObject().CompareTag("Disaster"));
        ASSERT_NE(item->strikeVolume(), nullptr);
        // Closed as made: it takes ItemEffect to open the volume, or an item would strike from the
        // moment it appears.
        EXPECT_FALSE(item->strikeVolume()->enabled());
        EXPECT_TRUE(item->strikeVolume()->isTrigger());
        // The copied card record must belong to the item's own kind.
        EXPECT_EQ(item->data.cardType, CardTypeOf(kind));
        ASSERT_TRUE(item->renderer);
        EXPECT_EQ(item->renderer->material(), item->matDefault);
        // The blink test tells a blink by this material, which would be impossible if the two were
        // the same.
        EXPECT_NE(item->matHold, item->matDefault);
    }
}

TEST_F(UsableItemTest, DamageGrowsAFifthOfTheRecordPerCardLevel) {
    struct Case {
        CardType card;
        float atkBase;
        int level;
        float damage;
    };
    // Damage is atkBase * (1 + 0.2 * (level - 1)): 100 at level 3 gives 140, 80 at level 6 gives
    // 160, and level 1 adds nothing.
    const Case cases[] = {
        {CardType::Poison, 100, 1, 100}, {CardType::Poison, 100, 3, 140}, {CardType::Meteor, 50, 2, 60},
        {CardType::Tnt, 80, 6, 160},     {CardType::Ufo, 30, 1, 30},
    };
    const std::pair<CardType, const std::string*> names[] = {
        {CardType::Poison, &holder.DataConfig.itemPoison},
        {CardType::Meteor, &holder.DataConfig.itemMeteor},
        {CardType::Tnt, &holder.DataConfig.itemTnt},
        {CardType::Ufo, &holder.DataConfig.itemUfo}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << Name(c.card) << " level " << c.level);
        // Taken by reference, since the record in the fixture's config is what has to change.
        for (CardData& r : holder.DataConfig.collectionCard) {
            if (r.cardType == c.card) {
                r.atkBase = c.atkBase;
                break;  // only the first record of a kind counts
            }
        }
        // The level has to be stored before the item is made: its damage is read right after
        // Spawn, with no frame in between.
        Profile::CreateDataCard(c.card, true, c.level);
        Profile::SaveDataCard(c.card, true, c.level);
        const std::string* name = nullptr;
        // Every kind used in the cases needs an entry in this table, because the pointer is
        // dereferenced below.
        for (const auto& [k, n] : names) {
            if (k == c.card) name = n;
        }
        UsableItem* item = Spawn(*name, {0, 0, 0});
        EXPECT_FLOAT_EQ(item->damage, c.damage);
        // The item's own record keeps the plain base; only the damage field contains the growth by
        // level.
        EXPECT_FLOAT_EQ(item->data.atkBase, c.atkBase);
    }
}

TEST_F(UsableItemTest, PoisonAndMeteorStrikeForAFifthOfASecondAndLeaveTheirEffect) {
    for (TypeItem kind : {TypeItem::Poison, TypeItem::Meteor}) {
        SCOPED_TRACE(static_cast<int>(kind));
        services.audio.Clear();
        // With game time stopped, only real time can bring the strike to its end.
        world.time().timeScale = 0.0f;
        UsableItem* item =
            Spawn(kind == TypeItem::Poison ? holder.DataConfig.itemPoison : holder.DataConfig.itemMeteor,
                  {3, 0, 9});
        // Counted anew for each kind, so an effect left by the one before does not matter.
        const int before = Effects(level->gameObject());
        item->ItemEffect(kind);
        // The volume opens within the call itself, before any step is run.
        EXPECT_TRUE(item->strikeVolume()->enabled());
        EXPECT_EQ(Effects(level->gameObject()), before + 1) << "beside the item, under its parent";
        EXPECT_EQ(Plays("TNT bomb"), 1);
        double clock = 0;
        // The two samples, 0.15 and 0.25, lie on either side of the 0.2 seconds the strike lasts.
        RealTimeTo(clock, 0.15);
        EXPECT_TRUE(item->gameObject().activeSelf());
        EXPECT_TRUE(item->strikeVolume()->isActiveAndEnabled());
        RealTimeTo(clock, 0.25);
        EXPECT_FALSE(item->gameObject().activeSelf());
        // Asks for the object's state as well as the volume's flag, since switching the item off
        // is enough to end the strike.
        EXPECT_FALSE(item->strikeVolume()->isActiveAndEnabled());
        world.time().timeScale = 1.0f;
    }
}

TEST_F(UsableItemTest, TheExplosiveBlinksThreeTimesAndBlowsUpWithTheThird) {
    world.time().timeScale = 0.0f;
    UsableItem* tnt = Spawn(holder.DataConfig.itemTnt, {0, 0, 0});
    tnt->ItemEffect(TypeItem::Tnt);
    struct Sample {
        double t;
        bool blinking, open, on;
        int bangs;
    };
    // The blinks are seen at 0 to 0.25, at 1.2 and at 1.8 to 2.1, with the normal material at 0.6
    // and 1.6 between them. The volume and the bang come only with the third; by 2.3 the item is
    // off and its material is back to normal.
    const Sample samples[] = {
        {0.0, true, false, true, 0}, {0.25, true, false, true, 0},  {0.6, false, false, true, 0},
        {1.2, true, false, true, 0}, {1.6, false, false, true, 0},  {1.8, true, true, true, 1},
        {2.1, true, true, true, 1},  {2.3, false, false, false, 1},
    };
    double clock = 0;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.t);
        // The first sample is at 0, so it checks the state ItemEffect leaves before any time has
        // passed.
        RealTimeTo(clock, s.t);
        EXPECT_EQ(tnt->renderer->material() == tnt->matHold, s.blinking);
        EXPECT_EQ(tnt->strikeVolume()->isActiveAndEnabled(), s.open);
        EXPECT_EQ(tnt->gameObject().activeSelf(), s.on);
        EXPECT_EQ(Plays("TNT bomb"), s.bangs);
    }
    EXPECT_EQ(Effects(level->gameObject()), 1) << "the blast stays after the explosive";
}

TEST_F(UsableItemTest, TheSaucerHoversASecondThenFliesOffWithItsBeam) {
    world.time().timeScale = 0.0f;
    UsableItem* ufo = Spawn(holder.DataConfig.itemUfo, {1, 3, 20});
    ufo->ItemEffect(TypeItem::Ufo);
    EXPECT_TRUE(ufo->strikeVolume()->enabled());
    EXPECT_EQ(Plays("TNT bomb"), 0);
    // Counted under the saucer and not under the level, unlike the blasts of the other items.
    ASSERT_EQ(Effects(ufo->gameObject()), 1) << "the beam travels with the saucer";
    GameObject* beam = nullptr;
    for (size_t i = 0; i < ufo->gameObject().childCount(); ++i) {
        if (ufo->gameObject().child(i)->GetComponent<Engine::ParticleBurst>())
            beam = ufo->gameObject().child(i);
    }
    // Its light: from the saucer down to the feet of the unit it hovers over, while it is open.
    Engine::Ref<GameObject> light;
    for (size_t i = 0; i < ufo->gameObject().childCount(); ++i) {
        // Kept as a reference and not a plain pointer, because it is asked again after the light
        // has been destroyed and must then give null.
        if (ufo->gameObject().child(i)->name() == "Beam") light = ufo->gameObject().child(i)->ref();
    }
    ASSERT_TRUE(light.Get() != nullptr);
    double clock = 0;
    RealTimeTo(clock, 0.5);
    // The beam effect hangs 2 below the saucer, which is at height 3.
    ExpectNear(beam->transform().position(), {1, 1, 20});
    ExpectNear(ufo->transform().position(), {1, 3, 20});
    // The cone is one unit high in its own space, from -0.5 to 0.5, so these two points show it
    // stretched over the full 3 from the saucer to the ground.
    ExpectNear(light->transform().TransformPoint({0, -0.5f, 0}), {1, 0, 20});  // the cone's base
    ExpectNear(light->transform().TransformPoint({0, 0.5f, 0}), {1, 3, 20});   // its apex
    EXPECT_TRUE(ufo->strikeVolume()->enabled());
    // Between the end of the hover and the end of the flight: the volume is already closed, and
    // the saucer is somewhere on its way from x = 1 to x = 21.
    RealTimeTo(clock, 1.5);
    EXPECT_FALSE(ufo->strikeVolume()->enabled());
    EXPECT_EQ(light.Get(), nullptr) << "the light goes out with the volume";
    const float x = ufo->transform().position().x;
    EXPECT_GT(x, 1.0f);
    EXPECT_LT(x, 21.0f);
    EXPECT_TRUE(ufo->gameObject().activeSelf());
    RealTimeTo(clock, 2.1);
    // The flight covers 20 along x and keeps height and z; the saucer switches off once it is
    // there.
    ExpectNear(ufo->transform().position(), {21, 3, 20});
    EXPECT_FALSE(ufo->gameObject().activeSelf());
}

TEST(UsableItem, KindsNameTheirCardsAndAreRefusedOutOfRange) {
    EXPECT_EQ(CardTypeOf(TypeItem::Poison), CardType::Poison);
    EXPECT_EQ(CardTypeOf(TypeItem::Tnt), CardType::Tnt);
    EXPECT_EQ(CardTypeOf(TypeItem::Meteor), CardType::Meteor);
    EXPECT_EQ(CardTypeOf(TypeItem::Ufo), CardType::Ufo);
    // The value just past the four kinds must throw, not yield some card.
    EXPECT_THROW(CardTypeOf(static_cast<TypeItem>(4)), std::out_of_range);
    EXPECT_EQ(TypeItemFromName("Ufo"), TypeItem::Ufo);
    // Names are matched with their capitals, and an unknown one gives an empty result instead of
    // throwing.
    EXPECT_EQ(TypeItemFromName("ufo"), std::nullopt);
}

}  // namespace
}  // namespace Kestrune
