// Kinds of the track's gates and traps.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace Kestrune {

// A gate gives a random card (PlusCard) or takes one (MinusCard).
enum class GateType : int32_t { PlusCard = 0, MinusCard = 1 };
inline constexpr std::array<std::string_view, 2> kGateTypeNames{"PlusCard", "MinusCard"};

// The look and break behaviour of a breakable trap.
enum class TypeTrap : int32_t { Cube = 0, Hammer = 1, Door = 2, Spike = 3 };
inline constexpr std::array<std::string_view, 4> kTypeTrapNames{"Cube", "Hammer", "Door", "Spike"};

}  // namespace Kestrune
