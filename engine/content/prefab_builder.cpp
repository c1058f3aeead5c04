/*
 * Turns a node description into game objects by mutual recursion: BuildNode creates an object and
 * Dress fills it, calling BuildNode for each child with the new object as parent. BuildTemplate
 * starts the same walk from a template root and adds the animator after it. Indices such as mesh
 * and the capsule axis are cast without a range check, so they must arrive in range.
 */
#include "engine/content/prefab_builder.h"

#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace Kestrune::Engine {

namespace {

void Dress(World& world, GameObject& go, const PrefabNode& node) {
    if (!node.tag.empty()) go.SetTag(node.tag);
    go.SetLayer(node.layer);
    go.transform().SetLocalPose(node.position, EulerDegrees(node.rotate), node.scale);
    if (node.mesh >= 0) {
        // The index comes from kPrefabMeshNames, so PrimitiveMesh must keep the same order. With
        // -1 there is no renderer and node.color goes unused.
        auto* renderer = go.AddComponent<MeshRenderer>(static_cast<PrimitiveMesh>(node.mesh));
        renderer->SetColor(node.color);
    }
    if (node.text) {
        auto* text = go.AddComponent<WorldText>();
        text->text = node.text->text;
        text->size = node.text->size;
        text->color = node.text->color;
    }
    if (node.trail) {
        auto* trail = go.AddComponent<Trail>();
        trail->time = node.trail->time;
        trail->startWidth = node.trail->startWidth;
        trail->endWidth = node.trail->endWidth;
        trail->startColor = node.trail->startColor;
        trail->endColor = node.trail->endColor;
    }
    if (node.collider) {
        const PrefabCollider& c = *node.collider;
        // Each case uses its typed pointer for its own setters and stores it here, so that centre
        // and trigger are set in one place. A new shape without a case would leave this null and
        // be dereferenced below.
        Collider* collider = nullptr;
        switch (c.shape) {
            case PrefabCollider::Shape::Box: {
                auto* box = go.AddComponent<BoxCollider>();
                box->SetSize(c.size);
                collider = box;
                break;
            }
            case PrefabCollider::Shape::Sphere: {
                auto* sphere = go.AddComponent<SphereCollider>();
                sphere->SetRadius(c.radius);
                collider = sphere;
                break;
            }
            case PrefabCollider::Shape::Capsule: {
                auto* capsule = go.AddComponent<CapsuleCollider>();
                capsule->SetRadius(c.radius);
                capsule->SetHeight(c.height);
                capsule->SetDirection(static_cast<CapsuleDirection>(c.axis));
                collider = capsule;
                break;
            }
        }
        collider->SetCenter(c.center);
        collider->SetTrigger(c.trigger);
    }
    // kinematic has no effect unless rigidBody is set.
    if (node.rigidBody) go.AddComponent<RigidBody>()->isKinematic = node.kinematic;
    for (const PrefabNode& child : node.children)
        BuildNode(world, child, &go);
    // Switched off last, so that its parts exist; an inactive part runs nothing until shown.
    if (!node.active) go.SetActive(false);
}

}  // namespace

GameObject* BuildNode(World& world, const PrefabNode& node, GameObject* parent) {
    GameObject* go = world.CreateObject(node.name, parent);
    Dress(world, *go, node);
    return go;
}

GameObject* BuildTemplate(World& world, const PrefabData& data) {
    // The template takes data.name; the name of the root node is not used.
    GameObject* root = world.CreateTemplate(data.name);
    Dress(world, *root, data.root);
    // Added after Dress, when the child parts that the tracks name have been built.
    if (data.animator) root->AddComponent<Animator>(data.animator);
    return root;
}

}  // namespace Kestrune::Engine
