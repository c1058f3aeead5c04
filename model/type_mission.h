// The daily-mission kinds (with the battle counter that feeds each) and a mission slot's state.
// Both are 32-bit signed enumerations stored by value in the profile.
#pragma once

#include <cstdint>

namespace Kestrune {

enum class TypeMission : int32_t {
    WinBattles = 0,      // 1 for a won level
    CollectCards = 1,    // cards collected from the track
    UsePlusCard = 2,     // PlusN cards applied on magic circles
    UseEvolveCards = 3,  // Evolve cards applied
    KillSpiders = 4,     // enemy Spider units killed
    LoseBattles = 5,     // 1 for a lost level
};
inline constexpr int kTypeMissionCount = 6;

enum class MissionStatus : int32_t { Empty = 0, Doing = 1, Finished = 2 };

}  // namespace Kestrune
