/*
 * Keeps a trigger volume under the pointer, collects the units that enter it, and on release turns
 * the held card's type and amount into changes to those units. The trigger calls fill two parallel
 * lists, raw pointers in listHold and checked references in holdRefs_, and Release reads listHold
 * only after ForgetDestroyed has compared the two. It picks a path by card type, then Finish uses
 * up the card. Switching the object off leads to OnDisable, which gives the card its look back and
 * empties what is left. Shrinks and bumps are tweens that go on after Release has returned.
 */
#include "cards/magic_circle.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "battle/floating_text.h"
#include "battle/game_controller.h"
#include "battle/player_base.h"
#include "battle/player_controller.h"
#include "cards/card.h"
#include "cards/unit_changes.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_registry.h"
#include "engine/tween/tween_service.h"
#include "engine/world.h"
#include "framework/sound_manager.h"
#include "model/data_config.h"
#include "platform/assert.h"
#include "platform/log.h"

namespace Kestrune {

using Engine::GameObject;
using Engine::Ref;

namespace {

constexpr float kFollowLength = 100.0f;                 // world units of the follow ray
constexpr glm::vec3 kAbovePointer{0.0f, 0.01f, 0.68f};  // the circle shows just ahead of the finger
constexpr float kNoDistance = 2000.0f;                  // farther than any unit of the field
constexpr float kPlusShrink = 0.25f;                    // seconds a unit removed by PlusN shrinks
constexpr float kDivideShrink = 0.01f;                  // seconds a unit removed by a divide shrinks
constexpr float kBump = 0.1f;                           // seconds of each half of the bump
constexpr float kBumpFactor = 1.1f;
constexpr float kSeeThroughScale = 0.6f;   // of the held card's size while the circle is on the field
constexpr float kSeeThroughAlpha = 0.45f;  // of its face's opacity
constexpr float kSeeThroughSeconds = 0.12f;

bool IsUnitTag(const GameObject& go) {
    return go.CompareTag("Player") || go.CompareTag("Enemy");
}

// The tag is read from the collider's own object, but the PlayerBase may sit on a parent of it.
// Null means the contact is no unit, and both trigger calls then ignore it.
PlayerBase* UnitOf(Engine::Collider& other) {
    if (!IsUnitTag(other.gameObject())) return nullptr;
    return other.gameObject().GetComponentInParent<PlayerBase>();
}

Engine::TweenService& Tweens(const Engine::Component& c) {
    return c.gameObject().world().Get<Engine::TweenService>();
}

// Shrinks the unit to nothing; then it leaves its side list (and, for a divide, the squad of the
// first unit of its side) and is switched off.
void ShrinkAway(PlayerBase& unit, float seconds, bool leaveFirstSquad) {
    // The tween outlives this call, so it keeps a reference that reads null if the unit is
    // destroyed before the shrink ends. Until then the unit stays in its side list.
    Ref<PlayerBase> ref(&unit);
    Tweens(unit).Scale(unit.transform(), 0.0f, seconds).OnComplete([ref, leaveFirstSquad] {
        PlayerBase* u = ref.Get();
        if (u == nullptr) return;
        std::vector<PlayerBase*>* side = UnitChanges::SideList(*u);
        UnitChanges::RemoveFromList(side, u);
        // The removal above may empty the list, so this is checked before front() is read. The
        // first unit is the one that leads the list after the removal.
        if (leaveFirstSquad && side != nullptr && !side->empty()) {
            std::erase_if(side->front()->adj, [u](const Ref<PlayerBase>& m) { return m.Get() == u; });
        }
        u->gameObject().SetActive(false);
    });
}

// Scales the unit up by a tenth and back.
void Bump(PlayerBase& unit) {
    Engine::Transform& t = unit.transform();
    Ref<GameObject> ref = unit.gameObject().ref();
    // Grows to 1.1 times the scale, then divides the scale reached by 1.1: a unit at 1.0 goes to
    // 1.1 and back to 1.0. Only x is read, so the bump assumes an even scale.
    Tweens(unit).Scale(t, t.localScale().x * kBumpFactor, kBump).OnComplete([ref] {
        if (GameObject* go = ref.Get()) {
            Engine::Transform& tr = go->transform();
            go->world().Get<Engine::TweenService>().Scale(tr, tr.localScale().x / kBumpFactor, kBump);
        }
    });
}

}  // namespace

const DataConfig& MagicCircle::dataConfig() const {
    return UnitChanges::TuningRecord();
}

// The circle is reachable from its creation but shows only while a card is held, so its object
// switches itself off as soon as it wakes. It must wake to be found: an object built switched off
// would never run Awake, and MagicCircle::Instance() would stay null until the first card.
void MagicCircle::Awake() {
    instance_ = this;
    gameObject().SetActive(false);
}

void MagicCircle::OnDestroy() {
    // Only the registered circle clears the pointer: if a newer one has stored itself already,
    // destroying the old one must not unregister it.
    if (instance_ == this) instance_ = nullptr;
}

// A pointer ray that meets no surface of `layer` leaves the circle where it was. Without a main
// camera the whole step is skipped, the held card's see-through look included.
void MagicCircle::Update() {
    Engine::World& world = gameObject().world();
    Engine::RenderRegistry& registry = world.Get<Engine::RenderRegistry>();
    const Engine::Camera* camera = registry.mainCamera();
    if (camera == nullptr) return;
    const Engine::Ray ray = camera->ScreenPointToRay(world.input().pointerPosition(), registry);
    if (world.Get<Engine::PhysicsWorld>().Raycast(ray, hit, kFollowLength, layer)) {
        transform().SetPosition(hit.point + kAbovePointer);
    }
    SeeThroughHeldCard();
}

void MagicCircle::SeeThroughHeldCard() {
    Card* held = currentCard.Get();
    // This runs at each update but acts once per card: a second pass would record the shrunken
    // scale as the card's normal one.
    if (held == nullptr || !held->isSellect || seeThrough_.Get() == held) return;
    // The saved scale and opacity belong to one card, so an earlier card gets them back before
    // they are overwritten.
    RestoreHeldCard();
    seeThrough_ = held;
    Engine::Transform& t = held->transform();
    seeThroughScale_ = t.localScale();
    seeThroughTween_ = Tweens(*this).Scale(t, seeThroughScale_ * kSeeThroughScale, kSeeThroughSeconds);
    if (Engine::SpriteRenderer* face = held->card.Get()) {
        seeThroughAlpha_ = face->color.a;
        face->color.a = seeThroughAlpha_ * kSeeThroughAlpha;
    }
}

void MagicCircle::RestoreHeldCard() {
    Card* card = seeThrough_.Get();
    // Cleared before the null check, so a card destroyed meanwhile is forgotten too and a second
    // call does nothing.
    seeThrough_ = Engine::Ref<Card>();
    if (card == nullptr) return;
    // A shrink still running would go on writing the scale after it is restored, so it is stopped
    // first.
    seeThroughTween_.Kill();
    card->transform().SetLocalScale(seeThroughScale_);
    if (Engine::SpriteRenderer* face = card->card.Get()) face->color.a = seeThroughAlpha_;
}

void MagicCircle::OnTriggerEnter(Engine::Collider& other) {
    PlayerBase* unit = UnitOf(other);
    if (unit == nullptr) return;
    unit->Hold();
    // A collider switched off and on inside the volume enters again without having left: the
    // unit is held once, or a card would apply to it twice.
    if (std::find(listHold.begin(), listHold.end(), unit) != listHold.end()) return;
    listHold.push_back(unit);
    holdRefs_.emplace_back(unit);
}

void MagicCircle::OnTriggerExit(Engine::Collider& other) {
    PlayerBase* unit = UnitOf(other);
    if (unit == nullptr) return;
    unit->CancelHold();
    KESTRUNE_ASSERT(holdRefs_.size() == listHold.size(),
                    "listHold changed outside MagicCircle: units enter and leave it through the trigger "
                    "calls, which keep holdRefs_ beside it");
    // Both vectors lose the same index, which keeps their entries paired. The first match ends the
    // search because OnTriggerEnter lets no unit in twice.
    for (size_t i = 0; i < listHold.size(); ++i) {
        if (listHold[i] == unit) {
            listHold.erase(listHold.begin() + static_cast<std::ptrdiff_t>(i));
            holdRefs_.erase(holdRefs_.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
}

// Switched off without a release (a release has already emptied the list): the card stays where
// it is and the units let go of their highlight. Physics drops the circle's overlaps without exits,
// so the list is emptied here or it would hold units that are no longer inside.
void MagicCircle::OnDisable() {
    RestoreHeldCard();
    ClearHold();
}

void MagicCircle::ForgetDestroyed() {
    KESTRUNE_ASSERT(holdRefs_.size() == listHold.size(),
                    "listHold changed outside MagicCircle: units enter and leave it through the trigger "
                    "calls, which keep holdRefs_ beside it");
    // Compares addresses without reading through listHold: a destroyed unit's reference gives
    // null, which differs from the stored pointer, so the pair is dropped. Walking from the end
    // keeps the indices still to visit unchanged after an erase.
    for (size_t i = listHold.size(); i-- > 0;) {
        if (holdRefs_[i].Get() != listHold[i]) {
            listHold.erase(listHold.begin() + static_cast<std::ptrdiff_t>(i));
            holdRefs_.erase(holdRefs_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void MagicCircle::ClearHold() {
    // CancelHold is called through raw pointers, so destroyed units have to be gone from the list
    // first.
    ForgetDestroyed();
    for (PlayerBase* unit : listHold)
        unit->CancelHold();
    listHold.clear();
    holdRefs_.clear();
}

// Stale units go first, then one of three cases runs: no card, an empty circle, or units inside.
// All three end in the switch-off at the bottom.
void MagicCircle::Release() {
    ForgetDestroyed();
    Card* card = currentCard.Get();
    if (card == nullptr) {
        Platform::Log::Warning(
            "MagicCircle::Release: no card is held (Card::OnPointerDown sets currentCard); "
            "nothing is applied");
    } else if (listHold.empty()) {
        EmptyRelease(*card);
    } else {
        // The list is not empty in this branch; Nearest and the front() call below both rely on
        // that.
        PlayerBase* nearest = Nearest();
        const float amount = card->amount;
        // What the card does, written where it lands.
        gameObject().world().Get<FloatingTexts>().Show(transform().position() + glm::vec3(0.0f, 2.2f, 0.0f),
                                                       CardEffectText(card->cardType, amount),
                                                       FloatingTexts::kEffect);
        switch (card->cardType) {
            case CardType::PlusN:
                PlusN(*nearest, amount);
                break;
            // The sign chooses the meaning: -2 halves the held group as a whole, while 3 goes unit
            // by unit and triples each. An amount of 0 also takes the second way, where units bump
            // but are not copied.
            case CardType::xN:
                if (amount < 0.0f)
                    Divide(amount);
                else
                    PerUnitPass(*card);
                break;
            case CardType::Tnt:
            case CardType::Ufo:
            case CardType::Meteor:
            case CardType::Poison:
                // One launch serves the whole circle: it starts at the centre and is given the
                // unit that entered first.
                UnitChanges::LaunchItem(transform().position(), *listHold.front(), card->cardType);
                break;
            case CardType::Cannon:
                UnitChanges::Cannon(*nearest);
                break;
            default:
                PerUnitPass(*card);
                break;
        }
        Finish(*card);
    }
    gameObject().SetActive(false);
}

// Unlike Finish, this leaves the card's object switched on. The glow keeps its red, green and blue
// and loses only its opacity, in a tween of zero seconds.
void MagicCircle::EmptyRelease(Card& card) {
    if (PlayerController* pc = PlayerController::Instance()) {
        pc->ActionDragToUnit(transform().position());
        pc->UpdateListPos2();
    }
    if (Engine::SpriteRenderer* glow = card.effect.Get()) {
        const glm::vec4 c = glow->color;
        Tweens(*this).To(
            *glow, [](Engine::SpriteRenderer& s) { return s.color; },
            [](Engine::SpriteRenderer& s, glm::vec4 v) { s.color = v; }, glm::vec4(c.r, c.g, c.b, 0.0f),
            0.0f);
    }
}

// Needs a non-empty list. The strict comparison lets the unit that entered first win a tie, and
// that unit is also the answer if all stand 2000 units away or farther.
PlayerBase* MagicCircle::Nearest() const {
    const glm::vec3 centre = transform().position();
    PlayerBase* best = listHold.front();
    float bestDistance = kNoDistance;
    for (PlayerBase* unit : listHold) {
        const float d = glm::distance(unit->transform().position(), centre);
        if (d < bestDistance) {
            bestDistance = d;
            best = unit;
        }
    }
    return best;
}

void MagicCircle::PlusN(PlayerBase& nearest, float amount) {
    SoundManager::PlaySfx("evolve");
    if (PlayerController* pc = PlayerController::Instance()) ++pc->timeUsePlus;
    if (amount < 0.0f) {
        // Takes the earliest units to enter, of either side, and stops at the end of the list: -3
        // over five units removes indices 0, 1 and 2, and over two units removes both. A fraction
        // counts as a whole unit, so -2.5 also removes three.
        for (size_t i = 0; i < listHold.size() && -amount > static_cast<float>(i); ++i) {
            ShrinkAway(*listHold[i], kPlusShrink, false);
        }
        return;
    }
    // Here the fraction is cut off instead: 2.9 adds 2. Without a squad base nothing is added, yet
    // the capsule is still switched on at the end.
    const int n = static_cast<int>(amount);
    if (PlayerBase* base = UnitChanges::SquadBase(nearest)) {
        const Engine::Transform& at = nearest.transform();
        for (int k = 0; k < n; ++k) {
            PlayerBase* added =
                UnitChanges::CreateUnit(TypeChar::Human, nearest.isBot, at.position(), at.rotation());
            if (added == nullptr) break;
            UnitChanges::JoinFormation(*added, *base);
        }
    }
    UnitChanges::SetCapsuleEnabled(nearest, true);
}

void MagicCircle::Divide(float amount) {
    const int d = static_cast<int>(std::fabs(amount));
    const int s = static_cast<int>(listHold.size());
    // With -2 over five units, keep is 5 / 2 = 2 and three units go. Amounts between -1 and 0
    // truncate to d = 0, which must not reach the division.
    int keep = d == 0 ? 0 : s / d;
    // A quotient of 0 would remove the whole group. Instead one unit goes (two units under -3 keep
    // one), or none when either side is down to a single unit: s + 1 makes s - keep equal to -1,
    // so the loop does not run.
    if (keep <= 0) {
        const GameController* gc = GameController::Instance();
        const bool lastOfASide = gc != nullptr && (gc->listEnemy.size() == 1 || gc->listPlayer.size() == 1);
        keep = lastOfASide ? s + 1 : s - 1;
    }
    for (int removed = 0; removed < s - keep; ++removed) {
        // Counts back from the end, so the units that entered last are removed. ShrinkAway only
        // starts a tween here, so the indices stay valid.
        ShrinkAway(*listHold[static_cast<size_t>(s - 1 - removed)], kDivideShrink, true);
    }
}

void MagicCircle::Multiply(PlayerBase& unit, float amount) {
    // The original counts as one: x3 makes 2 copies, x1 and x1.9 make none.
    const int n = static_cast<int>(amount) - 1;
    PlayerBase* base = UnitChanges::SquadBase(unit);
    if (n >= 1 && base != nullptr) {
        const Engine::Transform& at = unit.transform();
        for (int k = 0; k < n; ++k) {
            GameObject* copy =
                gameObject().world().Instantiate(unit.gameObject(), nullptr, at.position(), at.rotation());
            PlayerBase* twin = copy->GetComponent<PlayerBase>();
            UnitChanges::RecalculateLater(*twin);
            UnitChanges::JoinFormation(*twin, *base);
        }
    }
    UnitChanges::SetCapsuleEnabled(unit, true);
}

void MagicCircle::PerUnitPass(Card& card) {
    for (size_t i = 0; i < listHold.size(); ++i) {
        PlayerBase& unit = *listHold[i];
        // The hold ends before Multiply runs, so copies are made from a unit that is no longer
        // held.
        unit.CancelHold();
        Bump(unit);
        if (card.cardType == CardType::xN) {
            SoundManager::PlaySfx("evolve");
            if (card.amount > 0.0f) Multiply(unit, card.amount);
        } else {
            UnitChanges::ApplyToUnit(unit, card.cardType, card.amount);
        }
    }
}

void MagicCircle::Finish(Card& card) {
    if (!UnitChanges::IsItemCard(card.cardType)) {
        Engine::World& world = gameObject().world();
        const std::string& name = dataConfig().effectCollectCard;
        if (const GameObject* effect = world.FindTemplate(name)) {
            // Needs the list as the release found it, so this comes before ClearHold. Units that a
            // minus card or a divide is shrinking are still listed and get the effect too.
            for (PlayerBase* unit : listHold) {
                GameObject* spawned = world.Instantiate(*effect, &unit->gameObject());
                spawned->transform().SetLocalPosition(glm::vec3(0.0f));
            }
        } else {
            Platform::Log::Error(
                "the collect effect '{}' is not loaded: check effectCollectCard in data_config.json", name);
        }
    }
    card.OnHideCard();
    card.gameObject().SetActive(false);
    if (PlayerController* pc = PlayerController::Instance()) pc->UpdateListPos2();
    ClearHold();
}

}  // namespace Kestrune
