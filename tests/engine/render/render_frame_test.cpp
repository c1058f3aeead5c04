// Collecting a frame from the scene, headless: which renderers are drawn, how they batch, in
// which order the transparent pass draws them, what the camera sees and what the UI pass gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "engine/game_object.h"
#include "engine/physics/ray.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_components.h"
#include "engine/render/render_frame.h"
#include "engine/world.h"

namespace Kestrune::Engine {
namespace {

// Gives each test its own world holding one camera at z = -10, left unrotated so that it looks
// along +Z. Tests add renderers through Mesh and Sprite, then call Collect and inspect the frame
// it returns.
class RenderFrameTest : public ::testing::Test {
protected:
    RenderFrameTest() {
        GameObject* cam = world.CreateObject("Camera");
        cam->transform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
    }
    // Builds from the world as it stands and does not step it. A test that relies on Update,
    // LateUpdate or a finished destruction has to call world.Frame first. The default size is a
    // portrait window with an aspect of 0.5625, which the view widths worked out in the tests
    // depend on.
    RenderFrame Collect(int w = 540, int h = 960) {
        RenderFrame frame;
        builder.Build(world, w, h, frame);
        return frame;
    }
    MeshRenderer* Mesh(PrimitiveMesh mesh, MaterialPtr material, glm::vec3 position = {0, 0, 0}) {
        GameObject* go = world.CreateObject("mesh");
        go->transform().SetPosition(position);
        return go->AddComponent<MeshRenderer>(mesh, std::move(material));
    }
    SpriteRenderer* Sprite(glm::vec3 position, int order, const glm::vec4& color) {
        GameObject* go = world.CreateObject("sprite");
        go->transform().SetPosition(position);
        auto* s = go->AddComponent<SpriteRenderer>();
        s->sortingOrder = order;
        s->color = color;
        return s;
    }
    RenderRegistry& registry() { return world.Get<RenderRegistry>(); }

