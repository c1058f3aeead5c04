/*
 * Sends a set of pictures outwards and then to a target icon, and finally switches its own object
 * off. Init works out the landing point once and gives each picture a chain of tweens, where the
 * completion of one step starts the next: out, in, then a swell of the icon. The callbacks look
 * their objects up again through Refs, because these can go while a tween runs.
 */
#include "screens/money_effect_canvas.h"

#include "engine/game_object.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "platform/random.h"
#include "platform/services.h"

namespace Kestrune {

namespace {

// Without a random service it returns the middle of the range, 0.375 for 0.25 to 0.5, so the
// effect still plays.
float Draw(float min, float max) {
    Platform::Random* random = Platform::Service<Platform::Random>::TryGet();
    return random != nullptr ? random->Range(min, max) : (min + max) * 0.5f;
}

// The target's middle in the space of `holder` (the coins' parent, whose pivot is its middle and
// where the coins are pinned to its middle, so a point of that space is a coin's local position).
glm::vec2 TargetInHolder(const Engine::Transform& target, const Engine::GameObject& holder) {
    const auto* targetRect = target.gameObject().GetComponent<Engine::RectTransform>();
    const auto* holderRect = holder.GetComponent<Engine::RectTransform>();
    if (targetRect == nullptr || holderRect == nullptr) return glm::vec2(0.0f);
    const Engine::UiLayout t = targetRect->layout();
    const Engine::UiLayout h = holderRect->layout();
    Engine::Affine2 toHolder;
    if (!h.toCanvas.Inverse(toHolder)) return glm::vec2(0.0f);
    // From the target's own space to the canvas, then back into the holder's; this holds only
    // while both are on one canvas.
    return toHolder.Apply(t.toCanvas.Apply(t.rect.center()));
}

}  // namespace

void MoneyEffectCanvas::Init(Engine::Transform& target) {
    Engine::TweenService& tweens = gameObject().world().Get<Engine::TweenService>();
    const glm::vec2 landing = TargetInHolder(target, gameObject());
    Engine::Ref<Engine::GameObject> targetRef(&target.gameObject());
    // Pairs pictures with positions and stops at the shorter list.
    for (size_t i = 0; i < listImgMoney.size() && i < listPosition.size(); ++i) {
        Engine::GameObject* coin = listImgMoney[i].Get();
        if (coin == nullptr) continue;
        const float flyOut = Draw(0.25f, 0.5f), flyIn = Draw(0.5f, 1.0f);
        Engine::Ref<Engine::GameObject> coinRef(coin);
        tweens.MoveLocal(coin->transform(), glm::vec3(listPosition[i], 0.0f), flyOut)
            .OnComplete([coinRef, targetRef, landing, flyIn] {
                Engine::GameObject* c = coinRef.Get();
                if (c == nullptr) return;
                Engine::TweenService& t = c->world().Get<Engine::TweenService>();
                t.MoveLocal(c->transform(), glm::vec3(landing, 0.0f), flyIn).OnComplete([targetRef] {
                    Engine::GameObject* icon = targetRef.Get();
                    if (icon == nullptr) return;
                    icon->world()
                        .Get<Engine::TweenService>()
                        .Scale(icon->transform(), 1.68f, 0.1f)
                        .OnComplete([targetRef] {
                            // Goes back to 1, not to a remembered scale, so the icon has to rest
                            // at 1. Landings that overlap end there too.
                            if (Engine::GameObject* landed = targetRef.Get())
                                landed->transform().SetLocalScale(glm::vec3(1.0f));
                        });
                });
            });
    }
    // This does not wait for the landings: the two legs of one picture last 0.75 to 1.5 s
    // together.
    Engine::Ref<Engine::GameObject> self(&gameObject());
    tweens
        .DelayedCall(
            1.0f,
            [self] {
                if (Engine::GameObject* o = self.Get()) o->SetActive(false);
            },
            /*realTime=*/true)
        .SetTarget(gameObject());
}

}  // namespace Kestrune
