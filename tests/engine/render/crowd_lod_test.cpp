// Crowd figures' pictures: a far figure is drawn as the picture of its kind, and a figure whose
// parts are switched (armour put on, a weapon changed) gets the picture of its new look.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/game_object.h"
#include "engine/render/crowd_lod.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_components.h"
#include "engine/render/render_frame.h"
#include "engine/world.h"

namespace Kestrune::Engine {
namespace {

class CrowdLodTest : public ::testing::Test {
protected:
    CrowdLodTest() {
        GameObject* cam = world.CreateObject("Camera");
        cam->transform().SetPosition({0, 1, -10});
        cam->AddComponent<Camera>();
    }
    // A figure far down the view (a picture at the default bands): a body, a head and armour
    // that starts off.
    CrowdLod* Figure(float x, GameObject** armour) {
        GameObject* root = world.CreateObject("Soldier");
        root->transform().SetPosition({x, 0, 150});
        auto part = [&](const char* name, PrimitiveMesh mesh, glm::vec3 at, glm::vec3 scale,
                        glm::vec4 color) {
            GameObject* go = world.CreateObject(name, root);
            go->transform().SetLocalPose(at, glm::quat(1, 0, 0, 0), scale);
            go->AddComponent<MeshRenderer>(mesh, Material::Create(name, color));
            return go;
        };
        part("Body", PrimitiveMesh::Cube, {0, 0.9f, 0}, {0.6f, 0.9f, 0.4f}, {0.2f, 0.4f, 0.9f, 1});
        part("Head", PrimitiveMesh::Sphere, {0, 1.6f, 0}, {0.4f, 0.4f, 0.4f}, {1, 0.8f, 0.6f, 1});
        *armour =
            part("Armour", PrimitiveMesh::Cube, {0, 0.9f, 0}, {0.7f, 0.8f, 0.5f}, {0.9f, 0.7f, 0.1f, 1});
        (*armour)->SetActive(false);
        auto* crowd = root->AddComponent<CrowdLod>();
        crowd->SetKind("tests/soldier");
        return crowd;
    }
    RenderFrame Collect() {
        RenderFrame frame;
        builder.Build(world, 540, 960, frame);
        return frame;
    }
    // The armour's colour among the baked parts of the frame.
    static bool BakedArmour(const RenderFrame& frame) {
        for (const MeshBatch& b : frame.bakeBatches) {
            if (b.material->color == glm::vec4(0.9f, 0.7f, 0.1f, 1)) return true;
        }
        return false;
    }

