/*
 * Reads prefab and animator descriptions from content nodes into structs. ReadPrefab reads the
 * part tree first and the animator second, then checks each track path against the finished tree.
 * Problems are logged through the node's reader while reading goes on with fallbacks, so a
 * returned struct does not prove that the content was valid; the caller has to ask the reader's
 * ok().
 */
#include "engine/content/prefab_data.h"

#include <fmt/format.h>

namespace Kestrune::Engine {

namespace {

// Must keep the order of PrefabCollider::Shape, since ReadCollider casts the index.
constexpr std::array<std::string_view, 3> kShapes{"box", "sphere", "capsule"};
constexpr std::array<std::string_view, 3> kAxes{"x", "y", "z"};
// Must keep the order of AnimatedProperty, since ReadTrack casts the index.
constexpr std::array<std::string_view, 3> kProperties{"position", "rotation", "scale"};

PrefabCollider ReadCollider(const ContentNode& n) {
    PrefabCollider c;
    // A missing or unknown shape is reported and gives index 0, so reading goes on as for a box.
    c.shape = static_cast<PrefabCollider::Shape>(n["shape"].Choice(kShapes));
    c.center = n.Optional("center").Vec3(glm::vec3(0.0f));
    c.trigger = n.Optional("trigger").Bool(true);
    switch (c.shape) {
        case PrefabCollider::Shape::Box: {
            const ContentNode size = n["size"];
            c.size = size.Vec3(glm::vec3(1.0f));
            // An absent size has already been reported, so it is not judged again. One bad side is
            // enough: [1, 0, 2] fails.
            if (size.exists() && (c.size.x <= 0.0f || c.size.y <= 0.0f || c.size.z <= 0.0f)) {
                size.Fail("three sizes greater than 0");
            }
            break;
        }
        case PrefabCollider::Shape::Sphere:
            c.radius = n["radius"].Float(0.001f, 1000.0f, 0.5f);
            break;
        case PrefabCollider::Shape::Capsule:
            c.radius = n["radius"].Float(0.001f, 1000.0f, 0.5f);
            c.height = n["height"].Float(0.001f, 1000.0f, 2.0f);
            c.axis = n.Optional("axis").Choice(kAxes, 1);
            break;
    }
    return c;
}

AnimationTrack ReadTrack(const ContentNode& n) {
    AnimationTrack t;
    t.path = n.Optional("path").String();
    t.property = static_cast<AnimatedProperty>(n["property"].Choice(kProperties));
    // Lies below the lowest allowed time, so a first key at 0 passes. Times may repeat but not go
    // back: 0, 2, 2 passes, while 0, 2, 1 is reported at the third key.
    float last = -1.0f;
    for (const ContentNode& key : n["keys"].Elements()) {
        const std::vector<ContentNode> pair = key.Elements();
        // Must come before pair[0] and pair[1] are used. A key that is not an array gives an empty
        // list and is dropped here too.
        if (pair.size() != 2) {
            key.Fail("a key [time, [x, y, z]]");
            continue;
        }
        Keyframe k;
        k.time = pair[0].Float(0.0f, 3600.0f);
        k.value = pair[1].Vec3();
        if (k.time < last) pair[0].Fail(fmt::format("a time of {} or more (keys go in time order)", last));
        last = k.time;
        t.keys.push_back(k);
    }
    // Has is asked first because a missing "keys" was reported by the lookup above, and a second
    // lookup would log it again.
    if (t.keys.empty() && n.Has("keys")) n["keys"].Report("expected at least one key");
    return t;
}

}  // namespace

const PrefabNode* PrefabNode::Find(std::string_view path) const {
    // Lets a track without a path address the root, and ends the recursion for a path with a
    // trailing slash.
    if (path.empty()) return this;
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const PrefabNode& c : children) {
        // "Body/Arm" splits at 4: the child Body is asked for "Arm", which has no slash, so its
        // child Arm is returned. The first sibling with a matching name decides; later ones of the
        // same name are not tried.
        if (c.name == head) return slash == std::string_view::npos ? &c : c.Find(path.substr(slash + 1));
    }
    return nullptr;
}

