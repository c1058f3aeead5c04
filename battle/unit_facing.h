// UnitFacing: a fighting unit's turn toward its enemy, once per physics step. A unit walking
// straight at its enemy, or standing before one that stands, keeps its heading: the turn is
// skipped while the way to the enemy points where it pointed at the unit's last turn (to within
// 1e-5 rad, below what rounding already moves it) and nothing else has turned the unit since (a
// shot's turn, a tween). A turn dirties the unit's pose and every child's, so most steps of a
// battle skip it. The heading and rotation of each unit's last turn are kept here, a subsystem of
// the unit's world, by the index of its object's id, in an array of their own.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/object_id.h"
#include "engine/subsystem.h"

namespace Kestrune {

namespace Engine {
class Transform;
class World;
}  // namespace Engine

class UnitFacing : public Engine::Subsystem {
public:
    explicit UnitFacing(Engine::World&) {}

    // Turns `self` (the transform of object `unit`) to look at `to`, unless the skip above holds.
    // `heading`: the unit length way to `to`; null when `to` is at the unit's own position, which
    // gives no direction (the turn then happens only when something else turned the unit).
    void TurnToward(Engine::Transform& self, Engine::ObjectId unit, const glm::vec3& to,
                    const glm::vec3* heading);

private:
    struct LastTurn {
        glm::vec3 heading{0.0f};
        glm::quat rotation{0.0f, 0.0f, 0.0f, 0.0f};  // no rotation: the first step turns
        uint32_t generation = 0;                     // of the unit's id: another object's entry is not used
    };
    std::vector<LastTurn> lastTurn_;
};

}  // namespace Kestrune
