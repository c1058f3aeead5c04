#include "battle/hand_rules.h"

#include <array>
#include <cstdlib>

namespace Kestrune {

namespace {

using C = CardType;

constexpr std::array kKindsEarly{C::PlusN,  C::xN,   C::Sword,     C::Chicken, C::Spider,      C::Bee,
                                 C::Evolve, C::Dino, C::IronArmor, C::Axe,     C::LeatherArmor};
constexpr std::array kKindsMiddle{C::PlusN, C::xN,     C::Sword,      C::Chicken,     C::Spider,
                                  C::Bee,   C::Evolve, C::Dino,       C::IronArmor,   C::GoldArmor,
                                  C::Fox,   C::Pistol, C::ArcherWood, C::Tnt,         C::Meteor,
                                  C::HpUp,  C::Axe,    C::Scythe,     C::LeatherArmor};

// PlusN (0) to Squid (13) and Horse (16) to LeatherArmor (33): no Golem, Dragon or the four
// spider heroes.
constexpr std::array<CardType, 32> MakeLateKinds() {
    std::array<CardType, 32> kinds{};
    size_t n = 0;
    for (int k = static_cast<int>(C::PlusN); k <= static_cast<int>(C::Squid); ++k)
        kinds[n++] = static_cast<C>(k);
    for (int k = static_cast<int>(C::Horse); k <= static_cast<int>(C::LeatherArmor); ++k)
        kinds[n++] = static_cast<C>(k);
    return kinds;
}
constexpr std::array kKindsLate = MakeLateKinds();

constexpr std::array kPlusEarly{-1.0f, 1.0f, 3.0f};
constexpr std::array kPlusLate{-1.0f, 1.0f, 3.0f, 5.0f, 7.0f, -2.0f, -3.0f};
constexpr std::array kXNEarly{2.0f, 3.0f};
constexpr std::array kXNMiddle{2.0f, 3.0f, -2.0f, 4.0f};
constexpr std::array kXNLate{2.0f, 3.0f, -2.0f, 4.0f, 5.0f, -3.0f};

constexpr std::array kStartPlus{1.0f, 3.0f, 5.0f, 7.0f};
constexpr std::array kStartXN{2.0f, 3.0f, 4.0f, 5.0f};

}  // namespace

DealTable DealTableForLevel(int level) {
    if (level >= 31) return {kKindsLate, kPlusLate, kXNLate};
    if (level >= 16) return {kKindsMiddle, kPlusEarly, kXNMiddle};
    return {kKindsEarly, kPlusEarly, kXNEarly};
}

float DealtAmount(CardType kind, float plusAmount, float xNAmount, float templateAmount) {
    switch (kind) {
        case C::PlusN:
            return plusAmount;
        case C::xN:
            return xNAmount;
        case C::Spider:
            return 1.0f;
        case C::Bee:
            return 3.0f;
        case C::Fox:
            return 2.0f;
        default:
            return templateAmount;
    }
}

std::span<const float> StartAmounts(CardType kind) {
    if (kind == C::PlusN) return kStartPlus;
    if (kind == C::xN) return kStartXN;
    return {};
}

FanSlot FanSlotOf(int i, int n, const glm::vec3& anchor) {
    const float s = n < 6 ? 0.5f : 2.5f / static_cast<float>(n);
    const int d = i - n / 2;
    FanSlot slot;
    slot.sortingOrder = i + 1;
    const float z = anchor.z - 0.01f * static_cast<float>(i);
    if (n % 2 == 1) {
        slot.position = {anchor.x + s * static_cast<float>(d),
                         anchor.y - 0.05f * static_cast<float>(std::abs(d)), z};
        slot.angle = -8.0f * static_cast<float>(d);
    } else {
        const float fromMiddle = std::abs(static_cast<float>(i) - (static_cast<float>(n) / 2.0f - 0.5f));
        slot.position = {anchor.x + s * static_cast<float>(d) + s / 2.0f,
                         anchor.y + 0.05f - 0.05f * fromMiddle, z};
        slot.angle = -8.0f * static_cast<float>(d) - 4.0f;
    }
    return slot;
}

}  // namespace Kestrune
