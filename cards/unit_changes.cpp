/*
 * Carries out what a card does on the field. ApplyToUnit picks one of four paths: Replace swaps
 * the unit for another kind, Swarm swaps it for several, Evolve enlarges it, and Equip adds gear
 * or health. Cannon and JoinFormation add a member to a squad, and LaunchItem sends an item from
 * the circle to its target. New units come from CreateUnit and are then wired up by the caller:
 * isBot first, because SideList and OpposingList depend on it, then squad links, card counts and
 * GameController's lists. Tween callbacks hold Refs, since a unit may be gone before a tween ends.
 */
#include "cards/unit_changes.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "battle/camera_controller.h"
#include "battle/game_controller.h"
#include "battle/level.h"
#include "battle/player_base.h"
#include "battle/player_controller.h"
#include "cards/usable_item.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/time.h"
#include "engine/tween/tween_service.h"
#include "engine/world.h"
#include "framework/sound_manager.h"
#include "model/data_config.h"
#include "platform/log.h"

namespace Kestrune {

using Engine::GameObject;
using Engine::Ref;

// Numbers the cells of square rings around a base at (0, 0), which is itself not a cell; x is the
// offset along world x and y the offset along world z. Ring r has 8r cells, so indices 0 to 7 form
// the first ring and 8 to 23 the second. Index 0 gives (1, 0), index 3 gives (-1, 1) and index 8
// gives (2, 0). Different indices give different cells, so members do not share a place.
glm::ivec2 FormationCell(int index) {
    if (index < 0)
        throw std::out_of_range("FormationCell: the cell index " + std::to_string(index) + " is negative");
    int r = 1;
    while (4 * r * (r + 1) <= index)
        ++r;  // ring r holds cells 4r(r-1) .. 4r(r+1)-1
    // The position along the ring, from 0 to 8r-1. For index 10 the loop stops at r = 2, so j is
    // 10 - 8 = 2 and the cell is the corner (2, 2).
    const int j = index - 4 * r * (r - 1);
    if (j <= r) return {r, j};                      // up +dz to (r, r)
    if (j <= 3 * r) return {r - (j - r), r};        // along -dx to (-r, r)
    if (j <= 5 * r) return {-r, r - (j - 3 * r)};   // down -dz to (-r, -r)
    if (j <= 7 * r) return {-r + (j - 5 * r), -r};  // along +dx to (r, -r)
    return {r, -r + (j - 7 * r)};                   // up +dz to (r, -1)
}

namespace {

// One row for each card that swaps a unit for a single other one; a card missing here takes
// another path in ApplyToUnit. Keep the array size equal to the number of rows: a larger size
// would add value-initialised rows that FindReplacement could match.
constexpr std::array<ReplacementKind, 16> kReplacements{{
    {CardType::Chicken, TypeChar::Chicken, "chicken", 0.66f, 0.6f, false, true, true},
    {CardType::Dino, TypeChar::Dino, "dino", 1.1f, 1.0f, false, false, false},
    {CardType::Turtle, TypeChar::Turtle, "Turtle", 1.1f, 1.0f, true, false, false},
    {CardType::Squid, TypeChar::Squid, "Squid", 1.1f, 1.0f, true, false, false},
    {CardType::Golem, TypeChar::Golem, "Golem", 1.1f, 1.0f, true, false, false},
    {CardType::Dragon, TypeChar::Dragon, "Dragon", 1.1f, 1.0f, true, false, false},
    {CardType::Horse, TypeChar::Horse, "Horse", 1.1f, 1.0f, true, false, false},
    {CardType::Zombie, TypeChar::Zombie, "zombie", 1.6f, 1.5f, false, false, false},
    {CardType::Rifle, TypeChar::Rifle, "gun", 1.6f, 1.5f, false, false, false},
    {CardType::Pistol, TypeChar::Pistol, "gun", 1.6f, 1.5f, false, false, false},
    {CardType::ArcherWood, TypeChar::ArcherWood, "Bow", 1.6f, 1.5f, false, false, false},
    {CardType::Archer, TypeChar::Archer, "Bow", 1.6f, 1.5f, false, false, false},
    {CardType::SpiderMan, TypeChar::SpiderMan, "gun", 1.6f, 1.5f, false, false, false},
    {CardType::SpiderMiles, TypeChar::SpiderMiles, "gun", 1.6f, 1.5f, false, false, false},
    {CardType::Spider2099, TypeChar::Spider2099, "gun", 1.6f, 1.5f, false, false, false},
    {CardType::SpiderGwen, TypeChar::SpiderGwen, "gun", 1.6f, 1.5f, false, false, false},
}};

constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

// Throws instead of returning null, so the helpers below can use the world and its tween service
// without checks. A card must therefore be applied while a world is running.
Engine::World& CurrentWorld() {
    Engine::World* world = Engine::World::Current();
    if (world == nullptr) throw std::logic_error("a card was applied with no running world");
    return *world;
}

Engine::TweenService& Tweens() {
    return CurrentWorld().Get<Engine::TweenService>();
}

// Step 5 of a replacement: the newcomer takes U's place in its squad.
void HandOverSquad(PlayerBase& from, PlayerBase& to) {
    // A base passes its rank on and its members are pointed at the newcomer, or they would go on
    // following a unit that is about to be switched off. A plain member just hands over its own
    // base, which may be null.
    if (from.isBase) {
        to.isBase = true;
        for (const Ref<PlayerBase>& member : from.adj) {
            if (PlayerBase* m = member.Get()) m->basePlayer = &to;
        }
    } else {
        to.isBase = false;
        to.basePlayer = from.basePlayer;
    }
}

// Removes the unit from both side lists and appends it to its own, with the other as its enemies.
void ReRegister(PlayerBase& unit) {
    GameController* gc = GameController::Instance();
    if (gc == nullptr) return;
    // Clearing both lists first means the unit ends up listed once, whether or not it was
    // registered before. isBot must already be set, because it decides which list the unit joins.
    UnitChanges::RemoveFromList(&gc->listPlayer, &unit);
    UnitChanges::RemoveFromList(&gc->listEnemy, &unit);
    UnitChanges::SideList(unit)->push_back(&unit);
    unit.listEnemy = UnitChanges::OpposingList(unit);
}

// Moves the unit over 0.75 s with its collider off, and switches the collider on when it arrives.
void WalkTo(PlayerBase& unit, const glm::vec3& target) {
    UnitChanges::SetCapsuleEnabled(unit, false);
    // The unit may be removed during the walk, so the callback checks a Ref before it touches the
    // collider.
    Ref<PlayerBase> ref(&unit);
    Tweens().Move(unit.transform(), target, UnitChanges::kFormationMove).OnComplete([ref] {
        if (PlayerBase* u = ref.Get()) UnitChanges::SetCapsuleEnabled(*u, true);
    });
}

void Equip(PlayerBase& unit, CardType card) {
    switch (card) {
        case CardType::Shield:
            unit.ShieldUp();
            break;
        case CardType::Sword:
            unit.SwordUp();
            break;
        case CardType::Axe:
            unit.AxeUp();
            break;
        case CardType::Hammer:
            unit.HammerUp();
            break;
        case CardType::Scythe:
            unit.ScytheUp();
            break;
        case CardType::Trident:
            unit.TridentUp();
            break;
        case CardType::LeatherArmor:
            unit.EquipLeatherArmor();
            break;
        case CardType::IronArmor:
            unit.EquipIronArmor();
            break;
        case CardType::GoldArmor:
            unit.EquipGoldArmor();
            break;
        case CardType::DiamondArmor:
            unit.EquipDiamondArmor();
            break;
        case CardType::HpUp:
            SoundManager::PlaySfx("evolve");
            ++unit.amountHpUp;
            break;
        default:
            // A card with no case here leaves the unit unchanged and skips the recalculation
            // below.
            return;
    }
    // Runs after the switch so that the new values include the item just added, such as the raised
    // amountHpUp.
    unit.CalculateAtk();
    unit.CalculateHp();
}

void Evolve(PlayerBase& unit) {
    SoundManager::PlaySfx("evolve");
    if (PlayerController* pc = PlayerController::Instance()) ++pc->timeUseEvolve;
    Engine::TweenService& tweens = Tweens();
    if (Engine::Animator* body = unit.anim.Get()) {
        Engine::Transform& model = body->transform();
        Ref<GameObject> ref = model.gameObject().ref();
        // The growth builds on the current size, so repeated evolutions add up. A model at scale 1
        // swells to 1.8 and then settles at 1.8 x 2.0 / 2.1, about 1.71.
        tweens.Scale(model, model.localScale() * 1.8f, 0.1f).OnComplete([ref] {
            if (GameObject* go = ref.Get()) {
                Engine::Transform& t = go->transform();
                Tweens().Scale(t, t.localScale() * 2.0f / 2.1f, 0.25f);
            }
        });
    }
    if (Engine::WorldText* text = unit.healthText.Get()) {
        if (GameObject* bar = text->gameObject().parent()) {
            const glm::vec3 p = bar->transform().localPosition();
            // Doubles the bar's height and depth offsets so that it clears the larger body; its
            // sideways offset stays. A bar at (0, 1.5, 0.1) moves to (0, 3, 0.2).
            tweens.MoveLocal(bar->transform(), {p.x, 2.0f * p.y, 2.0f * p.z}, 0.5f);
        }
    }
    // The capsule is a component of the unit's root, which scaling a child model does not reach,
    // so the hit volume is enlarged separately.
    if (Engine::CapsuleCollider* capsule = UnitChanges::Capsule(unit)) {
        capsule->SetHeight(capsule->height() * UnitChanges::kEvolveGrowth);
        capsule->SetRadius(capsule->radius() * UnitChanges::kEvolveGrowth);
    }
    // Counted before the recalculation, so that the new attack and health can take this evolution
    // into account.
    ++unit.amountEvolve;
    unit.CalculateAtk();
    unit.CalculateHp();
    if (CameraController* camera = CameraController::Instance()) camera->ChangeFieldOfView(5.0f);
}

// The object of a unit's body model: its animator's, else the one its body renderer hangs under
// (null when the body sits on the root, which carries the hit volume).
GameObject* BodyModel(PlayerBase& unit) {
    GameObject* model = nullptr;
    if (Engine::Animator* body = unit.anim.Get())
        model = &body->gameObject();
    else if (Engine::MeshRenderer* renderer = unit.renderer.Get())
        model = renderer->gameObject().parent();
    // Returning null for the root keeps PopBody away from it. Replace is already scaling the root
    // at that moment, and a bounce there would disturb both that tween and the hit volume.
    return model != &unit.gameObject() ? model : nullptr;
}

// The puff where a unit turns into another: the change's effect at the unit's chest, under the
// level root so it stays when the old unit goes.
void Puff(const glm::vec3& at) {
    Engine::World& world = CurrentWorld();
    const std::string& name = UnitChanges::TuningRecord().effectUnitChange;
    const GameObject* original = world.FindTemplate(name);
    if (original == nullptr) {
        Platform::Log::Error(
            "the effect template '{}' (effectUnitChange) is not loaded: check data_config.json and "
            "content/effects",
            name);
        // A missing effect is logged and skipped; the replacement itself goes on.
        return;
    }
    GameObject* puff = world.Instantiate(*original, at + glm::vec3(0.0f, 0.6f, 0.0f), glm::quat(1, 0, 0, 0));
    UnitChanges::PlaceUnderLevel(*puff);
}

// The newcomer's body bounces once as it reaches its full size, so the change reads at a glance
// even in a crowd; the root's scale (and with it the hit volume) follows its own tweens alone.
constexpr float kBodyPop = 0.35f;         // extra scale of the bounce, of the body's own
constexpr float kBodyPopSeconds = 0.35f;  // length of the bounce

void PopBody(GameObject* model) {
    if (model == nullptr) return;
    Engine::Transform& t = model->transform();
    // The bounce is proportional to the body's own scale: at scale 2 it adds up to 0.7.
    Tweens().PunchScale(t, t.localScale() * kBodyPop, kBodyPopSeconds, 3, 0.4f).SetTarget(*model);
}

// Swaps the unit for one of another kind at the same place and on the same side. The old unit is
// switched off, not destroyed here, once its squad role and card counts have been handed over.
void Replace(PlayerBase& unit, const ReplacementKind& r) {
    const glm::vec3 position = unit.transform().position();
    PlayerBase* w = UnitChanges::CreateUnit(r.kind, unit.isBot, position, unit.transform().rotation());
    // Comes before any change to the old unit, so a template that is not loaded leaves it standing
    // and in its lists.
    if (w == nullptr) return;
    SoundManager::PlaySfx(r.sound);
    Puff(position);
    UnitChanges::PlaceUnderLevel(w->gameObject());
    // Has to precede the SideList and ReRegister calls below, which use it to choose the
    // newcomer's side.
    w->isBot = unit.isBot;
    if (r.idle && w->anim) w->anim->SetTrigger("Idle");
    if (r.redBar && unit.isBot) UnitChanges::ColourHealthBar(*w, kRed);
    HandOverSquad(unit, *w);

    Engine::Transform& t = w->transform();
    // Starts invisible and grows to popIn over 0.5 s, then takes 0.25 s to reach settle. The
    // body's bounce starts together with that second step.
    t.SetLocalScale(glm::vec3(0.0f));
    Ref<GameObject> ref = w->gameObject().ref();
    GameObject* model = BodyModel(*w);
    Ref<GameObject> modelRef = model != nullptr ? model->ref() : Ref<GameObject>();
    // Copied so that the callback, which runs after this function has returned, does not depend on
    // the parameter r.
    const float settle = r.settle;
    Tweens().Scale(t, r.popIn, 0.5f).OnComplete([ref, modelRef, settle] {
        if (GameObject* go = ref.Get()) {
            Tweens().Scale(go->transform(), settle, 0.25f);
            PopBody(modelRef.Get());
        }
    });

    // The counts move over before the delayed recalculation is set up, so the newcomer's attack
    // and health are worked out with the cards its predecessor had collected.
    UnitChanges::GiveCardCollected(*w, unit.TakeCardCollected());
    unit.gameObject().SetActive(false);
    UnitChanges::RecalculateLater(*w);

    // Must come before adj is filled below, or the newcomer would list the unit it has just
    // replaced as one of its squad.
    UnitChanges::RemoveFromList(UnitChanges::SideList(unit), &unit);
    if (r.reRegister) ReRegister(*w);
    if (std::vector<PlayerBase*>* side = UnitChanges::SideList(*w)) {
        for (PlayerBase* p : *side)
            w->adj.emplace_back(p);
    }
}

// Swaps one unit for `count` smaller ones made at its position, which then spread out. Spiders and
// the other kinds differ in layout, bar colour and registration.
void Swarm(PlayerBase& unit, TypeChar kind, const char* sound, int count) {
    // The old unit's collider goes off first, so that it does not collide with the newcomers made
    // on the same spot.
    UnitChanges::SetCapsuleEnabled(unit, false);
    const glm::vec3 position = unit.transform().position();
    const glm::quat rotation = unit.transform().rotation();
    const bool spider = kind == TypeChar::Spider;
    for (int i = 0; i < count; ++i) {
        PlayerBase* c = UnitChanges::CreateUnit(kind, unit.isBot, position, rotation);
        // A newcomer that could not be made is skipped and the rest still appear; its place in the
        // layout stays empty.
        if (c == nullptr) continue;
        SoundManager::PlaySfx(sound);
        UnitChanges::PlaceUnderLevel(c->gameObject());
        c->isBot = unit.isBot;
        if (kind == TypeChar::Fox && c->anim) c->anim->SetTrigger("Idle");
        if (!spider && unit.isBot) UnitChanges::ColourHealthBar(*c, kRed);

        if (spider) {
            // The first spider stays on the spot and the next two step 1 unit to either side: i =
            // 1 gives an angle of 270° and the offset (-1, 0, 0), i = 2 gives 450° and (1, 0, 0).
            if (i > 0) {
                const float theta =
                    static_cast<float>(i) * std::numbers::pi_v<float> + std::numbers::pi_v<float> / 2.0f;
                WalkTo(*c, position + glm::vec3(std::sin(theta), 0.0f, std::cos(theta)));
            }
        } else if (i <= 5) {
            const float a = glm::radians(60.0f * static_cast<float>(i));
            WalkTo(*c, position + glm::vec3(0.5f * std::sin(a), 0.0f, 0.5f * std::cos(a)));
        }

        HandOverSquad(unit, *c);
        UnitChanges::GiveCardCollected(*c, unit.TakeCardCollected());
        // GiveCardCollected merely stores the counts, so attack and health have to be worked out
        // again afterwards.
        UnitChanges::RecalculateLater(*c);
        if (!spider) ReRegister(*c);
    }
    unit.gameObject().SetActive(false);
    // Takes the old unit out of its side's list, so that code walking the list no longer meets the
    // unit just switched off.
    UnitChanges::RemoveFromList(UnitChanges::SideList(unit), &unit);
}

}  // namespace

// Null means that the card does not replace its unit, which ApplyToUnit uses to choose another
// path. The returned pointer refers to a constant table and stays valid for the whole run.
const ReplacementKind* FindReplacement(CardType card) {
    for (const ReplacementKind& r : kReplacements) {
        if (r.card == card) return &r;
    }
    return nullptr;
}

namespace UnitChanges {

// Prefers the installed holder and falls back on the runner's own record. The result is a
// reference into that record, and callers keep references to its names while they work, so the
// record must not be replaced in the middle of a card.
const DataConfig& TuningRecord() {
    if (const DataConfigSO* holder = DataConfigHolder::Installed()) return holder->DataConfig;
    if (PlayerController* pc = PlayerController::Instance(); pc != nullptr && pc->dataConfig != nullptr)
        return pc->dataConfig->DataConfig;
    throw std::logic_error(
        "no tuning record is installed: install the DataConfigSO (DataConfigHolder::Install) "
        "before cards are applied");
}

// Null for a unit that is neither a base nor attached to one; callers have to check, as Cannon
// does.
PlayerBase* SquadBase(PlayerBase& unit) {
    return unit.isBase ? &unit : unit.basePlayer.Get();
}

// Returns the controller's own list, not a copy, so changes through the pointer are seen by
// everyone who uses it. Null without a GameController.
std::vector<PlayerBase*>* SideList(const PlayerBase& unit) {
    GameController* gc = GameController::Instance();
    if (gc == nullptr) return nullptr;
    return unit.isBot ? &gc->listEnemy : &gc->listPlayer;
}

std::vector<PlayerBase*>* OpposingList(const PlayerBase& unit) {
    GameController* gc = GameController::Instance();
    if (gc == nullptr) return nullptr;
    return unit.isBot ? &gc->listPlayer : &gc->listEnemy;
}

void RemoveFromList(std::vector<PlayerBase*>* list, const PlayerBase* unit) {
    if (list == nullptr) return;
    // Erases all entries equal to the unit and does nothing if there are none. It shifts the later
    // elements, so do not call it from inside a loop over the same list.
    std::erase(*list, unit);
}

Engine::CapsuleCollider* Capsule(PlayerBase& unit) {
    return unit.gameObject().GetComponent<Engine::CapsuleCollider>();
}

void SetCapsuleEnabled(PlayerBase& unit, bool enabled) {
    if (Engine::CapsuleCollider* capsule = Capsule(unit)) capsule->SetEnabled(enabled);
}

PlayerBase* CreateUnit(TypeChar kind, bool isBot, const glm::vec3& position, const glm::quat& rotation) {
    Engine::World& world = CurrentWorld();
    const std::string& name = TuningRecord().UnitTemplate(kind, isBot);
    const GameObject* original = world.FindTemplate(name);
    PlayerBase* unit = original != nullptr ? original->GetComponent<PlayerBase>() : nullptr;
    // The template is checked before anything is created, so a failure leaves no half-made object
    // in the world. It also means that the copy made below has a PlayerBase to return.
    if (unit == nullptr) {
        Platform::Log::Error(
            "the {} template of {} units ('{}') is not loaded or has no PlayerBase: check "
            "unitTemplates in data_config.json and content/units",
            isBot ? "enemy" : "player", Name(kind), name);
        return nullptr;
    }
    return world.Instantiate(*original, position, rotation)->GetComponent<PlayerBase>();
}

void PlaceUnderLevel(GameObject& object) {
    // Without a Level the object keeps the parent it has.
    if (Level* level = Level::Instance()) object.SetParent(&level->gameObject(), true);
}

// Makes `member` part of the base's squad and walks it to the next free cell around the base. The
// base's adj list doubles as the counter that hands out cells.
void JoinFormation(PlayerBase& member, PlayerBase& base) {
    SetCapsuleEnabled(member, false);
    // Read before the member is appended: with three members already in adj the index is 3 and the
    // cell (-1, 1), so a base at x = 10, z = 20 gets the newcomer at x = 9, z = 21. Appending
    // first would skip a cell. Entries whose unit has gone still count.
    const glm::ivec2 cell = FormationCell(static_cast<int>(base.adj.size()));
    base.adj.emplace_back(&member);
    member.basePlayer = &base;
    member.isBase = false;
    PlaceUnderLevel(member.gameObject());
    // The cell lies on the ground the member stands on (it is made where the card's unit stands):
    // a base lifted off the field, as a saucer lifts the units it takes, lifts no member with it.
    // A member in the air would stand above the magic circle's reach for every later card.
    const glm::vec3 at = base.transform().position();
    WalkTo(member, {at.x + static_cast<float>(cell.x), member.transform().position().y,
                    at.z + static_cast<float>(cell.y)});
}

// Overwrites the twelve counts instead of adding to them. The position in the array gives each
// number its meaning, so this order must agree with the one TakeCardCollected uses. Attack and
// health are not updated here.
void GiveCardCollected(PlayerBase& u, const std::array<int, 12>& c) {
    u.amountShield = c[0];
    u.amountSword = c[1];
    u.amountAxe = c[2];
    u.amountHammer = c[3];
    u.amountScythe = c[4];
    u.amountTrident = c[5];
    u.amountEvolve = c[6];
    u.amountHpUp = c[7];
    u.amountLeatherArmor = c[8];
    u.amountIronArmor = c[9];
    u.amountGoldArmor = c[10];
    u.amountDiamondArmor = c[11];
}

void ColourHealthBar(PlayerBase& unit, const glm::vec4& colour) {
    Engine::WorldText* text = unit.healthText.Get();
    // The bar is found as the parent of the health text. Its \"Fill\" child is coloured if there
    // is one, otherwise the bar itself; a unit lacking any of these parts is left as it is.
    GameObject* bar = text != nullptr ? text->gameObject().parent() : nullptr;
    if (bar == nullptr) return;
    GameObject* fill = bar->FindChild("Fill");
    Engine::MeshRenderer* renderer = (fill != nullptr ? fill : bar)->GetComponent<Engine::MeshRenderer>();
    if (renderer != nullptr) renderer->SetColor(colour);
}

// Works out attack and health after kRecalculateDelay. The counts are read when the callback runs,
// so changes made to the unit after this call but before then are included.
void RecalculateLater(PlayerBase& unit) {
    Ref<PlayerBase> ref(&unit);
    Tweens()
        .DelayedCall(
            kRecalculateDelay,
            [ref] {
                if (PlayerBase* u = ref.Get()) {
                    u->CalculateAtk();
                    u->CalculateHp();
                }
            },
            true)
        .SetTarget(unit);
}

// Applies one card to one unit. The replacement table is asked first, so a card with a row there
// does not reach the switch. `amount` matters for bees and foxes alone.
void ApplyToUnit(PlayerBase& unit, CardType card, float amount) {
    if (const ReplacementKind* r = FindReplacement(card)) {
        Replace(unit, *r);
        return;
    }
    switch (card) {
        case CardType::Evolve:
            Evolve(unit);
            return;
        case CardType::Bee:
        case CardType::Fox:
            // Zero or less does nothing. Without this test Swarm would switch the unit off and put
            // no newcomer in its place.
            if (amount > 0.0f) {
                // Part of a unit counts as a whole one: 2.3 gives three newcomers.
                const int count = static_cast<int>(std::ceil(amount));
                if (card == CardType::Bee)
                    Swarm(unit, TypeChar::Bee, "bee", count);
                else
                    Swarm(unit, TypeChar::Fox, "fox", count);
            }
            return;
        case CardType::Spider:
            Swarm(unit, TypeChar::Spider, "spider", 3);
            return;
        default:
            Equip(unit, card);
            return;
    }
}

// Adds a cannon to the squad of `nearest`. It is linked as in JoinFormation but has a fixed place
// in the middle of the track instead of a formation cell.
void Cannon(PlayerBase& nearest) {
    SoundManager::PlaySfx("cannon");
    PlayerBase* base = SquadBase(nearest);
    // A unit outside any squad gets no new member; the card is still used.
    if (base != nullptr) {
        PlayerBase* cannon = CreateUnit(TypeChar::Cannon, nearest.isBot, nearest.transform().position(),
                                        nearest.transform().rotation());
        if (cannon != nullptr) {
            SetCapsuleEnabled(*cannon, false);
            // The cannon takes up an entry in adj, so the next unit to join the formation gets the
            // cell after the one this entry stands for.
            base->adj.emplace_back(cannon);
            cannon->basePlayer = base;
            cannon->isBase = false;
            PlaceUnderLevel(cannon->gameObject());
            const float z = base->transform().position().z;
            // Two units from the base along z, on the side its isBot flag selects: with the base
            // at z = 12 an enemy cannon goes to 14 and a player's to 10.
            WalkTo(*cannon, {0.0f, 0.0f, base->isBot ? z + 2.0f : z - 2.0f});
        }
    }
    // Outside both checks, so the unit's collider is on afterwards even if it had no squad or the
    // cannon could not be made.
    SetCapsuleEnabled(nearest, true);
}

namespace {

// The streak an item leaves from the circle to where it strikes: its first point is laid at the
// circle, so the player sees the card's item leave the circle and reach its target; it lasts the
// whole flight and fades soon after the strike.
void LayStreak(GameObject& item, const glm::vec3& colour, float flight) {
    Engine::Trail* streak = item.GetComponent<Engine::Trail>();
    if (streak == nullptr) streak = item.AddComponent<Engine::Trail>();
    // Drops points left in a trail the template already had, which would otherwise join the new
    // streak to an older place.
    streak->Clear();
    // Each point outlives the flight by a quarter of a second: a flight of 0.3 s gives 0.55 s, so
    // the start of the streak is still visible at the strike.
    streak->time = flight + 0.25f;
    streak->minVertexDistance = 0.05f;
    streak->startWidth = 0.5f;
    streak->endWidth = 0.05f;
    streak->startColor = glm::vec4(colour, 0.9f);
    streak->endColor = glm::vec4(colour, 0.0f);
    streak->emitting = true;
    // Lays the first point at once, while the item is still at the circle. LaunchItem must
    // therefore call this before it moves the item to its start.
    streak->Sample(Engine::Time::time());
}

}  // namespace

// Names the same four cards as the switch in LaunchItem. A card added to just one of the two would
// either be refused there or not be recognised as an item here.
bool IsItemCard(CardType card) {
    return card == CardType::Tnt || card == CardType::Ufo || card == CardType::Meteor ||
           card == CardType::Poison;
}

// Creates the card's item, sends it on its flight and returns it while it is still under way; the
// effect follows on arrival. Null for a card that is not an item or when its template cannot be
// used.
GameObject* LaunchItem(const glm::vec3& circlePosition, PlayerBase& first, CardType card) {
    const DataConfig& config = TuningRecord();
    // Where each item starts and where its flight ends: the explosive and the poison drop back to
    // the circle, the meteor falls on the first unit from above and behind, the saucer flies in
    // from -x and stops above it.
    const glm::vec3 target = first.transform().position();
    struct Launch {
        const std::string* name;
        const char* sound;
        glm::vec3 start, end;
        float flight;      // seconds
        glm::vec3 streak;  // colour of the streak the item leaves on its way
    };
    Launch l{};
    switch (card) {
        case CardType::Tnt:
            l = {&config.itemTnt, "TNT", circlePosition + glm::vec3(0, 2, 0),
                 circlePosition,  0.3f,  {1.0f, 0.45f, 0.2f}};
            break;
        case CardType::Poison:
            l = {&config.itemPoison, "Poison", circlePosition + glm::vec3(0, 5, 0),
                 circlePosition,     0.36f,    {0.55f, 1.0f, 0.3f}};
            break;
        case CardType::Meteor:
            l = {&config.itemMeteor, "Meteor", target + glm::vec3(0, 20, -10), target, 0.68f,
                 {1.0f, 0.6f, 0.15f}};
            break;
        case CardType::Ufo:
            l = {&config.itemUfo,    "UFO", target + glm::vec3(-20, 3, 0), target + glm::vec3(0, 3, 0), 0.68f,
                 {0.5f, 0.95f, 1.0f}};
            break;
        default:
            return nullptr;
    }
    SoundManager::PlaySfx(l.sound);
    Engine::World& world = CurrentWorld();
    const GameObject* original = world.FindTemplate(*l.name);
    // A template without a UsableItem is refused as well, because the item would arrive and have
    // no effect to carry out.
    if (original == nullptr || original->GetComponent<UsableItem>() == nullptr) {
        Platform::Log::Error(
            "the item template '{}' of {} cards is not loaded or has no UsableItem: check the "
            "\"items\" of data_config.json and content/items",
            *l.name, Name(card));
        return nullptr;
    }
    GameObject* item = world.Instantiate(*original, circlePosition, first.transform().rotation());
    PlaceUnderLevel(*item);
    LayStreak(*item, l.streak, l.flight);
    Ref<GameObject> ref = item->ref();
    // Copied out of `l`, which is gone by the time the callbacks run.
    const glm::vec3 end = l.end;
    const float flight = l.flight;
    // The move of zero length takes the item from the circle to its start after the first point of
    // the streak is laid. The real flight is chained to its completion, so the two moves do not
    // compete for the same transform.
    Tweens().Move(item->transform(), l.start, 0.0f).OnComplete([ref, end, flight] {
        GameObject* go = ref.Get();
        if (go == nullptr) return;
        Tweens().Move(go->transform(), end, flight).OnComplete([ref] {
            GameObject* arrived = ref.Get();
            if (arrived == nullptr) return;
            // The streak stops growing before the effect runs, so nothing the effect does to the
            // item's position is drawn as part of the flight.
            if (auto* streak = arrived->GetComponent<Engine::Trail>()) streak->emitting = false;
            if (UsableItem* usable = arrived->GetComponent<UsableItem>())
                usable->ItemEffect(usable->typeItem);
        });
    });
    return item;
}

}  // namespace UnitChanges

}  // namespace Kestrune
