// Models described as data: read, checked, and built into templates that Instantiate copies.
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/content/prefab_builder.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/world.h"

namespace Kestrune::Engine {
namespace {

// Takes one model, written as JSON text, from data to a live unit, and checks what is reported
// when the data is bad. Both tests parse this text and hand it to a ContentReader, which collects
// errors while ReadPrefab turns the JSON into PrefabData. The first test then builds a template in
// a World and checks a copy of it. The second spoils five fields of its own parsed copy and
// compares the whole error list. The names, paths and numbers checked below come from this text,
// so change them together.
const char* kChicken = R"({
  "root": {"name": "Chicken", "tag": "Player", "layer": 8,
           "collider": {"shape": "capsule", "radius": 0.4, "height": 1.2, "center": [0, 0.6, 0]},
           "rigidBody": {"kinematic": false},
           "children": [
             {"name": "Body", "mesh": "Sphere", "position": [0, 0.5, 0], "scale": [0.8, 0.7, 1], "color": "#ffffff",
              "children": [{"name": "Beak", "mesh": "Cone", "position": [0, 0.1, 0.5], "rotate": [90, 0, 0],
                            "scale": [0.2, 0.3, 0.2], "color": "#ffb000"}]},
             {"name": "Sword", "mesh": "Cube", "active": false, "scale": [0.1, 0.8, 0.1],
              "trail": {"time": 0.3, "startWidth": 0.1, "startColor": "#ff000080"}},
             {"name": "Label", "position": [0, 1.6, 0], "text": {"text": "100", "size": 0.4}}]},
  "animator": {"entry": "Idle",
    "states": [{"name": "Idle", "loop": true, "length": 1,
                "tracks": [{"path": "Body", "property": "position", "keys": [[0, [0, 0.5, 0]], [0.5, [0, 0.55, 0]], [1, [0, 0.5, 0]]]}]},
               {"name": "Dead", "tracks": [{"path": "Body", "property": "rotation", "keys": [[0, [0, 0, 0]], [0.4, [0, 0, 90]]]}]}],
    "transitions": [{"trigger": "Die", "to": "Dead"}]}
})";

TEST(Prefab, ReadsAndBuildsATemplateThatRunsOnlyAsACopy) {
    auto json = nlohmann::json::parse(kChicken);
    ContentReader reader("units/chicken.json", json);
    PrefabData data = ReadPrefab(reader.root(), "units/chicken");
    // Stops the test on a failed read. The message is evaluated only then, so front() is not
    // called on an empty error list.
    ASSERT_TRUE(reader.ok()) << reader.errors().front();
    ASSERT_NE(data.root.Find("Body/Beak"), nullptr);

    World world;
    GameObject* tpl = BuildTemplate(world, data);
    // The key is the id given to ReadPrefab, not the root's name, which is "Chicken".
    EXPECT_EQ(world.FindTemplate("units/chicken"), tpl);
    EXPECT_FALSE(tpl->activeInHierarchy());

    GameObject* unit = world.Instantiate(*tpl, {2, 0, 30}, EulerDegrees(0, 180, 0));
    EXPECT_EQ(unit->tag(), "Player");
    EXPECT_EQ(unit->layer(), 8);
    auto* capsule = unit->GetComponent<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_FLOAT_EQ(capsule->height(), 1.2f);
    // The JSON does not mention triggers, so this pins the default for a model's collider.
    EXPECT_TRUE(capsule->isTrigger());
    EXPECT_NE(unit->GetComponent<RigidBody>(), nullptr);
    GameObject* beak = unit->FindChild("Body")->FindChild("Beak");
    ASSERT_NE(beak, nullptr);
    EXPECT_EQ(beak->GetComponent<MeshRenderer>()->mesh, PrimitiveMesh::Cone);
    // Green of #ffb000: hex b0 is 176, so 176 / 255 = 0.690.
    EXPECT_NEAR(beak->GetComponent<MeshRenderer>()->color().y, 176.0f / 255.0f, 1e-5f);
    EXPECT_FALSE(unit->FindChild("Sword")->activeSelf()) << "equipment starts hidden";
    auto* trail = unit->FindChild("Sword")->GetComponent<Trail>();
    ASSERT_NE(trail, nullptr);
    EXPECT_FLOAT_EQ(trail->time, 0.3f);
    // The fourth byte of #ff000080 is alpha: hex 80 is 128, so 128 / 255 = 0.502.
    EXPECT_NEAR(trail->startColor.w, 128.0f / 255.0f, 1e-5f);
    EXPECT_EQ(unit->FindChild("Label")->GetComponent<WorldText>()->text, "100");

    auto* anim = unit->GetComponent<Animator>();
    ASSERT_NE(anim, nullptr);
    world.Frame(0.02);
    EXPECT_EQ(anim->currentState(), "Idle");
    // The trigger switches the state at once, with no frame needed in between.
    anim->SetTrigger("Die");
    EXPECT_EQ(anim->currentState(), "Dead");
    // 30 frames of 0.02 s make 0.6 s, past the last key at 0.4 s. Dead does not ask to loop, so
    // the part should hold its final 90 degrees.
    for (int i = 0; i < 30; ++i)
        world.Frame(0.02);
    EXPECT_NEAR(unit->FindChild("Body")->transform().localEulerAngles().z, 90.0f, 0.01f)
        << "the clip carried the part to its last key";
}

TEST(Prefab, BadModelsNameThePlace) {
    auto json = nlohmann::json::parse(kChicken);
    json["root"]["children"][0]["mesh"] = "Pyramid";
    json["root"]["collider"]["radius"] = 0;
    json["animator"]["states"][0]["tracks"][0]["path"] = "Body/Tail";
    json["animator"]["states"][1]["tracks"][0]["keys"][1][0] = -1;
    json["animator"]["transitions"][0]["to"] = "Gone";
    ContentReader reader("units/chicken.json", json);
    // Reading goes on after an error, so one call gathers all five.
    ReadPrefab(reader.root(), "units/chicken");
    // The order counts too: the bad track path comes last, after the transition, although its
    // state stands earlier in the JSON.
    const std::vector<std::string> expected{
        "units/chicken.json: /root/collider/radius: expected a number from 0.001 to 1000, found 0",
        "units/chicken.json: /root/children/0/mesh: expected one of \"Cube\", \"Sphere\", \"Capsule\", "
        "\"Cylinder\", "
        "\"Cone\", \"Plane\", \"Quad\", found \"Pyramid\"",
        "units/chicken.json: /animator/states/1/tracks/0/keys/1/0: expected a number from 0 to 3600, found "
        "-1",
        "units/chicken.json: /animator/transitions/0/to: expected the name of a state of this animator, "
        "found \"Gone\"",
        "units/chicken.json: /animator/states/0/tracks/0/path: expected the path of a part of this model, "
        "found "
        "\"Body/Tail\"",
    };
    EXPECT_EQ(reader.errors(), expected);
}

}  // namespace
}  // namespace Kestrune::Engine
