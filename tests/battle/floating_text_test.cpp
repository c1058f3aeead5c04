// Words that answer an action: what a card did, a hit's damage, a kill's coins, a lost card. Each
// pops in, rises, fades and is gone; a long fight keeps no more than a bounded number alive.
#include "battle/floating_text.h"

#include <gtest/gtest.h>

#include "battle/runner_fixture.h"
#include "engine/game_object.h"
#include "engine/headless_runner.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/world.h"

namespace Kestrune {
namespace {

TEST(FloatingText, ACardsEffectReadsAsThePlayerKnowsIt) {
    struct Case {
        CardType kind;
        float amount;
        const char* text;
    };
    for (const Case& c : {Case{CardType::PlusN, 5, "+5"}, Case{CardType::PlusN, -1, "\u22121"},
                          Case{CardType::xN, 2, "\u00d72"}, Case{CardType::xN, -2, "\u22122"},
                          Case{CardType::IronArmor, 0, "Iron Armor"}, Case{CardType::Sword, 1, "Sword"},
                          Case{CardType::HpUp, 1, "Hp Up"}}) {
        EXPECT_EQ(CardEffectText(c.kind, c.amount), c.text) << Name(c.kind);
    }
    EXPECT_EQ(DamageText(11.6f), "\u221212");
    EXPECT_EQ(DamageText(0.2f), "\u22121") << "a hit always shows";
}

TEST(FloatingText, PopsRisesFadesAndIsGone) {
    Engine::World world;
    Engine::HeadlessRunner run(world, 0.02);
    FloatingTexts& texts = world.Get<FloatingTexts>();
    const FloatingStyle& style = FloatingTexts::kDamage;
    Engine::WorldText* label = texts.Show({1, 2, 3}, "\u221212", style);
    Engine::Ref<Engine::WorldText> ref(label);
    run.Step(8);  // 0.16 s: it has grown past its size
    EXPECT_GT(label->size, style.size);
    EXPECT_FLOAT_EQ(label->color.a, style.color.a);
    run.RunFor(0.3);
    EXPECT_NEAR(label->size, style.size, 1e-4f) << "settled";
    EXPECT_GT(label->transform().position().y, 2.0f) << "risen";
    EXPECT_NEAR(label->transform().position().x, 1.0f, 1e-4f);
    run.RunFor(style.seconds * 0.8f - 0.4f);
    EXPECT_LT(label->color.a, style.color.a) << "fading";
    run.RunFor(style.seconds);
    EXPECT_EQ(ref.Get(), nullptr) << "destroyed when its time is up";
    EXPECT_EQ(texts.live(), 0u);

    // A fight's thousands of hits: the oldest go first.
    std::vector<Engine::Ref<Engine::WorldText>> shown;
    for (size_t i = 0; i < FloatingTexts::kMaxLive + 5; ++i)
        shown.emplace_back(texts.Show({0, 0, 0}, "\u22121", style));
    run.Step(1);
    EXPECT_EQ(texts.live(), FloatingTexts::kMaxLive);
    EXPECT_EQ(shown.front().Get(), nullptr);
    EXPECT_NE(shown.back().Get(), nullptr);

    // Two cards played one after the other at one spot: the second's word replaces the first's.
    Engine::Ref<Engine::WorldText> first(texts.Show({0, 0, 0}, "Iron Armor", FloatingTexts::kEffect));
    Engine::Ref<Engine::WorldText> second(texts.Show({0, 0, 0}, "+7", FloatingTexts::kEffect));
    run.Step(1);
    EXPECT_EQ(first.Get(), nullptr);
    ASSERT_NE(second.Get(), nullptr);
    EXPECT_EQ(second->text, "+7");
    EXPECT_NE(shown.back().Get(), nullptr) << "the hits stay";
}

TEST(FloatingText, ACardTakenOutOfTheHandShowsMinusOneAndFliesOut) {
    Testing::RunnerFixture f;
    for (CardType kind : {CardType::Sword, CardType::Shield})
        f.runner->GetSelectedCardStart(kind);
    f.run.RunFor(1.0);
    f.random.Script({0});
    f.runner->RemoveRandomCard();
    auto named = [&](std::string_view name) {
        std::vector<Engine::GameObject*> found;
        const Engine::GameObject* holder = f.runner->cardPlayer.Get();
        for (size_t i = 0; i < holder->childCount(); ++i) {
            if (holder->child(i)->name() == name) found.push_back(holder->child(i));
        }
        return found;
    };
    const auto minusOne = named("FloatingText");
    ASSERT_EQ(minusOne.size(), 1u);
    EXPECT_EQ(minusOne.front()->GetComponent<Engine::WorldText>()->text, "\u22121") << "rides with the hand";
    const auto picture = named("LostCard");
    ASSERT_EQ(picture.size(), 1u);
    Engine::Ref<Engine::GameObject> flying = picture.front()->ref();
    EXPECT_EQ(picture.front()->GetComponent<Engine::Collider>(), nullptr) << "nothing can pick it up";
    f.run.RunFor(0.3);
    EXPECT_LT(flying->GetComponent<Engine::SpriteRenderer>()->color.a, 1.0f);
    f.run.RunFor(1.0);
    EXPECT_EQ(flying.Get(), nullptr) << "gone once out of the hand";

    // A card the thief takes shows "-1" too, and stays for the thief to hold.
    f.random.Script({0});
    Card* taken = f.runner->RemoveRandomCardToHand();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(named("FloatingText").size(), 1u);
    EXPECT_TRUE(named("LostCard").empty());
}

}  // namespace
}  // namespace Kestrune
