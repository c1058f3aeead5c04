#include "battle/level.h"

#include "engine/animation/animator.h"
#include "engine/render/particle_burst.h"
#include "engine/tween/tween_service.h"
#include "engine/world.h"
#include "framework/sound_manager.h"

namespace Kestrune {

void Level::Awake() {
    instance_ = this;
}

void Level::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

void Level::FlyingBoss() {
    Engine::GameObject* king = modelKing.Get();
    if (king == nullptr) return;
    if (auto* anim = king->GetComponentInChildren<Engine::Animator>()) anim->Play("Dead");
    Engine::Transform& t = king->transform();
    const glm::vec3 from = t.localPosition();
    gameObject()
        .world()
        .Get<Engine::TweenService>()
        .Jump(t, {from.x, 0.0f, from.z - 10.0f}, 6.8f, 1, 1.0f, /*local=*/true)
        .OnComplete([] { SoundManager::PlaySfx("dead"); });
}

}  // namespace Kestrune
