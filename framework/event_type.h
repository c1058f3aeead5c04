// EventType: the kinds of announcement the event bus carries. Only CoinAmountChanged and
// GemAmountChanged are announced today (by the profile, with no data); the others are kept for
// screens that may listen later. Add a kind before Count: the bus sizes its slots from Count.
#pragma once

#include <cstdint>
#include <string_view>

namespace Kestrune {

enum class EventType : int32_t {
    CoinAmountChanged = 0,
    GemAmountChanged,
    ProfileReloaded,
    CharacterSkinChanged,
    ThemeChanged,
    KeyAmountChanged,
    LevelComplete,
    RestartLevel,
    ConfigsLoaded,
    AvaibleItem,
    NewItem,
    LevelPregressChanged,
    ShowBackgroundGameplay,
    BuyCharacter,
    Count  // not a kind: the number of kinds
};

inline constexpr int kEventTypeCount = static_cast<int>(EventType::Count);

// The enumerator's name ("CoinAmountChanged"), or "" for a value outside the kinds.
std::string_view EventTypeName(EventType type);

}  // namespace Kestrune
