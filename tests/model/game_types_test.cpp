// The shared vocabulary: names and numbers, and the own-card match by name.
#include <gtest/gtest.h>

#include "model/game_types.h"

namespace Kestrune {
namespace {

// Checks the conversions between kinds, names and numbers, and the facts other code looks up for a
// unit kind: its own card, its bullet look, its way of aiming. The loops cast each number below
// the kind counts, so a new kind is covered as soon as the count grows.
TEST(GameTypes, NamesAndNumbersRoundTrip) {
    for (int i = 0; i < kCardTypeCount; ++i) {
        const auto t = static_cast<CardType>(i);
        EXPECT_EQ(CardTypeFromName(Name(t)), t) << i;
    }
    for (int i = 0; i < kTypeCharCount; ++i) {
        const auto t = static_cast<TypeChar>(i);
        EXPECT_EQ(TypeCharFromName(Name(t)), t) << i;
    }
    // Numbers outside the enumeration, above or below, give an empty name.
    EXPECT_EQ(Name(static_cast<CardType>(38)), "");
    EXPECT_EQ(Name(static_cast<CardType>(-1)), "");
    EXPECT_FALSE(IsValid(static_cast<TypeChar>(21)));
    EXPECT_EQ(CardTypeFromName("dino"), std::nullopt) << "names are case-sensitive";
}

TEST(GameTypes, OwnCardIsFoundByNameNotNumber) {
    struct Case {
        TypeChar unit;
        // Empty means the unit has no card of its own.
        std::optional<CardType> card;
    };
    for (Case c : {Case{TypeChar::Dino, CardType::Dino}, Case{TypeChar::Chicken, CardType::Chicken},
                   Case{TypeChar::Archer, CardType::Archer}, Case{TypeChar::SpiderGwen, CardType::SpiderGwen},
                   Case{TypeChar::Human, std::nullopt}}) {
        EXPECT_EQ(OwnCardType(c.unit), c.card) << Name(c.unit);
    }
    // Pins the card's number itself, which a comparison of enumerators would not show.
    EXPECT_EQ(static_cast<int>(*OwnCardType(TypeChar::Dino)), 8);
    // Every kind but Human has a card of its own.
    for (int i = 1; i < kTypeCharCount; ++i)
        EXPECT_TRUE(OwnCardType(static_cast<TypeChar>(i))) << i;
}

TEST(GameTypes, ShootersAndTheirBulletLooks) {
    int shooters = 0;
    for (int i = 0; i < kTypeCharCount; ++i)
        shooters += BulletLookIndex(static_cast<TypeChar>(i)).has_value();
    // Each has_value() adds 0 or 1, so the sum is the number of kinds with a bullet look.
    EXPECT_EQ(shooters, 6);
    EXPECT_EQ(BulletLookIndex(TypeChar::Dragon), 3);
    EXPECT_EQ(BulletLookIndex(TypeChar::Cannon), 1);
    EXPECT_EQ(BulletLookIndex(TypeChar::Pistol), 2);
    EXPECT_EQ(BulletLookIndex(TypeChar::Archer), 0);
    EXPECT_TRUE(AimsAtTarget(TypeChar::Cannon));
    EXPECT_FALSE(AimsAtTarget(TypeChar::Rifle));
    EXPECT_TRUE(HasBowAnimation(TypeChar::ArcherWood));
}

}  // namespace
}  // namespace Kestrune
