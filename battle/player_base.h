// PlayerBase: one fighting unit of either side (isBot tells them apart). It holds the unit's
// authored stats and body references, joins its side's list in GameController when it is created
// and leaves it when destroyed, computes its attack and health from the cards it has received, the
// player's card levels and upgrade levels, and shows received equipment on its body. Movement,
// targeting and attacks in combat (battle/unit_combat.cpp): once per frame a unit starts running and
// a shooter fires on its cool-down; once per physics step it walks to its nearest enemy, stops at
// its attack range and attacks; hits lower its health and at zero it dies, pays the player for an
// enemy and leaves its side's list.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "battle/enemy_index.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/render/material.h"
#include "engine/tween/tween_service.h"
#include "model/data_config.h"
#include "model/game_types.h"

namespace Kestrune {

namespace Engine {
class Animator;
class Collider;
class GameObject;
class MeshRenderer;
class RigidBody;
class WorldText;
}  // namespace Engine

// Where the game's battle code finds the tuning record until the runner holds it: the game installs
// its DataConfigSO once at start-up (and tests install their own), every unit reads it through
// PlayerBase::dataConfig(). Not owned.
class DataConfigHolder {
public:
    // Installs `holder` (null uninstalls); returns the previous one.
    static const DataConfigSO* Install(const DataConfigSO* holder);
    static const DataConfigSO* Installed() { return holder_; }

private:
    static inline const DataConfigSO* holder_ = nullptr;
};

// Installs a tuning record for the lifetime of this object (tests, tools) and restores the previous one.
class ScopedDataConfig {
public:
    explicit ScopedDataConfig(const DataConfigSO& holder) : previous_(DataConfigHolder::Install(&holder)) {}
    ~ScopedDataConfig() { DataConfigHolder::Install(previous_); }
    ScopedDataConfig(const ScopedDataConfig&) = delete;
    ScopedDataConfig& operator=(const ScopedDataConfig&) = delete;

private:
    const DataConfigSO* previous_;
};

class PlayerBase : public Engine::Component {
public:
    // Slots of the weapons, in the order the weapon operations name them.
    enum class Weapon { Sword, Axe, Hammer, Scythe, Trident };

    // --- stats (authored, then computed from the cards) ---
    TypeChar typeChar = TypeChar::Human;  // unit kind (authored)
    bool isBot = false;                   // true for an enemy unit
    bool isRanged = false;                // shoots bullets (the six shooting kinds)
    float atkBase = 0.0f;                 // attack base: authored, replaced by the level or the own card
    float hpBase = 0.0f;                  // health base, likewise
    float damage = 0.0f;                  // dealt per attack or shot
    float currentHealth = 0.0f;
    float speed = 1.0f;           // world units per second in combat (authored)
    float attackCoolDown = 1.0f;  // seconds between two attacks or shots (authored)
    float attackRange = 1.0f;     // world units at which the unit stops and attacks (authored)

    // --- combat state ---
    PlayerState currentPlayerState = PlayerState::Idle;
    float timerAttack = 0.0f;  // seconds of physics time since the last attack
    float delay = 0.0f;        // seconds until the next shot
    // The opposing side's list in GameController (null until Init, or without a controller).
    std::vector<PlayerBase*>* listEnemy = nullptr;
    Engine::Ref<PlayerBase> target;

    // --- references: the body, its looks and the squad ---
    Engine::Ref<Engine::RigidBody> rb;
    Engine::Ref<Engine::GameObject> firePos;     // its transform is the muzzle bullets leave from (shooters)
    Engine::Ref<Engine::Animator> anim;          // body animator; its object named "Dino" plays a late idle
    Engine::Ref<Engine::Animator> animBow;       // bow animator of ArcherWood and Archer
    Engine::Ref<Engine::WorldText> healthText;   // its parent object is the health bar
    Engine::Ref<Engine::MeshRenderer> renderer;  // body renderer (may be null)
    Engine::Ref<Engine::MeshRenderer> rendererLeather, rendererIron, rendererGold, rendererDiamond;
    // The other parts of the body model, which highlight with the body renderer (our models are
    // made of several primitive parts where a skinned model has one mesh).
    std::vector<Engine::Ref<Engine::MeshRenderer>> bodyParts;
    Engine::MaterialPtr holdMaterial, leatherHold, ironHold, goldHold, diamondHold;
    Engine::MaterialPtr defaultMaterial, defaultLeather, defaultIron, defaultGold, defaultDiamond;
    bool isBase = false;       // a squad base placed by the level
    bool touchLogged = false;  // this unit's touching of another's hit volume has been logged
    Engine::Ref<PlayerBase> basePlayer;
    std::vector<Engine::Ref<PlayerBase>> adj;  // a squad base's members

