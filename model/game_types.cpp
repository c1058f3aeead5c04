/*
 * Converts enumeration values to names and back by position in the header's name tables, and sorts
 * unit kinds by how they shoot. A value is the index of its name, so each table must keep its
 * enumeration's order, numbered from 0 without gaps. Validity and a unit's own card both rest on
 * these look-ups.
 */
#include "model/game_types.h"

namespace Kestrune {

namespace {

template <size_t N>
std::string_view NameIn(const std::array<std::string_view, N>& names, int32_t v) {
    return v >= 0 && static_cast<size_t>(v) < N ? names[static_cast<size_t>(v)] : std::string_view();
}

template <size_t N>
std::optional<int32_t> ValueIn(const std::array<std::string_view, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i) {
        if (names[i] == name) return static_cast<int32_t>(i);
    }
    return std::nullopt;
}

}  // namespace

std::string_view Name(CardType t) {
    return NameIn(kCardTypeNames, static_cast<int32_t>(t));
}
std::string_view Name(TypeChar t) {
    return NameIn(kTypeCharNames, static_cast<int32_t>(t));
}
std::string_view Name(PlayerState s) {
    return NameIn(kPlayerStateNames, static_cast<int32_t>(s));
}
std::string_view Name(GameState s) {
    return NameIn(kGameStateNames, static_cast<int32_t>(s));
}

std::optional<CardType> CardTypeFromName(std::string_view name) {
    if (auto v = ValueIn(kCardTypeNames, name)) return static_cast<CardType>(*v);
    return std::nullopt;
}

std::optional<TypeChar> TypeCharFromName(std::string_view name) {
    if (auto v = ValueIn(kTypeCharNames, name)) return static_cast<TypeChar>(*v);
    return std::nullopt;
}

// Works because no table holds an empty name.
bool IsValid(CardType t) {
    return !Name(t).empty();
}
bool IsValid(TypeChar t) {
    return !Name(t).empty();
}

// Dragon 7 becomes "Dragon" and then card 15. An invalid kind has an empty name, which matches no
// card.
std::optional<CardType> OwnCardType(TypeChar t) {
    return CardTypeFromName(Name(t));
}

// A new shooting kind needs a case here, and an entry in the two tests below if it aims or uses a
// bow.
std::optional<int> BulletLookIndex(TypeChar t) {
    switch (t) {
        case TypeChar::Dragon:
            return 3;
        case TypeChar::Cannon:
            return 1;
        case TypeChar::Rifle:
        case TypeChar::Pistol:
            return 2;
        case TypeChar::ArcherWood:
        case TypeChar::Archer:
            return 0;
        default:
            return std::nullopt;
    }
}

bool AimsAtTarget(TypeChar t) {
    return t == TypeChar::Dragon || t == TypeChar::Cannon;
}

bool HasBowAnimation(TypeChar t) {
    return t == TypeChar::ArcherWood || t == TypeChar::Archer;
}

}  // namespace Kestrune
