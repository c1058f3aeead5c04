// RigidBody registration with the world's physics.
#include "engine/physics/rigid_body.h"

#include "engine/physics/physics_world.h"
#include "engine/world.h"

namespace Kestrune::Engine {

// Enters the body in the current world's PhysicsWorld on enable and takes it out on disable;
// without a world nothing happens.
void RigidBody::OnEnable() {
    if (World* world = World::Current()) world->Get<PhysicsWorld>().Register(*this);
}

void RigidBody::OnDisable() {
    // A negative index means it is in no list.
    if (index_ < 0) return;
    if (World* world = World::Current()) {
        if (PhysicsWorld* physics = world->TryGet<PhysicsWorld>()) physics->Unregister(*this);
    }
}

}  // namespace Kestrune::Engine
