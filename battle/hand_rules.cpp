#include "battle/hand_rules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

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
// Three of the seven amounts are negative, against one of three in the early list.
constexpr std::array kPlusLate{-1.0f, 1.0f, 3.0f, 5.0f, 7.0f, -2.0f, -3.0f};
constexpr std::array kXNEarly{2.0f, 3.0f};
constexpr std::array kXNMiddle{2.0f, 3.0f, -2.0f, 4.0f};
constexpr std::array kXNLate{2.0f, 3.0f, -2.0f, 4.0f, 5.0f, -3.0f};

constexpr std::array kStartPlus{1.0f, 3.0f, 5.0f, 7.0f};
constexpr std::array kStartXN{2.0f, 3.0f, 4.0f, 5.0f};

}  // namespace

// The highest limit is tested first, so level 20 fails 31, passes 16 and gets the middle kinds
// with the early PlusN amounts. The spans point at constants of this file and stay valid after the
// return.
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

namespace {

// The fan with spacing `s`, its turn and droop scaled by `bend` (1 is the plain fan) and raised
// by `lift`.
FanSlot ShapedSlot(int i, int n, const glm::vec3& anchor, float s, float bend, float lift) {
    const int d = i - n / 2;
    FanSlot slot;
    slot.sortingOrder = i + 1;
    const float z = anchor.z - 0.01f * static_cast<float>(i);
    if (n % 2 == 1) {
        slot.position = {anchor.x + s * static_cast<float>(d),
                         anchor.y + lift - bend * 0.05f * static_cast<float>(std::abs(d)), z};
        slot.angle = bend * -8.0f * static_cast<float>(d);
    } else {
        const float fromMiddle = std::abs(static_cast<float>(i) - (static_cast<float>(n) / 2.0f - 0.5f));
        slot.position = {anchor.x + s * static_cast<float>(d) + s / 2.0f,
                         anchor.y + lift + bend * (0.05f - 0.05f * fromMiddle), z};
        slot.angle = bend * (-8.0f * static_cast<float>(d) - 4.0f);
    }
    return slot;
}

float PlainSpacing(int n) {
    return n < 6 ? 0.5f : 2.5f / static_cast<float>(n);
}

// Where the faces of a fan shaped so reach in the view: the widest |x| as a fraction of the view's
// half width, and how far the fan must rise (holder units) for its lowest corner to stay
// `margin` (a fraction of the half height) above the view's bottom edge.
struct FanExtent {
    float halfWidth = 0.0f;
    float lift = 0.0f;
};

FanExtent ExtentOf(int n, const glm::vec3& anchor, const FanFrame& frame, float s, float bend, float margin) {
    FanExtent e;
    for (int i = 0; i < n; ++i) {
        const FanSlot slot = ShapedSlot(i, n, anchor, s, bend, 0.0f);
        const float a = glm::radians(slot.angle), c = std::cos(a), sn = std::sin(a);
        for (const float cx : {-1.0f, 1.0f}) {
            for (const float cy : {-1.0f, 1.0f}) {
                const glm::vec2 p = frame.faceCentre + glm::vec2(cx, cy) * frame.faceHalf;
                const glm::vec3 local{slot.position.x + p.x * c - p.y * sn,
                                      slot.position.y + p.x * sn + p.y * c, slot.position.z};
                const glm::vec3 view = frame.origin + frame.scale * local;
                if (!(view.z > 0.0f)) continue;
                const float halfHeight = view.z * frame.tanHalfHeight;
                e.halfWidth = std::max(e.halfWidth, std::abs(view.x) / (halfHeight * frame.aspect));
                e.lift = std::max(e.lift, ((margin - 1.0f) * halfHeight - view.y) / frame.scale);
            }
        }
    }
    return e;
}

}  // namespace

FanSlot FanSlotOf(int i, int n, const glm::vec3& anchor) {
    return ShapedSlot(i, n, anchor, PlainSpacing(n), 1.0f, 0.0f);
}

FanSlot FittedFanSlot(int i, int n, const glm::vec3& anchor, const FanFrame& frame) {
    const float plain = PlainSpacing(n);
    if (!(frame.tanHalfHeight > 0.0f && frame.aspect > 0.0f && frame.scale > 0.0f))
        return FanSlotOf(i, n, anchor);
    // Every face keeps this fraction of the view's half size free of its edges.
    constexpr float kMargin = 0.02f;
    constexpr float kWidth = 1.0f - kMargin;
    const FanExtent asGiven = ExtentOf(n, anchor, frame, plain, 1.0f, kMargin);
    if (n <= 7 || asGiven.halfWidth <= kWidth) return ShapedSlot(i, n, anchor, plain, 1.0f, asGiven.lift);
    // Narrow the fan's angle down to a quarter of the plain one.
    constexpr float kLeastBend = 0.25f;
    for (float bend = 0.95f; bend >= kLeastBend - 1e-4f; bend -= 0.05f) {
        const FanExtent e = ExtentOf(n, anchor, frame, plain, bend, kMargin);
        if (e.halfWidth <= kWidth) return ShapedSlot(i, n, anchor, plain, bend, e.lift);
    }
    // Then draw the cards closer; at the least spacing a quarter of a face's width stays uncovered.
    const float least = 0.5f * frame.faceHalf.x;
    float s = plain;
    FanExtent e = ExtentOf(n, anchor, frame, s, kLeastBend, kMargin);
    while (e.halfWidth > kWidth && s * 0.95f >= least) {
        s *= 0.95f;
        e = ExtentOf(n, anchor, frame, s, kLeastBend, kMargin);
    }
    if (e.halfWidth <= kWidth) return ShapedSlot(i, n, anchor, s, kLeastBend, e.lift);
    // Still too wide: the cards stand upright side by side.
    return ShapedSlot(i, n, anchor, s, 0.0f, ExtentOf(n, anchor, frame, s, 0.0f, kMargin).lift);
}

}  // namespace Kestrune