PrefabNode ReadPrefabNode(const ContentNode& n) {
    PrefabNode p;
    p.name = n["name"].Name();
    p.tag = n.Optional("tag").String();
    p.layer = n.Optional("layer").Int(0, 31, 0);
    p.active = n.Optional("active").Bool(true);
    p.position = n.Optional("position").Vec3(glm::vec3(0.0f));
    p.rotate = n.Optional("rotate").Vec3(glm::vec3(0.0f));
    p.scale = n.Optional("scale").Vec3(glm::vec3(1.0f));
    // Has keeps an absent mesh at -1, whereas an unknown name is reported and gives index 0, the
    // first mesh.
    if (n.Has("mesh")) p.mesh = n["mesh"].Choice(kPrefabMeshNames);
    p.color = n.Optional("color").Color(glm::vec4(1.0f));
    if (n.Has("text")) {
        const ContentNode t = n["text"];
        p.text = PrefabText{t["text"].String(), t.Optional("size").Float(0.01f, 100.0f, 0.5f),
                            t.Optional("color").Color(glm::vec4(1.0f))};
    }
    if (n.Has("trail")) {
        const ContentNode t = n["trail"];
        // Its member defaults serve as the fallbacks below, so they are set in the struct alone.
        PrefabTrail trail;
        trail.time = t.Optional("time").Float(0.01f, 60.0f, trail.time);
        trail.startWidth = t.Optional("startWidth").Float(0.0f, 100.0f, trail.startWidth);
        trail.endWidth = t.Optional("endWidth").Float(0.0f, 100.0f, trail.endWidth);
        trail.startColor = t.Optional("startColor").Color(trail.startColor);
        trail.endColor = t.Optional("endColor").Color(trail.endColor);
        p.trail = trail;
    }
    if (n.Has("collider")) p.collider = ReadCollider(n["collider"]);
    // The key alone turns the body on: an empty object gives a body that is not kinematic.
    if (n.Has("rigidBody")) {
        const ContentNode b = n["rigidBody"];
        p.rigidBody = true;
        p.kinematic = b.Optional("kinematic").Bool(false);
    }
    // An absent list has no elements, which ends the recursion at a leaf.
    for (const ContentNode& c : n.Optional("children").Elements())
        p.children.push_back(ReadPrefabNode(c));
    return p;
}

std::shared_ptr<AnimatorController> ReadAnimator(const ContentNode& n) {
    auto controller = std::make_shared<AnimatorController>();
    for (const ContentNode& s : n["states"].Elements()) {
        AnimatorState state;
        state.name = s["name"].Name();
        state.speed = s.Optional("speed").Float(0.0f, 100.0f, 1.0f);
        state.next = s.Optional("next").String();
        state.clip.loop = s.Optional("loop").Bool(false);
        state.clip.length = s.Optional("length").Float(0.0f, 3600.0f, 0.0f);
        for (const ContentNode& t : s.Optional("tracks").Elements())
            state.clip.tracks.push_back(ReadTrack(t));
        controller->states.push_back(std::move(state));
    }
    // Used after the loop above has stored all states, so that a state's next may name one further
    // down the list.
    const auto known = [&](const std::string& name) { return controller->FindState(name) != nullptr; };
    for (size_t i = 0; i < controller->states.size(); ++i) {
        const std::string& next = controller->states[i].next;
        if (!next.empty() && !known(next)) {
            // The first loop stores one state per element, so i fits both lists. next is not empty
            // here, so its key exists and the lookup adds no error of its own.
            n["states"].Elements()[i]["next"].Fail("the name of a state of this animator");
        }
    }
    for (const ContentNode& t : n.Optional("transitions").Elements()) {
        AnimatorTransition tr;
        tr.trigger = t["trigger"].Name();
        tr.from = t.Optional("from").String();
        tr.to = t["to"].Name();
        // An empty from is accepted unchecked, while an empty to was already reported by Name().
        if (!tr.from.empty() && !known(tr.from)) t["from"].Fail("the name of a state of this animator");
        if (!tr.to.empty() && !known(tr.to)) t["to"].Fail("the name of a state of this animator");
        controller->transitions.push_back(std::move(tr));
    }
    controller->entryState = n.Optional("entry").String();
    if (!controller->entryState.empty() && !known(controller->entryState)) {
        n["entry"].Fail("the name of a state of this animator");
    }
    return controller;
}

PrefabData ReadPrefab(const ContentNode& n, std::string name) {
    PrefabData data;
    data.name = std::move(name);
    data.root = ReadPrefabNode(n["root"]);
    if (n.Has("animator")) {
        const ContentNode a = n["animator"];
        data.animator = ReadAnimator(a);
        // Every track must move a part that exists, or the clip silently does nothing.
        const std::vector<ContentNode> states = a["states"].Elements();
        for (size_t s = 0; s < data.animator->states.size() && s < states.size(); ++s) {
            const auto& tracks = data.animator->states[s].clip.tracks;
            for (size_t t = 0; t < tracks.size(); ++t) {
                // An empty path finds the root, so a failed search means that a path was given and
                // the lookups below find their keys. ReadAnimator keeps one track per element, so
                // t fits both lists.
                if (data.root.Find(tracks[t].path) == nullptr) {
                    states[s]["tracks"].Elements()[t]["path"].Fail("the path of a part of this model");
                }
            }
        }
    }
    return data;
}

}  // namespace Kestrune::Engine
