// Engine layer numbers the game uses and their single-bit masks (1 shifted left by the layer),
// for ray casts and collider filters.
#pragma once

#include <cstdint>

namespace Kestrune {

struct Layers {
    static constexpr int Default = 0;
    static constexpr int TransparentFX = 1;
    static constexpr int Ignore_Raycast = 2;
    static constexpr int Water = 4;
    static constexpr int UI = 5;
    static constexpr int Ground = 6;
    static constexpr int Card = 7;
    static constexpr int Bullet = 8;

    static constexpr uint32_t Mask(int layer) { return 1u << layer; }
    static constexpr uint32_t DefaultMask = 1u << Default;
    static constexpr uint32_t TransparentFXMask = 1u << TransparentFX;
    static constexpr uint32_t Ignore_RaycastMask = 1u << Ignore_Raycast;
    static constexpr uint32_t WaterMask = 1u << Water;
    static constexpr uint32_t UIMask = 1u << UI;
    static constexpr uint32_t GroundMask = 1u << Ground;
    static constexpr uint32_t CardMask = 1u << Card;
    static constexpr uint32_t BulletMask = 1u << Bullet;
};

}  // namespace Kestrune
