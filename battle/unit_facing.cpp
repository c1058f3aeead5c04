// UnitFacing: the skipped turns of fighting units. See unit_facing.h.
#include "battle/unit_facing.h"

#include "engine/transform.h"

namespace Kestrune {

// Calls LookAt only when the remembered heading or rotation no longer matches, then stores both;
// the rotation is read back after the turn, so the next call's exact comparison holds unless
// something else has moved it.
void UnitFacing::TurnToward(Engine::Transform& self, Engine::ObjectId unit, const glm::vec3& to,
                            const glm::vec3* heading) {
    if (unit.index >= lastTurn_.size()) lastTurn_.resize(static_cast<size_t>(unit.index) + 1);
    LastTurn& last = lastTurn_[unit.index];
    if (last.generation != unit.generation)
        last = LastTurn{glm::vec3(0.0f), glm::quat(0.0f, 0.0f, 0.0f, 0.0f), unit.generation};
    const glm::vec3 now = heading != nullptr ? *heading : last.heading;
    const glm::vec3 change = now - last.heading;
    // The dot is a squared length: 1e-10 here means a 1e-5 difference.
    if (self.localRotation() != last.rotation || glm::dot(change, change) > 1e-10f) {
        self.LookAt(to);
        last.heading = now;
        last.rotation = self.localRotation();
    }
}

}  // namespace Kestrune