    World world;
    // Points at a component that belongs to the world, so a test that clears the scene must spare
    // the camera object.
    Camera* camera = nullptr;
    RenderFrameBuilder builder;
};

TEST_F(RenderFrameTest, RegistryFollowsEnableDisableDestroyAndCopies) {
    MeshRenderer* a = Mesh(PrimitiveMesh::Cube, nullptr);
    MeshRenderer* b = Mesh(PrimitiveMesh::Sphere, nullptr);
    EXPECT_EQ(registry().meshRenderers().size(), 2u);
    // Switching off the object and switching off the component both take the renderer out of the
    // registry at once, with no frame run in between.
    a->gameObject().SetActive(false);
    EXPECT_EQ(registry().meshRenderers(), std::vector<MeshRenderer*>{b});
    a->gameObject().SetActive(true);
    b->SetEnabled(false);
    EXPECT_EQ(registry().meshRenderers(), std::vector<MeshRenderer*>{a});
    GameObject* copy = world.Instantiate(a->gameObject());
    auto* c = copy->GetComponent<MeshRenderer>();
    ASSERT_NE(c, a);
    // The two are a and its copy; b is still disabled from above and does not count.
    EXPECT_EQ(registry().meshRenderers().size(), 2u) << "the copy registers itself";
    world.Destroy(&a->gameObject());
    // The destroyed object is taken through a frame before the registry is read again; after it
    // only the copy may be left, with no pointer to the dead renderer.
    world.Frame(0.02);
    EXPECT_EQ(registry().meshRenderers(), std::vector<MeshRenderer*>{c});
    EXPECT_EQ(registry().cameras(), std::vector<Camera*>{camera});
}

TEST_F(RenderFrameTest, OpaqueDrawsBatchByMeshAndMaterial) {
    const std::vector<MaterialPtr> materials = {Material::Create("red", {1, 0, 0, 1}),
                                                Material::Create("green", {0, 1, 0, 1}),
                                                Material::Create("blue", {0, 0, 1, 1})};
    const std::vector<PrimitiveMesh> meshes = {PrimitiveMesh::Cube, PrimitiveMesh::Capsule};
    constexpr int kUnits = 1200;
    // The pair of mesh and material repeats every six units: i = 0 to 5 gives cube red, capsule
    // red, cube green, capsule green, cube blue, capsule blue. Each of the 6 pairs therefore gets
    // 1200 / 6 = 200 units. Positions run from x = -2.0 to 1.9 at depth 10, where the view reaches
    // 3.25 to either side, so none is culled.
    for (int i = 0; i < kUnits; ++i) {
        Mesh(meshes[static_cast<size_t>(i) % 2], materials[static_cast<size_t>(i / 2) % 3],
             {static_cast<float>(i % 40) * 0.1f - 2.0f, 0, 0});
    }
    RenderFrame frame = Collect();
    ASSERT_EQ(frame.opaque.size(), 6u)
        << "one batch per distinct mesh + material, whatever the number of units";
    EXPECT_EQ(frame.instances.size(), static_cast<size_t>(kUnits));
    EXPECT_EQ(frame.DrawCalls(), 6u + 1u) << "plus the sky";
    std::map<std::pair<PrimitiveMesh, const Material*>, uint32_t> counts;
    // Running start of the next batch: each one must begin where the previous ended, so that the
    // ranges cover the instance array without gaps or overlaps.
    uint32_t next = 0;
    for (const MeshBatch& b : frame.opaque) {
        EXPECT_EQ(b.first, next) << "batches are contiguous";
        next += b.count;
        counts[{b.mesh, b.material}] += b.count;
        for (uint32_t k = b.first; k < b.first + b.count; ++k) {
            // No renderer here sets a colour of its own, so an instance carrying a colour other
            // than its batch's material has been sorted into the wrong range.
            EXPECT_EQ(frame.instances[k].color, PackRgba8(ToRgba8(b.material->color)));
        }
    }
    for (const auto& [key, n] : counts)
        EXPECT_EQ(n, kUnits / 6u);
}

TEST_F(RenderFrameTest, OutOfViewIsCulledAndSmallIsCoarse) {
    struct Case {
        const char* where;
        glm::vec3 position;
        float scale;
        bool drawn;
        // Expected detail level, 0 being the finest. It follows size over distance, not distance
        // alone: scale 1 at depth 10 is 0.1 and gives 0, at depth 25 it is 0.04 and gives 1 for a
        // sphere, at depth 310 it is 0.003 and gives 2, while scale 40 at depth 310 is 0.13 and
        // gives 0 again. A cube keeps level 0 at depth 25, and a plane has no other level.
        int lod;
        PrimitiveMesh mesh = PrimitiveMesh::Sphere;
    };
    // The camera is at z = -10 looking along +Z with a 60 degree vertical field of view.
    const std::vector<Case> cases = {
        {"in front, near", {0, 0, 0}, 1.0f, true, 0},
        {"down the track", {0, 0, 15}, 1.0f, true, 1},
        {"far down the track", {0, 0, 300}, 1.0f, true, 2},
        {"a box down the track keeps its edges", {0, 0, 15}, 1.0f, true, 0, PrimitiveMesh::Cube},
        {"a far box", {0, 0, 300}, 1.0f, true, 2, PrimitiveMesh::Cube},
        {"a far plane has one level", {0, 0, 300}, 0.1f, true, 0, PrimitiveMesh::Plane},
        {"big and far", {0, 0, 300}, 40.0f, true, 0},
        {"behind the camera", {0, 0, -30}, 1.0f, false, 0},
        {"far off to the side", {60, 0, 0}, 1.0f, false, 0},
        {"beyond the far plane", {0, 0, 1200}, 1.0f, false, 0},
        {"centre outside, edge inside", {3.6f, 0, 0}, 1.0f, true, 0},
    };
    // Depth is z + 10. At depth 10 the view reaches 10 * tan(30) * 540 / 960 = 3.25 to either
    // side, so the case at x = 3.6 has its centre outside and is kept only because culling counts
    // the extent of the mesh.
    for (const Case& c : cases) {
        MeshRenderer* r = Mesh(c.mesh, nullptr, c.position);
        r->transform().SetLocalScale(glm::vec3(c.scale));
        const RenderFrame frame = Collect();
        EXPECT_EQ(frame.instances.size(), c.drawn ? 1u : 0u) << c.where;
        EXPECT_EQ(frame.culled, c.drawn ? 0u : 1u) << c.where;
        // The size checks above do not stop the test, so this guards the index when nothing was
        // collected.
        if (c.drawn && !frame.opaque.empty()) {
            EXPECT_EQ(frame.opaque[0].lod, c.lod) << c.where;
        }
        world.Destroy(&r->gameObject());
        // Without the destruction and this frame the renderer would still be there for the next
        // case and its count of 1 would be wrong.
        world.Frame(0.02);
    }
}

TEST_F(RenderFrameTest, RendererColourAndMaterialSwapsAndTransparency) {
    const MaterialPtr grey = Material::Create("grey", {0.5f, 0.5f, 0.5f, 1.0f});
    const MaterialPtr hold = Material::Create("hold", {0, 1, 1, 1});
    const MaterialPtr glass = Material::Create("glass", {1, 1, 1, 0.5f}, BlendMode::Transparent);
    MeshRenderer* a = Mesh(PrimitiveMesh::Cube, grey);
    MeshRenderer* b = Mesh(PrimitiveMesh::Cube, grey);
    // The renderer's colour multiplies the material's: red (1, 0, 0) times grey 0.5 gives the
    // bytes (128, 0, 0), while b, with no colour set, keeps (128, 128, 128).
    a->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    RenderFrame frame = Collect();
    ASSERT_EQ(frame.opaque.size(), 1u) << "a renderer's own colour does not split the batch";
    std::vector<uint32_t> colors = {frame.instances[0].color, frame.instances[1].color};
    // Both lists are sorted because the order of instances within a batch is not part of what is
    // checked.
    std::sort(colors.begin(), colors.end());
    std::vector<uint32_t> expected = {PackRgba8({128, 0, 0, 255}), PackRgba8({128, 128, 128, 255})};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(colors, expected);

    // The swap shows in the next collected frame: a stays grey and b becomes hold, so the one
    // batch splits in two.
    b->SetMaterial(hold);
    EXPECT_EQ(Collect().opaque.size(), 2u);
    // A transparent material moves the renderer to the other pass: the opaque list falls back to a
    // alone, and b appears as a mesh step with its batch in transparentBatches.
    b->SetMaterial(glass);
    frame = Collect();
    ASSERT_EQ(frame.opaque.size(), 1u);
    ASSERT_EQ(frame.transparent.size(), 1u);
    EXPECT_EQ(frame.transparent[0].kind, TransparentStep::Kind::Mesh);
    EXPECT_EQ(frame.transparentBatches[0].material, glass.get());
    // A null material is legal and falls back to the shared default, so material() still has
    // something to return.
    b->SetMaterial(nullptr);
    EXPECT_EQ(b->material(), DefaultMaterial());
}

TEST_F(RenderFrameTest, TransparentPassSortsByOrderThenFarToNear) {
    struct Entry {
        glm::vec3 position;
        int order;
        uint8_t id;  // written into the red channel
    };
    // Orders run from low to high, and within one order the farther sprite comes first. Order -2
    // gives 5; order 0 gives 2 (z = 20) before 1 (z = 5); order 1 gives 4 (z = 30) before 3 (z =
    // 1). Sprite 4 is the farthest of all and still comes after 1, because order outranks depth.
    const std::vector<Entry> entries = {
        {{0, 0, 5}, 0, 1}, {{0, 0, 20}, 0, 2}, {{0, 0, 1}, 1, 3}, {{0, 0, 30}, 1, 4}, {{0, 0, 10}, -2, 5},
    };
    for (const Entry& e : entries)
        Sprite(e.position, e.order, {e.id / 255.0f, 0, 0, 1});
    const RenderFrame frame = Collect();
    ASSERT_EQ(frame.transparent.size(), 1u) << "consecutive quads share one draw";
    ASSERT_EQ(frame.worldVertices.size(), entries.size() * 6);
    std::vector<int> drawn;
    // Each sprite is six vertices of one colour, so its first vertex is enough to tell it. Red is
    // the low byte of the packed colour, and id / 255 comes back as the same id.
    for (size_t i = 0; i < frame.worldVertices.size(); i += 6)
        drawn.push_back(static_cast<int>(frame.worldVertices[i].color & 0xff));
    EXPECT_EQ(drawn, (std::vector<int>{5, 2, 1, 4, 3}));
}

TEST_F(RenderFrameTest, SpritesAndLabelsLieInTheirPlaneOrFaceTheCamera) {
    // The label at the end needs the font for its glyphs; without it the remaining checks would
    // mean nothing.
    ASSERT_TRUE(world.Get<RenderAssets>().LoadFont(KESTRUNE_CONTENT_DIR));
    camera->transform().SetPosition({10, 0, 0});
    camera->transform().LookAt({0, 0, 0});  // looking along -X: its right is +Z
    struct Case {
        bool faceCamera;
        glm::vec3 expectedRight;  // direction of the quad's bottom edge
    };
    // The quad that does not face the camera lies in the XY plane, edge-on to a camera looking
    // along -X, and must be collected all the same. The one that does is turned so that its bottom
    // edge runs along +Z.
    for (const Case& c : {Case{false, {1, 0, 0}}, Case{true, {0, 0, 1}}}) {
        SpriteRenderer* s = Sprite({0, 0, 0}, 0, {1, 1, 1, 1});
        s->size = {2.0f, 1.0f};
        // The object's position becomes the middle of the bottom edge: with a width of 2 the lower
        // corners lie one unit to either side of it.
        s->pivot = {0.5f, 0.0f};
        s->faceCamera = c.faceCamera;
        const RenderFrame frame = Collect();
        ASSERT_EQ(frame.worldVertices.size(), 6u);
        // Relies on the quad's vertex order: the first three vertices are bottom left, bottom
        // right and top right.
        const glm::vec3 bl = frame.worldVertices[0].position, br = frame.worldVertices[1].position,
                        tr = frame.worldVertices[2].position;
        EXPECT_NEAR(glm::distance(glm::normalize(br - bl), c.expectedRight), 0.0f, 1e-4f)
            << "faceCamera " << c.faceCamera;
        EXPECT_NEAR(glm::distance(br, bl), 2.0f, 1e-4f);
        EXPECT_NEAR(glm::distance(tr, glm::vec3(br + glm::vec3(0, 1, 0))), 0.0f, 1e-4f) << "up is +Y in both";
        EXPECT_NEAR(glm::distance((bl + br) * 0.5f, glm::vec3(0.0f)), 0.0f, 1e-4f)
            << "pivot at the bottom middle";
        world.Destroy(&s->gameObject());
        world.Frame(0.02);
    }
    // A label turned to the camera reads left to right on screen: its glyphs advance to the camera's right.
    GameObject* go = world.CreateObject("label");
    auto* label = go->AddComponent<WorldText>();
    label->text = "AB";
    // An outline with alpha 0 adds no quads, which leaves six vertices for each letter: A starts
    // at vertex 0 and B at vertex 6.
    label->outlineColor.w = 0.0f;
    const RenderFrame frame = Collect();
    ASSERT_EQ(frame.worldVertices.size(), 12u);
    EXPECT_GT(frame.worldVertices[6].position.z, frame.worldVertices[0].position.z)
        << "B right of A (camera right is +Z)";
    EXPECT_NEAR(frame.worldVertices[0].position.x, 0.0f, 1e-4f) << "in the plane facing the camera";
}

TEST_F(RenderFrameTest, CameraLooksAlongPlusZLeftHanded) {
    struct Case {
        glm::vec3 world;
        const char* where;
        // Right and up are measured from the middle of the 540 x 960 screen with a strict
        // comparison, so a point exactly at mid height, like the +X one, counts as not up.
        bool right, up, ahead;
    };
    const std::vector<Case> cases = {
        {{2, 0, 0}, "+X", true, false, true},
        {{-2, 3, 0}, "-X +Y", false, true, true},
        {{0, -1, -20}, "behind", false, false, false},
    };
    for (const Case& c : cases) {
        const glm::vec3 s = camera->WorldToScreenPoint(c.world, 540, 960);
        // For a point behind the camera only the sign of z means anything; its x and y are not
        // checked.
        if (c.ahead) {
            EXPECT_EQ(s.x > 270.0f, c.right) << c.where;
            EXPECT_EQ(s.y > 480.0f, c.up) << c.where;
        }
        EXPECT_EQ(s.z > 0.0f, c.ahead) << c.where;
    }
    const glm::vec3 centre = camera->WorldToScreenPoint({0, 0, 5}, 540, 960);
    EXPECT_NEAR(centre.x, 270.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 480.0f, 1e-3f);
    // The third component is the distance ahead of the camera in world units: from z = -10 to z =
    // 5 is 15.
    EXPECT_NEAR(centre.z, 15.0f, 1e-4f);
    // A point on the near plane maps to depth -1, on the far plane to +1 (GL clip conventions).
    const glm::mat4 p = camera->ProjectionMatrix(540.0f / 960.0f);
    // View space has +Z ahead, so the clip distances go in with a positive sign. Depth is compared
    // after the division by w.
    const glm::vec4 nearP = p * glm::vec4(0, 0, camera->nearClip, 1),
                    farP = p * glm::vec4(0, 0, camera->farClip, 1);
    EXPECT_NEAR(nearP.z / nearP.w, -1.0f, 1e-4f);
    EXPECT_NEAR(farP.z / farP.w, 1.0f, 1e-3f);
}

TEST_F(RenderFrameTest, ScreenPointsAndPointerRaysAgree) {
    // What the renderer draws at a pixel is what a pointer ray through that pixel hits.
    camera->transform().SetPosition({3, 8, -12});
    // A camera off the axis, turned and tilted, with its own field of view, keeps the two
    // conversions from agreeing merely because some term is zero.
    camera->transform().LookAt({0, 0, 10});
    camera->fieldOfView = 45.0f;
    for (const glm::vec3 world :
         {glm::vec3(0, 0, 10), glm::vec3(-4, 1, 20), glm::vec3(5, -2, 3), glm::vec3(0.5f, 6, 30)}) {
        const glm::vec3 s = camera->WorldToScreenPoint(world, 540, 960);
        ASSERT_GT(s.z, 0.0f);
        // The ray takes the field of view, aspect and pose as separate values, and they must be
        // the ones the camera projected with, or the ray misses the point.
        const Ray ray = ScreenPointToRay({s.x, s.y}, {540, 960}, camera->fieldOfView, 540.0f / 960.0f,
                                         camera->transform().position(), camera->transform().rotation());
        const glm::vec3 toPoint = world - ray.origin;
        // Length of the point's projection onto the ray; what is left after taking it away is the
        // distance from the ray. The tolerance grows with it, to 0.02 at 20 units, since a small
        // error in angle spreads with distance.
        const float along = glm::dot(toPoint, ray.direction);
        EXPECT_GT(along, 0.0f);
        EXPECT_NEAR(glm::length(toPoint - ray.direction * along), 0.0f, 1e-3f * along)
            << world.x << "," << world.y << "," << world.z;
    }
}

TEST_F(RenderFrameTest, ParticlesBurstFadeAndDestroyThemselves) {
    GameObject* go = world.CreateObject("burst");
    go->transform().SetPosition({1, 2, 3});
    auto* burst = go->AddComponent<ParticleBurst>();
    burst->count = 12;
    burst->lifetime = 0.5f;
    burst->autoDestroy = true;
    EXPECT_FALSE(burst->isPlaying()) << "plays at its first Update, with the fields set by then";
    world.Frame(0.02);
    EXPECT_TRUE(burst->isPlaying());
    ASSERT_EQ(burst->particles().size(), 12u);
    EXPECT_EQ(burst->particles()[0].position, glm::vec3(1, 2, 3));
    // Each living particle is one quad of six vertices, so 12 particles give 72.
    EXPECT_EQ(Collect().worldVertices.size(), 12u * 6u);
    EXPECT_EQ(burst->ColorAt(0.0f), burst->startColor);
    // The argument is an age in seconds, not a fraction: 0.5 is the lifetime set above, so the
    // fade has reached its end.
    EXPECT_EQ(burst->ColorAt(0.5f), burst->endColor);

    GameObject* copy = world.Instantiate(*go);
    auto* copied = copy->GetComponent<ParticleBurst>();
    copied->autoDestroy = false;
    copied->Stop();
    EXPECT_FALSE(copied->isPlaying());
    EXPECT_EQ(burst->particles().size(), 12u) << "stopping the copy leaves the original";

    // The reference is taken while the object lives and reads null once it is destroyed. After the
    // loop go and burst dangle, so only the reference may be asked.
    Ref<GameObject> ref(go);
    // 40 frames of 0.02 s make 0.8 s, past the 0.5 s lifetime with frames to spare for the
    // destruction itself.
    for (int i = 0; i < 40; ++i)
        world.Frame(0.02);
    EXPECT_TRUE(ref.IsNull()) << "auto-destroyed once every particle has died";
    EXPECT_FALSE(copy->destroyPending()) << "a stopped burst does not destroy itself";
}

TEST_F(RenderFrameTest, TransparentThingsOutOfViewAreLeftOut) {
    // The camera at z = -10 looks along +Z (60 degrees up and down): what lies wholly outside is
    // not collected, what reaches in is, however little.
    // At depth 20 (z = 10) the view is 6.5 units to either side.
    struct Case {
        const char* what;
        glm::vec3 from, to;  // a trail's first and last point; a sprite and a glass ball at `from`
        // Kept apart because the trail reaches from one point to another while the ball sits at
        // the first: a trail may enter the view when the ball does not.
        bool trailDrawn, ballDrawn;
    };
    // In the last case the trail's line is at x = -6.9, outside the 6.5 edge, but its width of 1
    // carries the band half a unit inward to -6.4. Culling by the points alone would drop it.
    const Case cases[] = {
        {"across the view", {-2, 0, 10}, {2, 0, 10}, true, true},
        {"far off to the side", {60, 0, 10}, {64, 0, 10}, false, false},
        {"behind the camera", {0, 0, -20}, {0, 1, -20}, false, false},
        {"from outside into the view", {60, 0, 10}, {0, 0, 10}, true, false},
        {"just outside the left edge, its band and the ball reaching in",
         {-6.9f, 0, 10},
         {-6.9f, 1, 10},
         true,
         true},
    };
    const MaterialPtr glass = Material::Create("glass", {1, 1, 1, 0.5f}, BlendMode::Transparent);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* bullet = world.CreateObject("bullet");
        auto* trail = bullet->AddComponent<Trail>();
        // Far longer than the 0.04 s the samples span, so no point expires before the frame is
        // collected.
        trail->time = 10.0f;
        trail->minVertexDistance = 0.1f;
        trail->startWidth = 1.0f;
        // Five samples include both ends. The shortest trail is one unit long, so its steps of
        // 0.25 still exceed minVertexDistance and every sample lays a point.
        for (int i = 0; i <= 4; ++i) {
            bullet->transform().SetPosition(glm::mix(c.from, c.to, static_cast<float>(i) / 4.0f));
            trail->Sample(0.01 * i);
        }
        Sprite(c.from, 0, {1, 1, 1, 1});
        Mesh(PrimitiveMesh::Sphere, glass, c.from);
        const RenderFrame frame = Collect();
        size_t quads = 0, meshes = 0;
        for (const TransparentStep& step : frame.transparent)
            (step.kind == TransparentStep::Kind::Quads ? quads : meshes) += 1;
        EXPECT_EQ(quads > 0, c.trailDrawn) << "the trail (and the sprite, with the ball)";
        EXPECT_EQ(meshes > 0, c.ballDrawn);
        // Clears the case's objects but spares the camera, which the fixture points at and the
        // next case looks through.
        for (GameObject* root : world.scenes().active().rootObjects()) {
            if (root->name() != "Camera") world.Destroy(root);
        }
        world.Frame(0.02);
    }
}

TEST_F(RenderFrameTest, TrailsLayPointsFadeAndClear) {
    GameObject* go = world.CreateObject("bullet");
    auto* trail = go->AddComponent<Trail>();
    trail->time = 0.1f;
    trail->minVertexDistance = 0.5f;
    // The test keeps its own clock and passes it to Sample; the world is never stepped here, so
    // game time stays 0 when the frame is collected.
    double now = 0.0;
    for (int i = 0; i < 5; ++i) {
        go->transform().SetPosition({static_cast<float>(i), 0, 0});
        trail->Sample(now);
        now += 0.02;
    }
    EXPECT_EQ(trail->points().size(), 5u);
    const RenderFrame frame = Collect();
    // Five points make four segments.
    ASSERT_EQ(frame.worldVertices.size(), 4u * 6u) << "one quad per segment";
    EXPECT_EQ(frame.worldVertices[0].color, PackRgba8(ToRgba8(trail->startColor))) << "game time 0: all new";
    // The clock now stands at 0.10, and the point laid at 0 is just as old as the trail's life. It
    // survives because the float 0.1f is slightly larger than the double 0.1; five laid points and
    // the head make 6.
    go->transform().SetPosition({4.1f, 0, 0});
    trail->Sample(now);
    ASSERT_EQ(trail->points().size(), 6u) << "the point at x = 4 is laid, the head follows the object";
    go->transform().SetPosition({4.3f, 0, 0});
    trail->Sample(now);
    EXPECT_EQ(trail->points().size(), 6u)
        << "closer than minVertexDistance to the last laid point: the head moves";
    EXPECT_EQ(trail->points().back().position, glm::vec3(4.3f, 0, 0));
    // At this time every laid point has outlived the 0.1 s, but the head is refreshed by the
    // sample itself, so one point remains.
    trail->Sample(now + 0.5);
    EXPECT_EQ(trail->points().size(), 1u) << "old points expire";
    trail->Clear();
    EXPECT_TRUE(trail->points().empty());
}

// A follower that moves its object in LateUpdate, after everything else of the frame.
class LateMover : public Component {
public:
    // Relative to the parent. The carrier using it has none, so there it is also the place in the
    // world.
    glm::vec3 to{0.0f};
    void LateUpdate() override { transform().SetLocalPosition(to); }
};

TEST_F(RenderFrameTest, TheFrameLaysEachEnabledTrailsPointWhereItsObjectEndedUp) {
    // A trail below a parent that a follower made after it moves in LateUpdate: the point is laid
    // at the place that move leaves it, at the frame's time.
    GameObject* carrier = world.CreateObject("carrier");
    GameObject* look = world.CreateObject("look", carrier);
    // The offset makes the expected points (i, 1, 0), which shows that the trail records its own
    // place in the world and not the carrier's or its local one.
    look->transform().SetLocalPosition({0, 1, 0});
    auto* trail = look->AddComponent<Trail>();
    trail->minVertexDistance = 0.0f;
    // Added after the trail on purpose: a trail that sampled during an update of its own could run
    // before this move and lag one frame behind.
    auto* mover = carrier->AddComponent<LateMover>();
    GameObject* hidden = world.CreateObject("hidden");
    auto* off = hidden->AddComponent<Trail>();
    off->SetEnabled(false);
    for (int i = 1; i <= 3; ++i) {
        mover->to = {static_cast<float>(i), 0, 0};
        world.Frame(0.02);
        ASSERT_EQ(trail->points().size(), static_cast<size_t>(i));
        EXPECT_EQ(trail->points().back().position, glm::vec3(static_cast<float>(i), 1, 0)) << "frame " << i;
        EXPECT_EQ(trail->points().back().time, world.time().time);
    }
    EXPECT_TRUE(off->points().empty()) << "a disabled trail lays nothing";
    // Hiding keeps the points already laid and freezes the head: the carrier goes on to x = 9 but
    // the last point stays at (3, 1, 0).
    look->SetActive(false);
    mover->to = {9, 0, 0};
    world.Frame(0.02);
    EXPECT_EQ(trail->points().size(), 3u) << "a hidden trail lays nothing";
    EXPECT_EQ(trail->points().back().position, glm::vec3(3, 1, 0));
}

TEST_F(RenderFrameTest, TrailsDropExactlyThePointsThatHaveExpiredWhateverTheClock) {
    struct Sampled {
        float x;
        double now;
        float life = 0.25f;  // the trail's time at this sample
    };
    struct Case {
        const char* what;
        std::vector<Sampled> samples;  // one unit apart: every one lays a point
        std::vector<double> times;     // of the points left, oldest first
    };
    // A long flight at 0.02 s a frame: 0.78 - 0.52 >= 0.25 but 0.78 - 0.54 is not, so the points
    // from frame 27 on are left, after many have expired one a frame.
    Case flight{"a long flight", {}, {}};
    // The last sample is at 0.78, so points 27 to 39 remain, 13 in all. Both lists compute i *
    // 0.02 the same way, which is what lets the times be compared exactly.
    for (int i = 0; i < 40; ++i) {
        flight.samples.push_back({static_cast<float>(i), i * 0.02});
        if (i >= 27) flight.times.push_back(i * 0.02);
    }
    // A point goes when now minus its time reaches the life. In the clock that went back, 0.9 -
    // 0.2 = 0.7 drops the second point, while the first, at 1.0, has a negative age and stays, so
    // expiry cannot stop at the first young point. In the longer life, the point at 0.0 is dropped
    // at 0.3 and stays gone when the life becomes 1.0. In the shorter, at 0.21 only points younger
    // than 0.05 are left: 0.2 and the new one.
    const std::vector<Case> cases = {
        flight,
        {"game time: the oldest go", {{0, 0.0}, {1, 0.1}, {2, 0.2}, {3, 0.3}}, {0.1, 0.2, 0.3}},
        {"all at once", {{0, 0.0}, {1, 0.1}, {2, 1.0}}, {1.0}},
        {"a clock that went back: an old point behind a new one still goes",
         {{0, 1.0}, {1, 0.2}, {2, 0.9}, {3, 0.75}},
         {1.0, 0.9, 0.75}},
        {"back and then on", {{0, 0.5}, {1, 0.1}, {2, 0.6}, {3, 0.7}, {4, 0.8}}, {0.6, 0.7, 0.8}},
        {"a longer life does not bring an expired point back",
         {{0, 0.0}, {1, 0.1}, {2, 0.2}, {3, 0.3}, {4, 0.31, 1.0f}},
         {0.1, 0.2, 0.3, 0.31}},
        {"a shorter life drops at once", {{0, 0.0}, {1, 0.1}, {2, 0.2}, {3, 0.21, 0.05f}}, {0.2, 0.21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new object for each case starts with an empty trail, so no points carry over from the
        // case before.
        GameObject* go = world.CreateObject("bullet");
        auto* trail = go->AddComponent<Trail>();
        trail->time = 0.25f;
        for (const Sampled& s : c.samples) {
            go->transform().SetPosition({s.x, 0, 0});
            // Set before the sample, because expiry uses the life in force at that call.
            trail->time = s.life;
            trail->Sample(s.now);
        }
        std::vector<double> times;
        for (const TrailPoint& p : trail->points())
            times.push_back(p.time);
        // Compares order as well as values: points must stay in the order they were laid, even
        // where their times run backwards.
        EXPECT_EQ(times, c.times);
    }
}

}  // namespace
}  // namespace Kestrune::Engine
