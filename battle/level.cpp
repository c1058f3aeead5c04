/*
 * Prepares a loaded level and plays its king's defeat. Init works in order through sky, ground
 * tint, units and castle, reading the sky colours from the installed tuning record, and stops at
 * the first piece that is missing. The castle and king it picks are kept in castleSelected and
 * modelKing, which the win sequence uses later. The colour helpers judge a sky by the lightness of
 * its zenith, so the ground and other callers can adapt to dark skies.
 */
#include "battle/level.h"

#include "battle/castle_manager.h"
#include "battle/player_base.h"
#include "battle/save_boss_data.h"
#include "engine/animation/animator.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "model/data_config.h"
#include "platform/log.h"

#include <algorithm>
#include "engine/render/particle_burst.h"
#include "engine/tween/tween_service.h"
#include "engine/world.h"
#include "framework/sound_manager.h"

namespace Kestrune {

namespace {

// Lightness as the eye weighs the channels (Rec. 709 weights on the stored values).
float Luma(const glm::vec4& c) {
    return glm::dot(glm::vec3(c), glm::vec3(0.2126f, 0.7152f, 0.0722f));
}

}  // namespace

// With zenith lightness 0.1, night is 0.5 * (1 - 0.2) = 0.4. If the ground's lightness is 0.6 and
// the horizon's 0.2, the horizon colour is scaled by 3, capped at 1 per channel, and makes up 40%
// of the result. Alpha stays the ground's.
glm::vec4 GroundUnderSky(const glm::vec4& ground, const SkyMaterial& sky) {
    // 0 for the day skies (zenith lightness 0.5 and up), about 0.5 for a night sky.
    const float night = 0.5f * std::clamp(1.0f - Luma(sky.zenith) / 0.5f, 0.0f, 1.0f);
    const float skyLuma = Luma(sky.horizon);
    // A nearly black horizon has no usable hue, and dividing by its lightness would blow up the
    // scale.
    if (night <= 0.0f || skyLuma <= 1e-3f) return ground;
    const glm::vec3 hue = glm::min(glm::vec3(sky.horizon) * (Luma(ground) / skyLuma), glm::vec3(1.0f));
    return glm::vec4(glm::mix(glm::vec3(ground), hue, night), ground.a);
}

bool NightSky(const SkyMaterial& sky) {
    // Stricter than the ground tint, which sets in below 0.5: a zenith of 0.4 tints the ground by
    // 0.1 yet does not count as night.
    return Luma(sky.zenith) < 0.25f;
}

bool LevelUnderNightSky() {
    const Level* level = Level::Instance();
    const DataConfigSO* holder = DataConfigHolder::Installed();
    if (level == nullptr || holder == nullptr) return false;
    // A negative value turns into a huge index here and so fails the size test below.
    const auto sky = static_cast<size_t>(level->skyBox);
    const auto& skies = holder->DataConfig.listSkybox;
    return sky < skies.size() && NightSky(skies[sky]);
}

void Level::Awake() {
    instance_ = this;
}

void Level::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

// Returning false undoes nothing: if the castle is missing, the sky is already set and the units
// are placed.
bool Level::Init() {
    const DataConfigSO* holder = DataConfigHolder::Installed();
    if (holder == nullptr) {
        Platform::Log::Error("level '{}' cannot start: no tuning record is installed", gameObject().name());
        return false;
    }
    const DataConfig& config = holder->DataConfig;
    const auto sky = static_cast<size_t>(skyBox);
    if (sky >= config.listSkybox.size()) {
        // The name index is capped at the last entry, so a value past the enumeration is printed
        // as "Dark".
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
    if (Engine::GameObject* child = gameObject().FindChild("Ground")) {
        if (auto* ground = child->GetComponent<Engine::MeshRenderer>()) {
            // The renderer's own colour carries the tint over the material's.
            const glm::vec4 material = glm::max(ground->material()->color, glm::vec4(1e-3f));
            // Dividing by the material makes the product of both colours equal the tinted one:
            // material 0.5 and a wanted 0.3 give a renderer colour of 0.6. The floor of 1e-3 on
            // the material prevents division by zero.
            ground->SetColor(GroundUnderSky(material * ground->color(), config.listSkybox[sky]) / material);
        }
    }
    SaveBossData* record = saveBossData.Get();
    // The parent is required because the CastleManager is searched for below it.
    if (record == nullptr || record->gameObject().parent() == nullptr) {
        Platform::Log::Error("level '{}' has no SaveBossData under a parent", gameObject().name());
        return false;
    }
    for (const BossInfo& info : record->bossData)
        record->Spawn(info, true);

    CastleManager* castles = record->gameObject().parent()->GetComponentInChildren<CastleManager>(true);
    const auto index = static_cast<size_t>(castle);
    // Both lists are indexed by castle kind, so RedCastle (4) takes the fifth entry of each. Both
    // entries are checked before either is shown, so a castle never appears without its king.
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
    // Without a king neither the jump nor the sound happens; without an animator the king still
    // jumps.
    if (king == nullptr) return;
    if (auto* anim = king->GetComponentInChildren<Engine::Animator>()) anim->Play("Dead");
    Engine::Transform& t = king->transform();
    // The landing point is worked out from the local position before the jump: (2, 1, 30) leads to
    // (2, 0, 20).
    const glm::vec3 from = t.localPosition();
    gameObject()
        .world()
        .Get<Engine::TweenService>()
        .Jump(t, {from.x, 0.0f, from.z - 10.0f}, 6.8f, 1, 1.0f, /*local=*/true)
        .OnComplete([] { SoundManager::PlaySfx("dead"); });
}

}  // namespace Kestrune
