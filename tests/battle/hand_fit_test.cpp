// A hand of one to fifteen cards in the strategy view, on a tall phone screen and a wide one, each
// with the banner across its bottom: every card face lies inside the 3-D view, and a touch at each
// card's top corner (the part the next card leaves uncovered) takes that card.
#include <gtest/gtest.h>

#include "battle/player_controller.h"
#include "cards/card.h"
#include "cards/magic_circle.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/render_components.h"
#include "engine/render/render_registry.h"
#include "framework/layers.h"
#include "support/level_run.h"

namespace Kestrune {
namespace {

struct StrategyHand : Testing::LevelRun {
    StrategyHand() : LevelRun(KESTRUNE_TEST_FIXTURES "/run", "RunShort", 3) {
        UiController::Instance()->OnDragStart();
        world.input().FeedPointerDown({270.0f, 300.0f});
        run.Step(1);
        // Onto the two track cards, so the hand reaches the strategy view with cards to play.
        SteerUntil(-50.0f, 7.0f);
        SteerUntil(50.0f, 17.0f);
        SteerUntil(-50.0f, 30.0f);
        world.input().FeedPointerUp({270.0f, 300.0f});
        run.RunFor(3.0);
    }
    Engine::RenderRegistry& registry() { return world.Get<Engine::RenderRegistry>(); }
    // A hand of `n` Sword cards, settled in its fan.
    void Deal(int n) {
        PlayerController& r = runner();
        while (!r.listCard.empty())
            r.RemoveRandomCard();
        for (int i = 0; i < n; ++i)
            r.GetSelectedCard(CardType::Sword);
        run.RunFor(1.0);
    }
    // The screen pixel of a point of a card's face, in the face's own units from its centre.
    glm::vec2 OnFace(const Card& card, glm::vec2 local) {
        const Engine::SpriteRenderer* face = card.card.Get();
        const glm::vec3 p = face->transform().TransformPoint(glm::vec3(local, 0.0f));
        const glm::ivec2 screen = registry().screenSize();
        return glm::vec2(
            registry().mainCamera()->WorldToScreenPoint(p, screen.x, screen.y, registry().safeArea()));
    }
    // The card a touch at `pixel` takes: the nearest card face under it.
    Card* Touched(glm::vec2 pixel) {
        const Engine::Ray ray = registry().mainCamera()->ScreenPointToRay(pixel, registry());
        Engine::RaycastHit hit;
        if (!world.Get<Engine::PhysicsWorld>().Raycast(ray, hit, Engine::PhysicsWorld::kInfinity,
                                                       Layers::CardMask))
            return nullptr;
        Engine::GameObject* parent = hit.collider->gameObject().parent();
        return parent ? parent->GetComponent<Card>() : nullptr;
    }
};

TEST(HandFit, EveryCardOfAHandUpToFifteenShowsAndTakesItsOwnTouch) {
    StrategyHand h;
    ASSERT_EQ(h.controller->currentState, GameState::Strategy);
    struct Screen {
        glm::ivec2 size;
        float banner;
    };
    const Screen screens[] = {{{540, 960}, 84.0f}, {{1280, 720}, 100.0f}};
    for (const Screen& screen : screens) {
        h.registry().SetScreenSize(screen.size);
        h.registry().SetSafeArea({screen.banner});
        const glm::vec2 lo(0.0f, screen.banner), hi(screen.size);
        for (int n = 1; n <= 15; ++n) {
            h.Deal(n);
            PlayerController& r = h.runner();
            ASSERT_EQ(static_cast<int>(r.listCard.size()), n);
            for (int i = 0; i < n; ++i) {
                SCOPED_TRACE(testing::Message() << "card " << i << " of " << n << " at " << screen.size.x
                                                << "x" << screen.size.y);
                Card& card = *r.listCard[static_cast<size_t>(i)];
                const glm::vec2 half = 0.5f * card.card->size;
                for (const glm::vec2 corner :
                     {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(1, 1)}) {
                    const glm::vec2 p = h.OnFace(card, corner * half);
                    EXPECT_TRUE(p.x >= lo.x && p.y >= lo.y && p.x <= hi.x && p.y <= hi.y)
                        << "corner (" << corner.x << ", " << corner.y << ") at " << p.x << ", " << p.y;
                }
                // Just inside the top corner on the side the next card leaves free.
                const glm::vec2 touch = h.OnFace(card, {-half.x + 0.06f, half.y - 0.06f});
                EXPECT_EQ(h.Touched(touch), &card) << "touch at " << touch.x << ", " << touch.y;
            }
        }
    }
    // The strategy view's own input takes the first card of the fullest hand by its corner.
    PlayerController& r = h.runner();
    Card* first = r.listCard.front();
    h.world.input().FeedPointerDown(
        h.OnFace(*first, {-0.5f * first->card->size.x + 0.06f, 0.5f * first->card->size.y - 0.06f}));
    h.run.Step(1);
    EXPECT_TRUE(r.isHoldCard);
    EXPECT_TRUE(first->isSellect) << "the first card is the one picked up";
}

}  // namespace
}  // namespace Kestrune
