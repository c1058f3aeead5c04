// Card gates as built for a level: their look tells giving from taking by sign and arrow as well
// as colour; the first touch of the runner deals or takes a card and greys the gate; a moving
// gate sweeps the track at speed x 10 units per second.
#include <gtest/gtest.h>

#include "cards/gate.h"
#include "cards/track_fixture.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_assets.h"

namespace Kestrune {
namespace {

using Engine::GameObject;
using Testing::TrackFixture;

TrackObject GateObject(GateType type, bool moving = false, float speed = 0.0f) {
    TrackObject o;
    o.kind = TrackObjectKind::Gate;
    o.gateType = type;
    o.isMove = moving;
    o.speed = speed;
    o.position = {0, 0, 10};
    return o;
}

struct PassCase {
    const char* name;
    GateType type;
    int cards;
    int handAfter;
    const char* sound;
    const char* material;
    const char* icon;
};

class GatePass : public ::testing::TestWithParam<PassCase> {};

TEST_P(GatePass, TheFirstTouchDealsOrTakesACardAndGreysTheGate) {
    const PassCase& c = GetParam();
    TrackFixture f(c.cards);
    GameObject* go = f.Build(GateObject(c.type));
    f.world.Frame(0.02);
    auto* gate = go->GetComponent<Gate>();
    auto* box = go->GetComponent<Engine::BoxCollider>();
    Engine::TextureAtlas& atlas = f.world.Get<Engine::RenderAssets>().atlas();

    // The look before the touch.
    for (const auto& part : gate->gate)
        EXPECT_EQ(part->material()->name, c.material);
    EXPECT_EQ(gate->icon->image.rect, atlas.Find(c.icon).rect);
    EXPECT_EQ(gate->veil->image.rect,
              (c.type == GateType::PlusCard ? gate->greenSprite : gate->redSprite).rect);
    EXPECT_EQ(gate->info->text, "Random Card");

    f.Touch(*box);
    EXPECT_EQ(f.HandSize(), static_cast<size_t>(c.handAfter));
    EXPECT_EQ(f.Plays(c.sound), 1);
    EXPECT_TRUE(gate->isCollid);
    EXPECT_FALSE(box->enabled());
    EXPECT_EQ(gate->veil->image.rect, gate->graySprite.rect);

    f.Leave();
    box->SetEnabled(true);  // even a volume switched on again does not make a spent gate work twice
    f.Touch(*box);
    EXPECT_EQ(f.HandSize(), static_cast<size_t>(c.handAfter));
    EXPECT_EQ(f.Plays(c.sound), 1);
}

INSTANTIATE_TEST_SUITE_P(
    BothKinds, GatePass,
    ::testing::Values(PassCase{"Giving", GateType::PlusCard, 1, 2, "card", "green", "gate/card_up"},
                      PassCase{"Taking", GateType::MinusCard, 2, 1, "losecard", "red", "gate/card_down"},
                      PassCase{"TakingFromAnEmptyHand", GateType::MinusCard, 0, 0, "losecard", "red",
                               "gate/card_down"}),
    [](const ::testing::TestParamInfo<PassCase>& p) { return std::string(p.param.name); });

TEST(Gate, GivingAndTakingIconsDifferInShapeNotOnlyInColour) {
    Engine::TextureAtlas atlas(512);
    const GateArt art = PaintGateArt(atlas);
    const Engine::Image& image = atlas.image();
    // Coverage of each icon, hue ignored: opaque pixels that are not white card or dark outline.
    auto marks = [&](const Engine::AtlasRegion& r) {
        std::vector<bool> out;
        for (int y = r.rect.y; y < r.rect.y + r.rect.h; ++y) {
            for (int x = r.rect.x; x < r.rect.x + r.rect.w; ++x) {
                const glm::u8vec4 p = image.At(x, y);
                const int lo = std::min({p.r, p.g, p.b}), hi = std::max({p.r, p.g, p.b});
                out.push_back(p.a > 200 && hi - lo > 120);  // saturated: the sign and the badge
            }
        }
        return out;
    };
    const std::vector<bool> up = marks(art.cardUpSprite), down = marks(art.cardDownSprite);
    ASSERT_EQ(up.size(), down.size());
    size_t differ = 0, upCount = 0, downCount = 0;
    for (size_t i = 0; i < up.size(); ++i) {
        differ += up[i] != down[i];
        upCount += up[i];
        downCount += down[i];
    }
    EXPECT_GT(upCount, downCount) << "the plus sign has a stroke more than the minus";
    EXPECT_GT(differ, up.size() / 50) << "the two shapes differ in at least 2% of the icon";
    // Painting again (a second level in the same world) reuses the regions.
    EXPECT_EQ(PaintGateArt(atlas).cardUpSprite.rect, art.cardUpSprite.rect);
}

TEST(Gate, AMovingGateAtSpeedHalfCrossesTheSweepIn094Seconds) {
    TrackFixture f(0);
    GameObject* go = f.Build(GateObject(GateType::PlusCard, true, 0.5f));
    auto* gate = go->GetComponent<Gate>();
    Engine::HeadlessRunner run(f.world, 0.01);
    std::vector<double> turns;
    bool left = gate->isLeft;
    float extreme = 0.0f;
    for (int i = 0; i < 300; ++i) {
        run.Step();
        extreme = std::max(extreme, std::abs(go->transform().position().x));
        if (gate->isLeft != left) turns.push_back(f.world.time().time);
        left = gate->isLeft;
    }
    ASSERT_GE(turns.size(), 3u);
    EXPECT_NEAR(turns[1] - turns[0], 0.94, 0.02);
    EXPECT_NEAR(turns[2] - turns[1], 0.94, 0.02);
    EXPECT_LE(extreme, Gate::kSweepEdge + 0.051f) << "overshooting by at most one frame's step";

    // A spent gate keeps sliding.
    f.Touch(*go->GetComponent<Engine::BoxCollider>());
    const float x = go->transform().position().x;
    run.Step(5);
    EXPECT_NE(go->transform().position().x, x);
}

TEST(Gate, AStandingGateStaysWhereItIsAuthored) {
    TrackFixture f(0);
    TrackObject o = GateObject(GateType::MinusCard, false, 0.5f);
    o.position.x = 1.8f;
    GameObject* go = f.Build(o);
    Engine::HeadlessRunner(f.world, 0.02).RunFor(2.0);
    EXPECT_EQ(go->transform().position().x, 1.8f);
}

}  // namespace
}  // namespace Kestrune
