// Collider registration with the world's physics and the body lookup.
#include "engine/physics/collider.h"

#include "engine/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/world.h"

namespace Kestrune::Engine {

// Searches from the collider's own object up through its parents, and the nearest active, enabled
// body wins. A disabled body does not stop the search.
RigidBody* Collider::attachedRigidbody() const {
    for (const GameObject* go = &gameObject(); go != nullptr; go = go->parent()) {
        if (RigidBody* body = go->GetComponent<RigidBody>(); body != nullptr && body->isActiveAndEnabled())
            return body;
    }
    return nullptr;
}

void Collider::SetTrigger(bool trigger) {
    isTrigger_ = trigger;
    // A negative handle means not registered; the flag is then only stored, with nobody to notify.
    if (handle_ >= 0) {
        if (PhysicsWorld* physics = gameObject().world().TryGet<PhysicsWorld>()) physics->NoteTrigger(*this);
    }
}

void Collider::ShapeChanged() {
    if (handle_ >= 0) {
        if (PhysicsWorld* physics = gameObject().world().TryGet<PhysicsWorld>())
            physics->NoteShapeChanged(*this);
    }
}

void Collider::OnEnable() {
    if (World* world = World::Current()) world->Get<PhysicsWorld>().Register(*this);
}

void Collider::OnDisable() {
    // Without a registration there is nothing to undo, and a missing world or physics is passed
    // over quietly.
    if (handle_ < 0) return;
    if (World* world = World::Current()) {
        if (PhysicsWorld* physics = world->TryGet<PhysicsWorld>()) physics->Unregister(*this);
    }
}

}  // namespace Kestrune::Engine
