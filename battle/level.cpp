#include "battle/level.h"

#include "battle/castle_manager.h"
#include "battle/player_base.h"
#include "battle/save_boss_data.h"
#include "engine/animation/animator.h"
#include "engine/render/camera.h"
#include "model/data_config.h"
#include "platform/log.h"

#include <algorithm>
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

bool Level::Init() {
    const DataConfigSO* holder = DataConfigHolder::Installed();
    if (holder == nullptr) {
        Platform::Log::Error("level '{}' cannot start: no tuning record is installed", gameObject().name());
        return false;
    }
    const DataConfig& config = holder->DataConfig;
    const auto sky = static_cast<size_t>(skyBox);
    if (sky >= config.listSkybox.size()) {
        Platform::Log::Error(
            "level '{}': sky {} is beyond the {} skies of the tuning record", gameObject().name(),
            kSkyBoxNames[std::min<size_t>(sky, kSkyBoxNames.size() - 1)], config.listSkybox.size());
        return false;
    }
    for (Engine::Camera* camera : gameObject().world().FindObjectsOfType<Engine::Camera>()) {
        camera->clear = Engine::CameraClear::Sky;
        camera->sky.top = config.listSkybox[sky].zenith;
        camera->sky.bottom = config.listSkybox[sky].horizon;
    }
    SaveBossData* record = saveBossData.Get();
    if (record == nullptr || record->gameObject().parent() == nullptr) {
        Platform::Log::Error("level '{}' has no SaveBossData under a parent", gameObject().name());
        return false;
    }
    for (const BossInfo& info : record->bossData)
        record->Spawn(info, true);

    CastleManager* castles = record->gameObject().parent()->GetComponentInChildren<CastleManager>(true);
    const auto index = static_cast<size_t>(castle);
    if (castles == nullptr || index >= castles->listCastle.size() || index >= castles->listModelKing.size() ||
        !castles->listCastle[index] || !castles->listModelKing[index]) {
        Platform::Log::Error(
            "level '{}': no castle and king for {} (a CastleManager beside the SaveBossData "
            "lists them by castle kind)",
            gameObject().name(), kCastleNames[index < kCastleNames.size() ? index : 0]);
        return false;
    }
    castleSelected = castles->listCastle[index];
    castleSelected->SetActive(true);
    modelKing = castles->listModelKing[index];
    modelKing->SetActive(true);
    return true;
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
