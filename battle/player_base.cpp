// PlayerBase: side lists, stat formulas, equipment display and the health label of one unit.
#include "battle/player_base.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "battle/enemy_index.h"
#include "battle/game_controller.h"
#include "engine/animation/animator.h"
#include "engine/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tween_service.h"
#include "engine/world.h"
#include "framework/profile.h"
#include "framework/sound_manager.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/services.h"

namespace Kestrune {

namespace {

using Engine::GameObject;
using Engine::MaterialPtr;
using Engine::MeshRenderer;
using Engine::Ref;

// The order in which received cards add attack, and health.
constexpr CardType kAttackOrder[] = {CardType::Sword,     CardType::Axe,       CardType::Hammer,
                                     CardType::Scythe,    CardType::Trident,   CardType::LeatherArmor,
                                     CardType::IronArmor, CardType::GoldArmor, CardType::DiamondArmor,
                                     CardType::Evolve};
// Shield and HpUp appear only here, so they never add attack. Float sums depend on their order, so
// moving an entry can change the last digits of a unit's health.
constexpr CardType kHealthOrder[] = {CardType::Sword,        CardType::Shield,    CardType::Axe,
                                     CardType::Hammer,       CardType::Scythe,    CardType::Trident,
                                     CardType::LeatherArmor, CardType::IronArmor, CardType::GoldArmor,
                                     CardType::DiamondArmor, CardType::Evolve,    CardType::HpUp};

// A missing renderer gives a null material, which is harmless later because Swap skips the same
// missing renderer.
MaterialPtr MaterialOf(const Ref<MeshRenderer>& r) {
    return r ? r->material() : nullptr;
}

void Swap(const Ref<MeshRenderer>& r, const MaterialPtr& material) {
    if (MeshRenderer* m = r.Get()) m->SetMaterial(material);
}

// Keeps the order of the remaining units, which decides ties between equally near enemies. Does
// nothing when the unit is not in the list.
void Remove(std::vector<PlayerBase*>& list, PlayerBase* unit) {
    list.erase(std::remove(list.begin(), list.end(), unit), list.end());
}

void PlayEquipSounds() {
    SoundManager::PlaySfx("evolve");
    SoundManager::PlaySfx("forge");
}

}  // namespace

const DataConfigSO* DataConfigHolder::Install(const DataConfigSO* holder) {
    const DataConfigSO* previous = holder_;
    holder_ = holder;
    return previous;
}

// Level 1 gives 1.0, level 2 gives 1.25 and level 5 gives 2.0. Nothing is clamped, so level 0
// would give 0.75.
float CardLevelFactor(int level) {
    return static_cast<float>(level - 1) * 0.25f + 1.0f;
}

const DataConfig& PlayerBase::dataConfig() const {
    const DataConfigSO* holder = DataConfigHolder::Installed();
    if (holder == nullptr) {
        throw std::logic_error(
            "PlayerBase::dataConfig: no tuning record installed: the game installs its DataConfigSO with "
            "DataConfigHolder::Install at start-up (a test uses ScopedDataConfig)");
    }
    return holder->DataConfig;
}

// isBot must be set before this runs and stay unchanged afterwards: it picks the list joined here,
// and OnDestroy uses it again to pick the list to leave. A second call would enter the unit in its
// list twice.
void PlayerBase::Init() {
    defaultMaterial = MaterialOf(renderer);
    defaultLeather = MaterialOf(rendererLeather);
    defaultIron = MaterialOf(rendererIron);
    defaultGold = MaterialOf(rendererGold);
    defaultDiamond = MaterialOf(rendererDiamond);
    defaultParts_.clear();
    // Missing parts are stored as null rather than skipped, so index i here stays the material of
    // bodyParts[i] for CancelHold.
    for (const Ref<MeshRenderer>& part : bodyParts)
        defaultParts_.push_back(MaterialOf(part));

    if (GameController* gc = GameController::Instance()) {
        // Joining a side list goes together with this note to the index, as leaving it does in
        // OnDestroy.
        EnemyIndex::NoteListChange();
        if (isBot) {
            gc->listEnemy.push_back(this);
            listEnemy = &gc->listPlayer;
        } else {
            gc->listPlayer.push_back(this);
            listEnemy = &gc->listEnemy;
        }
    } else {
        listEnemy = nullptr;
    }
    currentHealth = hpBase;
    damage = atkBase;
    timerAttack = attackCoolDown;
    ShowHealth();
    if (isBase) adj.clear();

    Engine::Animator* body = anim.Get();
    if (body != nullptr && body->gameObject().name() == "Dino") {
        Platform::Random* random = Platform::Service<Platform::Random>::TryGet();
        // Between 0 and 1 second, so several of these units created together do not idle in step.
        // Without a random service the wait is 0.
        const float wait = random != nullptr ? random->Range(0.0f, 1.0f) : 0.0f;  // seconds of real time
        // The callback holds a Ref and resolves it when it fires, since the animator may be gone
        // by then.
        Ref<Engine::Animator> animator = anim;
        gameObject()
            .world()
            .Get<Engine::TweenService>()
            .DelayedCall(
                wait,
                [animator]() {
                    if (Engine::Animator* a = animator.Get()) a->SetTrigger("Idle");
                },
                true)
            .SetTarget(*this);
    }
}

void PlayerBase::OnDestroy() {
    GameController* gc = GameController::Instance();
    // The side lists live in the controller, so without one there is no list to leave.
    if (gc == nullptr) return;
    Remove(isBot ? gc->listEnemy : gc->listPlayer, this);
    EnemyIndex::NoteListChange();
}

// Can be repeated after more cards arrive: totals are rebuilt from the bases and counters, not
// added to the old totals. It also refills health, so damage already taken is forgotten.
void PlayerBase::ShowStats() {
    if (isBot) {
        currentHealth = hpBase;
        damage = atkBase;
    } else {
        CalculateAtk();
        CalculateHp();
    }
    ShowHealth();
}

float PlayerBase::CardShare(CardType kind, int amount, bool attack) const {
    // Returning before the lookup means a missing record is reported only for kinds the unit has
    // actually received.
    if (amount == 0) return 0.0f;
    const CardData* card = dataConfig().FindCardData(kind);
    if (card == nullptr) {
        Platform::Log::Error(
            "PlayerBase: no collectionCard record for card kind {}: add one to data_config.json", Name(kind));
        return 0.0f;
    }
    const float base = attack ? card->atkBase : card->hpBase;
    // For example, a base of 4 with 3 cards at card level 3 gives 4 * 3 * 1.5 = 18.
    return base * static_cast<float>(amount) * CardLevelFactor(Profile::TakeDataCharacter(kind));
}

namespace {

// Kinds without a counter read as 0 and so add nothing. A new equipment kind needs a case here as
// well as a place in the order arrays.
int AmountOf(const PlayerBase& u, CardType k) {
    switch (k) {
        case CardType::Shield:
            return u.amountShield;
        case CardType::Sword:
            return u.amountSword;
        case CardType::Axe:
            return u.amountAxe;
        case CardType::Hammer:
            return u.amountHammer;
        case CardType::Scythe:
            return u.amountScythe;
        case CardType::Trident:
            return u.amountTrident;
        case CardType::LeatherArmor:
            return u.amountLeatherArmor;
        case CardType::IronArmor:
            return u.amountIronArmor;
        case CardType::GoldArmor:
            return u.amountGoldArmor;
        case CardType::DiamondArmor:
            return u.amountDiamondArmor;
        case CardType::Evolve:
            return u.amountEvolve;
        case CardType::HpUp:
            return u.amountHpUp;
        default:
            return 0;
    }
}

}  // namespace

// The upgrade multiplies the whole sum, not just the base. With an own base of 10 at card level 2
// (12.5) and card shares of 7.5 the sum is 20; at 0.1 per level and upgrade level 2, damage
// becomes 20 + 20 * 0.1 * 2 = 24.
void PlayerBase::CalculateAtk() {
    const DataConfig& config = dataConfig();
    // Own card: every record of the unit's own kind (the lookup takes the first, so repeats agree).
    for (const CardData& r : config.collectionCard) {
        // CardType and TypeChar are separate enums, so they are matched by name. A unit with no
        // matching record keeps its present atkBase.
        if (Name(r.cardType) != Name(typeChar)) continue;
        const CardData* own = config.FindCardData(r.cardType);
        atkBase = own->atkBase * CardLevelFactor(Profile::TakeDataCharacter(r.cardType));
    }
    damage = atkBase;
    for (CardType k : kAttackOrder)
        damage += CardShare(k, AmountOf(*this, k), true);
    damage = damage + damage * config.damageUpPerLevel * static_cast<float>(Profile::LevelDamage());
}

// hpBase receives only the own card's part, while received cards and the upgrade go into
// currentHealth. hpBase is therefore not the unit's full health.
void PlayerBase::CalculateHp() {
    const DataConfig& config = dataConfig();
    for (const CardData& r : config.collectionCard) {
        if (Name(r.cardType) != Name(typeChar)) continue;
        const CardData* own = config.FindCardData(r.cardType);
        hpBase = own->hpBase * CardLevelFactor(Profile::TakeDataCharacter(r.cardType));
    }
    currentHealth = hpBase;
    for (CardType k : kHealthOrder)
        currentHealth += CardShare(k, AmountOf(*this, k), false);
    currentHealth =
        currentHealth + currentHealth * config.hpUpPerLevel * static_cast<float>(Profile::LevelHp());
    ShowHealth();
}

// Dereferences without a check, so callers test the reference first.
void PlayerBase::ShowEquipment(const Ref<GameObject>& object) {
    object->SetActive(true);
    PlayEquipSounds();
}

// Only shows and counts the card. Health changes when the stats are next computed from the
// counters.
void PlayerBase::ShieldUp() {
    if (shield) ShowEquipment(shield);
    ++amountShield;
}

// The two arrays must follow the order of the Weapon enum, whose value is the index. One weapon is
// shown at a time, but the counters of earlier weapons stay and still add attack.
void PlayerBase::WeaponUp(Weapon weapon) {
    const std::array<Ref<GameObject>*, 5> objects{&sword, &axe, &hammer, &scythe, &trident};
    const std::array<int*, 5> counters{&amountSword, &amountAxe, &amountHammer, &amountScythe,
                                       &amountTrident};
    const auto index = static_cast<size_t>(weapon);
    // Without a model for the new weapon the old one stays visible and no sound plays, yet the
    // card still counts.
    if (*objects[index]) {
        (*objects[index])->SetActive(true);
        for (size_t i = 0; i < objects.size(); ++i) {
            if (i != index && *objects[i]) (*objects[i])->SetActive(false);
        }
        PlayEquipSounds();
    }
    ++*counters[index];
}

// Unlike weapons, armour pieces do not hide each other, so several can be visible together.
void PlayerBase::EquipLeatherArmor() {
    if (leatherArmor) ShowEquipment(leatherArmor);
    ++amountLeatherArmor;
}

void PlayerBase::EquipIronArmor() {
    if (ironArmor) ShowEquipment(ironArmor);
    ++amountIronArmor;
}

void PlayerBase::EquipGoldArmor() {
    if (goldArmor) ShowEquipment(goldArmor);
    ++amountGoldArmor;
}

void PlayerBase::EquipDiamondArmor() {
    if (diamondArmor) ShowEquipment(diamondArmor);
    ++amountDiamondArmor;
}

std::array<int, 12> PlayerBase::TakeCardCollected() const {
    return {amountShield,       amountSword,     amountAxe,       amountHammer,
            amountScythe,       amountTrident,   amountEvolve,    amountHpUp,
            amountLeatherArmor, amountIronArmor, amountGoldArmor, amountDiamondArmor};
}

void PlayerBase::Hold() {
    // The body parts follow the main renderer: without it they are not highlighted, while the
    // armour pieces still are.
    if (renderer) {
        renderer->SetMaterial(holdMaterial);
        for (const Ref<MeshRenderer>& part : bodyParts)
            Swap(part, holdMaterial);
    }
    Swap(rendererLeather, leatherHold);
    Swap(rendererIron, ironHold);
    Swap(rendererGold, goldHold);
    Swap(rendererDiamond, diamondHold);
}

// Goes back to the materials captured in Init, so a material assigned after that is not restored.
void PlayerBase::CancelHold() {
    Swap(renderer, defaultMaterial);
    // Parts added after Init have no captured material and are left as they are.
    for (size_t i = 0; i < bodyParts.size() && i < defaultParts_.size(); ++i)
        Swap(bodyParts[i], defaultParts_[i]);
    Swap(rendererLeather, defaultLeather);
    Swap(rendererIron, defaultIron);
    Swap(rendererGold, defaultGold);
    Swap(rendererDiamond, defaultDiamond);
}

// Rounds before formatting because fixed formatting may round halves to even: 2.5 gives "3" here,
// not "2".
std::string PlayerBase::HealthLabel(float health) {
    if (!std::isfinite(health)) return "0";
    const double rounded = std::round(static_cast<double>(health));  // halves away from zero
    // A value such as -0.4 rounds to negative zero, which would print as "-0"; it compares equal
    // to 0.0 and is replaced by plain zero.
    return fmt::format("{:.0f}", rounded == 0.0 ? 0.0 : rounded);
}

void PlayerBase::ShowHealth() {
    if (Engine::WorldText* text = healthText.Get()) text->text = HealthLabel(currentHealth);
}

}  // namespace Kestrune
