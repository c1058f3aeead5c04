// Object trees described as data: a model made of primitive parts with colours, optional world
// text, colliders and a rigid body, and the animator clips that move its parts. Content files of
// units, castles, kings, track objects and effects are read into PrefabData and turned into engine
// templates by BuildPrefab (prefab_builder.h).
//
//   {"name": "Body", "mesh": "Capsule", "position": [0, 1, 0], "scale": [1, 1.4, 1], "color": "#3a9a3a",
//    "children": [{"name": "Head", "mesh": "Sphere", ...}]}
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/animation/animation_clip.h"
#include "engine/content/content_reader.h"

namespace Kestrune::Engine {

inline constexpr std::array<std::string_view, 7> kPrefabMeshNames{"Cube", "Sphere", "Capsule", "Cylinder",
                                                                  "Cone", "Plane",  "Quad"};

struct PrefabCollider {
    enum class Shape { Box, Sphere, Capsule };
    Shape shape = Shape::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};  // box
    float radius = 0.5f;   // sphere and capsule
    float height = 2.0f;   // capsule, end to end
    int axis = 1;          // capsule: 0 x, 1 y, 2 z
    bool trigger = true;
};

struct PrefabText {
    std::string text;
    float size = 0.5f;  // world units
    glm::vec4 color{1.0f};
};

struct PrefabTrail {
    float time = 0.5f;        // seconds a point stays
    float startWidth = 0.2f;  // world units
    float endWidth = 0.0f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
};

struct PrefabNode {
    std::string name;
    std::string tag;  // "" keeps the engine's default
    int layer = 0;
    bool active = true;
    glm::vec3 position{0.0f};
    glm::vec3 rotate{0.0f};  // Euler degrees
    glm::vec3 scale{1.0f};
    int mesh = -1;  // index into kPrefabMeshNames, -1 for none
    glm::vec4 color{1.0f};
    std::optional<PrefabText> text;
    std::optional<PrefabTrail> trail;
    std::optional<PrefabCollider> collider;
    bool rigidBody = false;
    bool kinematic = false;
    std::vector<PrefabNode> children;

    // The node at a path of child names ("Body/Arm"), or null.
    const PrefabNode* Find(std::string_view path) const;
};

struct PrefabData {
    std::string name;
    PrefabNode root;
    // Clips of the animator on the root (null for none); tracks name child paths of the root.
    std::shared_ptr<AnimatorController> animator;
};

// Reads one node (and its children) at `node`; errors go to the node's reader.
PrefabNode ReadPrefabNode(const ContentNode& node);
// Reads an animator description: {"entry", "states": [...], "transitions": [...]}.
std::shared_ptr<AnimatorController> ReadAnimator(const ContentNode& node);
// Reads {"root": node, "animator": ...} and checks that every track names a part of the model.
PrefabData ReadPrefab(const ContentNode& node, std::string name);

}  // namespace Kestrune::Engine
