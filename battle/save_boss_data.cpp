/*
 * Copies the units standing beside this object into plain records and builds units back from such
 * records. Both directions work under this object's parent, and the poses are local ones. A record
 * holds no template name: spawning derives it from the unit's kind and side through the tuning
 * record. Loading uses the same single-record spawn as a level does, with a flag that leaves out
 * the level's own steps.
 */
#include "battle/save_boss_data.h"

#include "battle/player_base.h"
#include "engine/animation/animator.h"
#include "engine/render/mesh_renderer.h"
#include "engine/world.h"
#include "model/data_config.h"
#include "platform/log.h"

namespace Kestrune {

void SaveBossData::SaveDataBoss() {
    // Emptied before the parent check, so an object without a parent ends up with no records
    // instead of stale ones.
    bossData.clear();
    Engine::GameObject* parent = gameObject().parent();
    if (parent == nullptr) return;
    for (PlayerBase* unit : parent->GetComponentsInChildren<PlayerBase>(true)) {
        const Engine::Transform& t = unit->transform();
        BossInfo info;
        info.hp = unit->hpBase;
        info.atk = unit->atkBase;
        info.isBot = unit->isBot;
        info.position = t.localPosition();
        info.scale = t.localScale();
        info.rotate = t.localEulerAngles();
        info.model = unit->typeChar;
        bossData.push_back(info);
    }
}

Engine::GameObject* SaveBossData::Spawn(const BossInfo& info, bool asLevel) {
    // A tuning record set on this component wins over the installed one. With neither, no template
    // name can be worked out and the result is null.
    const DataConfigSO* holder = dataConfigSo ? dataConfigSo : DataConfigHolder::Installed();
    if (holder == nullptr) {
        Platform::Log::Error("SaveBossData on '{}' has no tuning record: install one (DataConfigHolder)",
                             gameObject().name());
        return nullptr;
    }
    Engine::World& world = gameObject().world();
    const std::string& name = holder->DataConfig.UnitTemplate(info.model, info.isBot);
    Engine::GameObject* tpl = world.FindTemplate(name);
    if (tpl == nullptr) {
        Platform::Log::Error("unit template '{}' is not loaded (level '{}')", name, gameObject().name());
        return nullptr;
    }
    Engine::GameObject* unit = world.Instantiate(*tpl, gameObject().parent());
    if (auto* base = unit->GetComponent<PlayerBase>()) {
        base->hpBase = info.hp;
        base->atkBase = info.atk;
        base->isBase = true;
        base->adj.clear();
        base->isBot = info.isBot;
        // The authoring view skips this, so its copies neither refresh their stats nor trigger
        // "Idle".
        if (asLevel) {
            base->ShowStats();
            if (Engine::Animator* anim = base->anim.Get()) anim->SetTrigger("Idle");
        }
    }
    unit->transform().SetLocalPosition(info.position);
    unit->transform().SetLocalScale(info.scale);
    // A unit placed larger than its kind is the level's boss: its number never gives way.
    if (auto* base = unit->GetComponent<PlayerBase>(); base != nullptr && info.scale.y > 1.0f) {
        if (Engine::WorldText* label = base->healthText.Get()) label->givesWay = false;
    }
    // The level replaces the template's own rotation with the recorded angles; the authoring view
    // turns the copy by them instead.
    if (asLevel) {
        unit->transform().SetLocalEulerAngles(info.rotate);
    } else {
        unit->transform().Rotate(info.rotate);
    }
    unit->SetActive(true);
    return unit;
}

void SaveBossData::LoadDataBoss() {
    for (const BossInfo& info : bossData)
        Spawn(info, false);
}

}  // namespace Kestrune
