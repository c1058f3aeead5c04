// The game's shared vocabulary: card kinds, unit kinds, a unit's combat state and the level's
// battle phase. All are 32-bit signed enumerations stored by value; names convert both ways
// because a unit's own card is found by name, not by number.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Kestrune {

enum class CardType : int32_t {
    PlusN = 0,
    xN = 1,
    Shield = 2,
    Sword = 3,
    Chicken = 4,
    Spider = 5,
    Bee = 6,
    Evolve = 7,
    Dino = 8,
    IronArmor = 9,
    GoldArmor = 10,
    DiamondArmor = 11,
    Turtle = 12,
    Squid = 13,
    Golem = 14,
    Dragon = 15,
    Horse = 16,
    Fox = 17,
    Zombie = 18,
    Rifle = 19,
    Pistol = 20,
    ArcherWood = 21,
    Archer = 22,
    Tnt = 23,
    Ufo = 24,
    Meteor = 25,
    Poison = 26,
    HpUp = 27,
    Cannon = 28,
    Axe = 29,
    Hammer = 30,
    Scythe = 31,
    Trident = 32,
    LeatherArmor = 33,
    SpiderMan = 34,
    SpiderMiles = 35,
    Spider2099 = 36,
    SpiderGwen = 37,
};
inline constexpr int kCardTypeCount = 38;

enum class TypeChar : int32_t {
    Human = 0,
    Dino = 1,
    Chicken = 2,
    Spider = 3,
    Bee = 4,
    Horse = 5,
    Squid = 6,
    Dragon = 7,
    Zombie = 8,
    Turtle = 9,
    Fox = 10,
    Golem = 11,
    Cannon = 12,
    Rifle = 13,
    Pistol = 14,
    ArcherWood = 15,
    Archer = 16,
    SpiderMan = 17,
    SpiderMiles = 18,
    Spider2099 = 19,
    SpiderGwen = 20,
};
inline constexpr int kTypeCharCount = 21;

enum class PlayerState : int32_t { Idle = 0, Running = 1, Attacking = 2, Complete = 3, Dead = 4 };

enum class GameState : int32_t { Menu = 0, Wait = 1, Strategy = 2, Combat = 3, Running = 4, End = 5 };

inline constexpr std::array<std::string_view, kCardTypeCount> kCardTypeNames{
    "PlusN",   "xN",           "Shield",    "Sword",        "Chicken",    "Spider",     "Bee",    "Evolve",
    "Dino",    "IronArmor",    "GoldArmor", "DiamondArmor", "Turtle",     "Squid",      "Golem",  "Dragon",
    "Horse",   "Fox",          "Zombie",    "Rifle",        "Pistol",     "ArcherWood", "Archer", "Tnt",
    "Ufo",     "Meteor",       "Poison",    "HpUp",         "Cannon",     "Axe",        "Hammer", "Scythe",
    "Trident", "LeatherArmor", "SpiderMan", "SpiderMiles",  "Spider2099", "SpiderGwen"};

inline constexpr std::array<std::string_view, kTypeCharCount> kTypeCharNames{
    "Human",  "Dino",       "Chicken", "Spider",    "Bee",         "Horse",      "Squid",
    "Dragon", "Zombie",     "Turtle",  "Fox",       "Golem",       "Cannon",     "Rifle",
    "Pistol", "ArcherWood", "Archer",  "SpiderMan", "SpiderMiles", "Spider2099", "SpiderGwen"};

inline constexpr std::array<std::string_view, 5> kPlayerStateNames{"Idle", "Running", "Attacking", "Complete",
                                                                   "Dead"};
inline constexpr std::array<std::string_view, 6> kGameStateNames{"Menu",   "Wait",    "Strategy",
                                                                 "Combat", "Running", "End"};

// Name of a value; "" for a number outside the enumeration.
std::string_view Name(CardType t);
std::string_view Name(TypeChar t);
std::string_view Name(PlayerState s);
std::string_view Name(GameState s);

// Value of a name (exact, case-sensitive), or nullopt.
std::optional<CardType> CardTypeFromName(std::string_view name);
std::optional<TypeChar> TypeCharFromName(std::string_view name);

// Whether a stored number is one of the enumeration's values.
bool IsValid(CardType t);
bool IsValid(TypeChar t);

// The card kind with the same name as the unit kind (Dino 1 -> Dino 8); nullopt for Human.
std::optional<CardType> OwnCardType(TypeChar t);

// Index of the bullet look shown for a shooting kind (0 arrow, 1 cannon ball, 2 gun bullet,
// 3 fire ball), or nullopt for kinds that do not shoot.
std::optional<int> BulletLookIndex(TypeChar t);
// True for shooters whose bullet flies at the target; false for those that fire along the muzzle.
bool AimsAtTarget(TypeChar t);
// The two bow users play a bow animation when they shoot.
bool HasBowAnimation(TypeChar t);

}  // namespace Kestrune