    World world;
    RenderFrameBuilder builder;
};

TEST_F(CrowdLodTest, AFiguresPictureFollowsTheLookOfItsParts) {
    GameObject* armourA = nullptr;
    GameObject* armourB = nullptr;
    Figure(-1.0f, &armourA);
    Figure(1.0f, &armourB);
    world.Frame(0.02);
    RenderFrame first = Collect();
    ASSERT_EQ(first.impostors.size(), 2u) << "both far figures are pictures";
    EXPECT_FALSE(first.bakes.empty());
    EXPECT_FALSE(BakedArmour(first));
    EXPECT_EQ(first.impostors[0].uv, first.impostors[1].uv) << "one kind, one look: one picture";
    const glm::vec4 plain = first.impostors[0].uv;

    armourB->SetActive(true);  // an armour card on one of them
    RenderFrame armoured = Collect();
    ASSERT_EQ(armoured.impostors.size(), 2u);
    EXPECT_TRUE(BakedArmour(armoured)) << "the new look is pictured with its armour";
    EXPECT_EQ(armoured.impostors[0].uv, plain) << "the other keeps its picture";
    EXPECT_NE(armoured.impostors[1].uv, plain) << "the armoured one shows another picture";

    armourB->SetActive(false);  // back to the first look: its picture is there already
    RenderFrame back = Collect();
    EXPECT_TRUE(back.bakes.empty());
    EXPECT_EQ(back.impostors[1].uv, plain);
}

TEST_F(CrowdLodTest, BothArmiesAreCountedAtEverySizeOfTheView) {
    // A soldier of each side a third of the way down the view: small enough at 960 pixels high
    // that its label gives way to its army's count, and so at every taller view.
    GameObject* armour = nullptr;
    for (int side : {0, 1}) {
        CrowdLod* figure = Figure(side == 0 ? -2.0f : 2.0f, &armour);
        figure->transform().SetPosition({side == 0 ? -2.0f : 2.0f, 0, 23});
        figure->side = side;
    }
    for (glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(720, 1280), glm::ivec2(1080, 1920)}) {
        RenderFrame frame;
        builder.Build(world, size.x, size.y, frame);
        std::vector<int> sides;
        for (const ArmyCount& a : frame.armies)
            sides.push_back(a.side);
        EXPECT_EQ(sides, (std::vector<int>{0, 1})) << size.x << " x " << size.y;
    }
}

// Two plates' boxes share some area.
bool PlatesOverlap(const ArmyCount& a, const ArmyCount& b) {
    const glm::vec2 apart = glm::abs(a.screen - b.screen), reach = (a.size + b.size) * 0.5f;
    return apart.x < reach.x && apart.y < reach.y;
}

TEST_F(CrowdLodTest, ArmyCountsStayInsideTheViewAndNeverCoverEachOther) {
    // Both armies in one spot (where they meet), then in one spot on the left edge of the view
    // (their heads seen right on it); the plates must read in full inside the view, side 0's under
    // side 1's, at every size of it.
    struct Case {
        const char* where;
        float left;  // the spot's share of the view's half width, to the left of its middle
    };
    std::vector<CrowdLod*> figures;
    GameObject* armour = nullptr;
    for (int side : {0, 1}) {
        for (int i = 0; i < 12; ++i) {  // 12 and 12: two-digit plates
            CrowdLod* f = Figure(0.0f, &armour);
            f->side = side;
            figures.push_back(f);
        }
    }
    for (const Case& c : {Case{"meeting", 0.0f}, Case{"at the left edge", 1.0f}}) {
        for (glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(1280, 720), glm::ivec2(1080, 1920)}) {
            // The camera 160 units back, its view 60 degrees high.
            const float halfWidth = 160.0f * std::tan(glm::radians(30.0f)) * size.x / size.y;
            for (size_t i = 0; i < figures.size(); ++i) {
                figures[i]->transform().SetPosition(
                    {-c.left * halfWidth + 0.1f * static_cast<float>(i % 3), 0, 150});
            }
            RenderFrame frame;
            builder.Build(world, size.x, size.y, frame);
            ASSERT_EQ(frame.armies.size(), 2u) << c.where << " " << size.x << " x " << size.y;
            const ArmyCount& mine = frame.armies[0].side == 0 ? frame.armies[0] : frame.armies[1];
            const ArmyCount& theirs = frame.armies[0].side == 0 ? frame.armies[1] : frame.armies[0];
            EXPECT_EQ(mine.count, 12);
            EXPECT_FALSE(PlatesOverlap(mine, theirs)) << c.where << " " << size.x << " x " << size.y;
            EXPECT_LT(mine.screen.y, theirs.screen.y) << c.where << ": side 0's plate is the lower";
            for (const ArmyCount& a : frame.armies) {
                EXPECT_GE(a.screen.x - a.size.x * 0.5f, 0.0f) << c.where << " " << size.x << " x " << size.y;
                EXPECT_GE(a.screen.y - a.size.y * 0.5f, 0.0f) << c.where << " " << size.x << " x " << size.y;
                EXPECT_LE(a.screen.x + a.size.x * 0.5f, size.x)
                    << c.where << " " << size.x << " x " << size.y;
                EXPECT_LE(a.screen.y + a.size.y * 0.5f, size.y)
                    << c.where << " " << size.x << " x " << size.y;
                EXPECT_NEAR(a.size.y / size.y, 30.0f / 960.0f, 1e-4f) << "the plate grows with the view";
            }
        }
    }
}

TEST_F(CrowdLodTest, LabelsThatGiveWayLeaveTheArmyCountFree) {
    ASSERT_TRUE(world.Get<RenderAssets>().LoadFont(KESTRUNE_CONTENT_DIR));
    GameObject* armour = nullptr;
    Figure(0.0f, &armour);  // side 0, far: counted, its plate over its head
    struct Case {
        bool givesWay;
        glm::vec3 at;
        bool drawn;
    };
    const glm::vec3 overHead(0, 2.2f, 150);  // where the plate's centre is seen
    for (const Case& c : {Case{true, overHead, false}, Case{false, overHead, true},
                          Case{true, overHead + glm::vec3(20, 0, 0), true}}) {
        GameObject* go = world.CreateObject("damage");
        go->transform().SetPosition(c.at);
        auto* label = go->AddComponent<WorldText>();
        label->text = "99";
        label->size = 3.0f;
        label->outlineColor.w = 0.0f;
        label->givesWay = c.givesWay;
        world.Frame(0.02);
        RenderFrame frame;
        builder.Build(world, 540, 960, frame);
        ASSERT_EQ(frame.armies.size(), 1u);
        EXPECT_EQ(!frame.worldVertices.empty(), c.drawn) << "gives way " << c.givesWay << ", at x " << c.at.x;
        world.Destroy(go);
        world.Frame(0.02);
    }
}

}  // namespace
}  // namespace Kestrune::Engine