    // --- equipment: the cards received, and the objects that show them ---
    int amountShield = 0, amountSword = 0, amountScythe = 0, amountAxe = 0, amountHammer = 0,
        amountTrident = 0, amountEvolve = 0, amountHpUp = 0, amountLeatherArmor = 0, amountIronArmor = 0,
        amountGoldArmor = 0, amountDiamondArmor = 0;
    Engine::Ref<Engine::GameObject> shield, sword, axe, hammer, scythe, trident;
    Engine::Ref<Engine::GameObject> leatherArmor, ironArmor, goldArmor, diamondArmor;

    // Runs once when the unit is created (Awake): captures the default materials, joins its side,
    // takes its bases as health and damage, shows the health and, for a Dino, fires its idle late.
    void Init();
    void Awake() override { Init(); }
    // Leaves the side list.
    void OnDestroy() override;

    // An enemy takes its bases as they are; a player unit computes attack and health.
    void ShowStats();
    // Attack from the own card, the received cards, the card levels and the damage upgrade level.
    void CalculateAtk();
    // Health likewise, replacing the current health; shows it.
    void CalculateHp();

    void ShieldUp();
    void SwordUp() { WeaponUp(Weapon::Sword); }
    void AxeUp() { WeaponUp(Weapon::Axe); }
    void HammerUp() { WeaponUp(Weapon::Hammer); }
    void ScytheUp() { WeaponUp(Weapon::Scythe); }
    void TridentUp() { WeaponUp(Weapon::Trident); }
    void EquipLeatherArmor();
    void EquipIronArmor();
    void EquipGoldArmor();
    void EquipDiamondArmor();

    // The twelve counters: shield, sword, axe, hammer, scythe, trident, evolve, health bonus,
    // leather, iron, gold and diamond armour.
    std::array<int, 12> TakeCardCollected() const;

    // Highlight while a magic circle holds the unit, and back to the captured materials.
    void Hold();
    void CancelHold();

    // Writes currentHealth, rounded to a whole number, on the health label.
    void ShowHealth();
    // The label text for a health value: 99.6 gives "100".
    static std::string HealthLabel(float health);

    // The tuning record (read-only); an error naming the fix when the game installed none.
    const DataConfig& dataConfig() const;

    // --- combat ---
    // In Combat: an idle unit starts running; a living shooter counts its delay down and fires.
    void Update() override;
    // In Combat, for a living unit: walk to the nearest enemy, stop at attackRange and attack on
    // the cool-down; otherwise stand still.
    void FixedUpdate() override;
    // "Enemy": logged by name, at most once per touching unit; "Bullet" of the other side: returned to its
    // pool, its damage taken; "Disaster": the usable item's strike.
    void OnTriggerEnter(Engine::Collider& other) override;

    // The nearest living opposing unit (list order breaks ties), or null when none is nearer than
    // 1000; sets target when one is found (target keeps its value otherwise).
    PlayerBase* FindClosetEnemy();
    // One bullet at target (nothing without one); delay = attackCoolDown.
    void Fire();
    // Hit effect and sound, health lowered (dying at 0), health shown, hit flash. A dead unit
    // takes no further damage.
    void TakeDamage(float amount);
    // Dies once: sound, effect, health bar hidden, "Dead" pose, collider off, 20 coins and the
    // spider count for an enemy, out of its side's list. It stays on the field.
    void Dead();
    // The melee hit: 0.35 s of game time later the enemy takes this unit's damage at that moment.
    void CoTakeDamage(PlayerBase* enemy);
    // Where words about this unit show (a hit's damage, a kill's coins): just over its health bar.
    glm::vec3 OverHead() const;

    static constexpr float kMeleeHitDelay = 0.35f;  // seconds of game time
    static constexpr int kCoinsPerKill = 20;

private:
    NearestEnemy FindNearest(const glm::vec3& from, bool inPhysicsStep);
    void PlayBody(std::string_view state);
    void PlayBow(std::string_view state);
    void HitFlash();
    void StrikeByItem(Engine::Collider& other);

    void WeaponUp(Weapon weapon);
    void ShowEquipment(const Engine::Ref<Engine::GameObject>& object);
    // C(k).atkBase or .hpBase times amount times the card level factor; 0 (and an error line) when
    // the collection has no record of k.
    float CardShare(CardType kind, int amount, bool attack) const;

    std::vector<Engine::MaterialPtr> defaultParts_;  // captured materials of bodyParts
    Engine::MaterialPtr flashMaterial_;              // this unit's own copy of holdMaterial, faded by a hit
    const PlayerBase* flashOwner_ = nullptr;         // who made flashMaterial_ (a copied unit makes its own)
    Engine::Tween flashTween_;
};

// The card level factor in unit stats: (level - 1) * 0.25 + 1.
float CardLevelFactor(int level);

}  // namespace Kestrune
