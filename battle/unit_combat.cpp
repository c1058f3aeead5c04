// PlayerBase in combat: running, targeting, melee hits and shots, damage, death, and what a unit's
// hit volume does with bullets and usable items.
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "battle/bullet.h"
#include "battle/enemy_index.h"
#include "battle/floating_text.h"
#include "battle/game_controller.h"
#include "battle/gameplay.h"
#include "battle/player_base.h"
#include "battle/player_controller.h"
#include "battle/unit_facing.h"
#include "cards/usable_item.h"
#include "engine/animation/animator.h"
#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/time.h"
#include "engine/tween/tween_service.h"
#include "engine/world.h"
#include "framework/sound_manager.h"
#include "platform/assert.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/services.h"

namespace Kestrune {

namespace {

using Engine::GameObject;
using Engine::MeshRenderer;
using Engine::Ref;

constexpr glm::vec4 kBulletColor{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kFlashEnd{0.8f, 0.8f, 0.8f, 1.0f};
constexpr float kFlashSeconds = 0.2f;
constexpr float kUfoSeconds = 1.0f;        // the saucer's pull, game time
constexpr float kKnockDownSeconds = 1.0f;  // real time on the ground
constexpr float kAtSamePoint = 0.00001f;   // world units: closer counts as no direction

// Without a game controller this is false, so a unit on its own neither moves nor attacks.
bool InCombat() {
    const GameController* gc = GameController::Instance();
    return gc != nullptr && gc->currentState == GameState::Combat;
}

// Accepts null, so callers can pass rb.Get() unchecked. The spin is cleared too, or a stopped unit
// would keep turning.
void Stop(Engine::RigidBody* body) {
    if (body == nullptr) return;
    body->velocity = glm::vec3(0.0f);
    body->angularVelocity = glm::vec3(0.0f);
}

// An empty name means no effect and is skipped silently; an unknown one is logged, and the caller
// carries on. The effect becomes a child of the unit, placed at its position with an identity
// rotation.
void SpawnEffect(const std::string& name, GameObject& on) {
    if (name.empty()) return;
    Engine::World& world = on.world();
    GameObject* effect = world.FindTemplate(name);
    if (effect == nullptr) {
        Platform::Log::Error("PlayerBase: no effect template \"{}\" (named in data_config.json)", name);
        return;
    }
    world.Instantiate(*effect, &on, on.transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace

void PlayerBase::PlayBody(std::string_view state) {
    if (Engine::Animator* a = anim.Get()) a->Play(state);
}

void PlayerBase::PlayBow(std::string_view state) {
    // Kinds without a bow animation drop out here, so callers may ask for a bow state on any unit.
    if (!HasBowAnimation(typeChar)) return;
    if (Engine::Animator* a = animBow.Get()) a->Play(state);
}

// ---------------------------------------------------------------- per frame and per step

void PlayerBase::Update() {
    if (!InCombat()) return;
    // Happens on the first combat frame. The state changes with the clip, so "Run" is not started
    // again every frame.
    if (currentPlayerState == PlayerState::Idle) {
        currentPlayerState = PlayerState::Running;
        PlayBody("Run");
    }
    if (currentPlayerState == PlayerState::Dead || !isRanged) return;
    // Shots run on this timer, counted in frame time; timerAttack in FixedUpdate paces melee hits
    // and the attack clips. Fire sets the delay again.
    delay -= Engine::Time::deltaTime();
    if (delay <= 0.0f) Fire();
}

void PlayerBase::FixedUpdate() {
    Engine::RigidBody* body = rb.Get();
    // Stopping on every such step also clears the velocity left from the last combat step, which
    // would otherwise carry the unit on.
    if (!InCombat() || currentPlayerState == PlayerState::Dead) {
        Stop(body);
        return;
    }
    // Counts on while the unit walks or has no enemy, so one that has been on its way longer than
    // its cooldown strikes on the first step in range.
    timerAttack += Engine::Time::fixedDeltaTime();
    Engine::Transform& self = transform();
    const glm::vec3 from = self.position();
    const NearestEnemy found = FindNearest(from, true);
    PlayerBase* enemy = found.unit;
    if (enemy == nullptr) {
        PlayBody("Idle");
        PlayBow("None");
        Stop(body);
        return;
    }
    const glm::vec3 to = found.position;
    const float d = found.distance;
    // The way to the enemy and its length: the search measured that length with these very
    // operations (UnitDistance from `from` to `to`), so d is |way| to the bit.
    const glm::vec3 way = to - from;
    KESTRUNE_ASSERT(d == UnitDistance(from, to),
                    "the search's distance is not the one from this unit to the enemy");
    // Guards the division below: two units on the same spot have no direction, and dividing by a
    // zero length would put NaN into the velocity.
    const bool apart = d > kAtSamePoint;
    const glm::vec3 heading = apart ? way / d : glm::vec3(0.0f);
    if (d > attackRange) {
        // The heading has length 1, so speed alone sets the pace. With way (3, 0, 4), d is 5 and
        // the heading (0.6, 0, 0.8); at speed 2 the velocity is (1.2, 0, 1.6).
        if (body != nullptr) body->velocity = apart ? heading * speed : glm::vec3(0.0f);
        // Only the change from attacking back to walking starts the clip; doing it on each step
        // would restart "Run" over and over.
        if (currentPlayerState == PlayerState::Attacking) {
            currentPlayerState = PlayerState::Running;
            PlayBody("Run");
        }
    } else {
        Stop(body);
        if (timerAttack + kStepRounding >= attackCoolDown) {  // 50 steps of 0.02 s make 0.9999996
            currentPlayerState = PlayerState::Attacking;
            PlayBody("Attack");
            PlayBow("bow_fire");
            // For a shooting unit the attack here is only animation; its damage comes from the
            // bullets that Update fires.
            if (!isRanged) CoTakeDamage(enemy);
            // Set to zero instead of reduced by the cooldown, so waiting time is not saved up:
            // with a cooldown of 1 and a timer of 3, one blow follows, not three.
            timerAttack = 0.0f;
        }
    }
    // Runs both when walking and when in range, so a standing unit keeps turning with its enemy.
    // Null stands for no usable heading.
    Engine::World::Current()->Get<UnitFacing>().TurnToward(self, gameObject().id(), to,
                                                           apart ? &heading : nullptr);
}

// ---------------------------------------------------------------- targeting

PlayerBase* PlayerBase::FindClosetEnemy() {
    // May be called outside a physics step, hence false: the list is walked. Like any search here,
    // it also updates target.
    return FindNearest(transform().position(), false).unit;
}

NearestEnemy PlayerBase::FindNearest(const glm::vec3& from, bool inPhysicsStep) {
    // The grid is current only inside the FixedUpdate phase of a step; any other caller walks.
    // One object, made by the search and returned on every path, so that the answer is written
    // once, where the caller reads it (a copy read back at once stalls on the search's stores).
    NearestEnemy found = listEnemy == nullptr ? NearestEnemy{}
                         : inPhysicsStep && !EnemyIndex::literalWalk()
                             ? EnemyIndex::FindFor(*listEnemy, gameObject().id(), from)
                             : FindNearestByWalk(*listEnemy, from);
    // A search that finds nobody keeps the earlier target. Fire does no search of its own and
    // reads this field.
    if (found.unit != nullptr) target = found.unit;
    return found;
}

// ---------------------------------------------------------------- attacks

void PlayerBase::CoTakeDamage(PlayerBase* enemy) {
    if (enemy == nullptr) return;
    // Either unit can be gone by the time the blow lands, so both are held as Refs and checked
    // then. The damage is also read at that moment, so a change during the delay counts.
    Ref<PlayerBase> attacker(this);
    Ref<PlayerBase> victim(enemy);
    gameObject()
        .world()
        .Get<Engine::TweenService>()
        .DelayedCall(kMeleeHitDelay,
                     [attacker, victim]() {
                         PlayerBase* a = attacker.Get();
                         PlayerBase* v = victim.Get();
                         if (a != nullptr && v != nullptr) v->TakeDamage(a->damage);
                     })
        .SetTarget(*this);
}

void PlayerBase::Fire() {
    PlayerBase* aim = target.Get();
    if (aim == nullptr) return;  // delay stays at 0 or below: next frame tries again
    const std::optional<int> look = BulletLookIndex(typeChar);
    if (!look) {
        // Thrown before a bullet is taken from the pool, so none is lost.
        throw std::out_of_range(
            fmt::format("PlayerBase::Fire: a {} does not shoot: isRanged is for the six shooting "
                        "kinds only (fix the unit file)",
                        Name(typeChar)));
    }
    Engine::Transform& self = transform();
    const glm::vec3 aimAt = aim->transform().position();
    // Aims at the target's x and z but at the unit's own height, so the body turns without
    // tilting. It must come before the muzzle is read below, as a muzzle on the unit turns with
    // it.
    self.LookAt(glm::vec3(aimAt.x, self.position().y, aimAt.z));

    BulletPool* pool = BulletPool::Instance();
    Bullet* bullet = pool != nullptr ? pool->bulletPool.Get() : nullptr;
    if (bullet == nullptr) {
        Platform::Log::Error("PlayerBase::Fire: no bullet pool in the gameplay scene (a BulletPool object)");
        // The delay is set even though nothing was fired; otherwise the error would be logged
        // every frame instead of once per cooldown.
        delay = attackCoolDown;
        return;
    }
    bullet->Init(*look);
    const Engine::Transform& muzzle = firePos ? firePos->transform() : self;
    const glm::vec3 start = muzzle.position();
    glm::vec3 dir;
    // Some kinds shoot straight from the muzzle to the target, heights included; the others shoot
    // along the muzzle's forward direction. A target at the muzzle itself gives a zero direction
    // instead of a division by zero.
    if (AimsAtTarget(typeChar)) {
        const float d = UnitDistance(start, aimAt);
        dir = d > kAtSamePoint ? (aimAt - start) / d : glm::vec3(0.0f);
    } else {
        dir = muzzle.forward();
    }
    // The cast drops the fraction: a damage of 12.7 is passed as 12.
    bullet->SetScaleAndColor(kBulletColor, dir, start, static_cast<int>(damage), 1.0f, !isBot, aimAt);
    delay = attackCoolDown;
}

// ---------------------------------------------------------------- damage and death

void PlayerBase::TakeDamage(float amount) {
    // A dead unit is past harm: a late melee hit or the saucer's pull after a killing blow must not
    // repeat the death, its sound, effect, coins or spider count.
    if (currentPlayerState == PlayerState::Dead) return;
    Platform::Random* random = Platform::Service<Platform::Random>::TryGet();
    // Without a random service the pick stays 0, which gives the plain "hit" sound and effect.
    const int pick = random != nullptr ? random->Range(0, 1) : 0;
    const DataConfig& config = dataConfig();
    if (pick == 1) {
        SoundManager::PlaySfx("hit1");
        SpawnEffect(config.effectHit2, gameObject());
    } else {
        SoundManager::PlaySfx("hit");
        SpawnEffect(config.effectHit, gameObject());
    }
    currentHealth -= amount;
    gameObject().world().Get<FloatingTexts>().Show(OverHead(), DamageText(amount), FloatingTexts::kDamage);
    // Overkill is cut to zero before the health is shown: 5 health and a hit of 8 give -3, then 0,
    // while the floating number still says 8.
    if (currentHealth <= 0.0f) {
        currentHealth = 0.0f;
        Dead();
    }
    ShowHealth();
    HitFlash();
}

glm::vec3 PlayerBase::OverHead() const {
    // Just over the health bar (it rides over the head at every scale), else over the unit.
    if (const Engine::WorldText* text = healthText.Get()) {
        if (const GameObject* bar = text->gameObject().parent())
            return bar->transform().position() + glm::vec3(0, 0.4f, 0);
    }
    // The height grows with the unit's world scale: at scale 1.5 the text appears 3.6 above its
    // origin.
    return transform().position() + glm::vec3(0.0f, 2.4f * transform().lossyScale().y, 0.0f);
}

void PlayerBase::HitFlash() {
    // Without a renderer or a hold material the body does not flash, but the armour below still
    // changes.
    if (MeshRenderer* body = renderer.Get(); body != nullptr && holdMaterial) {
        // The unit's own copy: fading the shared hold material would tint every unit of its kind.
        if (!flashMaterial_ || flashOwner_ != this) {
            flashMaterial_ = std::make_shared<Engine::Material>(*holdMaterial);
            flashOwner_ = this;
        }
        // The last fade left this copy at or on the way to its end colour, so each flash starts
        // again from the hold colour.
        flashMaterial_->color = holdMaterial->color;
        body->SetMaterial(flashMaterial_);
        for (const Ref<MeshRenderer>& part : bodyParts) {
            if (MeshRenderer* m = part.Get()) m->SetMaterial(flashMaterial_);
        }
        // An earlier flash still running would write the same colour and put the default materials
        // back in the middle of the new one.
        flashTween_.Kill();
        // Captured by value, this shared pointer keeps the material alive as long as the tween
        // uses it.
        Engine::MaterialPtr flash = flashMaterial_;
        Ref<PlayerBase> self(this);
        flashTween_ =
            gameObject()
                .world()
                .Get<Engine::TweenService>()
                .To(
                    *this, [flash](PlayerBase&) { return flash->color; },
                    [flash](PlayerBase&, glm::vec4 c) { flash->color = c; }, kFlashEnd, kFlashSeconds)
                .OnComplete([self]() {
                    PlayerBase* u = self.Get();
                    if (u == nullptr) return;
                    if (MeshRenderer* m = u->renderer.Get()) m->SetMaterial(u->defaultMaterial);
                    // Bounded by both lists, as a body part may have no saved default material;
                    // such a part is skipped.
                    for (size_t i = 0; i < u->bodyParts.size() && i < u->defaultParts_.size(); ++i) {
                        if (MeshRenderer* p = u->bodyParts[i].Get()) p->SetMaterial(u->defaultParts_[i]);
                    }
                });
    }
    // The armour keeps its highlight until the magic circle's CancelHold; leather does not flash.
    if (MeshRenderer* m = rendererIron.Get()) m->SetMaterial(ironHold);
    if (MeshRenderer* m = rendererGold.Get()) m->SetMaterial(goldHold);
    if (MeshRenderer* m = rendererDiamond.Get()) m->SetMaterial(diamondHold);
}

void PlayerBase::Dead() {
    if (currentPlayerState == PlayerState::Dead) return;  // dies once
    SoundManager::PlaySfx("dead");
    SpawnEffect(dataConfig().effectEnemyDead, gameObject());
    if (Engine::WorldText* text = healthText.Get()) {
        if (GameObject* bar = text->gameObject().parent()) bar->SetActive(false);
    }
    // From here on Update, FixedUpdate and TakeDamage turn away early, and a second call to Dead
    // returns at once.
    currentPlayerState = PlayerState::Dead;
    PlayBody("Dead");
    PlayBow("None");
    if (auto* capsule = gameObject().GetComponent<Engine::CapsuleCollider>()) capsule->SetEnabled(false);
    // Only enemy deaths pay coins. The HUD is refreshed after the sum has been raised, so it can
    // show the new total.
    if (isBot) {
        if (Gameplay* g = Gameplay::Instance()) g->CoinsEarned += kCoinsPerKill;
        gameObject().world().Get<FloatingTexts>().Show(OverHead() + glm::vec3(0.0f, 0.5f, 0.0f),
                                                       fmt::format("+{}", kCoinsPerKill),
                                                       FloatingTexts::kCoins);
        if (typeChar == TypeChar::Spider) {
            if (PlayerController* pc = PlayerController::Instance()) ++pc->spiderKilled;
        }
        Gameplay::HudUpdateMoney(true);
    }
    Stop(rb.Get());
    if (GameController* gc = GameController::Instance()) {
        // The controller's lists are named from the player's view: bots stand in its listEnemy,
        // the player's units in listPlayer. This unit's own listEnemy is a different thing, the
        // list it searches for targets.
        std::vector<PlayerBase*>& own = isBot ? gc->listEnemy : gc->listPlayer;
        for (auto it = own.begin(); it != own.end(); ++it) {
            if (*it == this) {
                own.erase(it);  // keeps the order: it breaks ties between equally near units
                break;
            }
        }
        // Reported after the erase; code that changes these lists has to tell the index.
        EnemyIndex::NoteListChange();
    }
}

// ---------------------------------------------------------------- what enters the hit volume

void PlayerBase::OnTriggerEnter(Engine::Collider& other) {
    GameObject& object = other.gameObject();
    const std::string& tag = object.tag();
    if (tag == "Enemy") {
        // Logged by name once per touching unit: a crowd's volumes touch many times a second.
        PlayerBase* toucher = object.GetComponent<PlayerBase>();
        if (toucher != nullptr && toucher->touchLogged) return;
        // The mark sits on the touching unit, not on this one, so it is logged once however many
        // units it touches.
        if (toucher != nullptr) toucher->touchLogged = true;
        Platform::Log::Error("{}", object.name());
        return;
    }
    if (tag == "Bullet") {
        // A bullet counts only once fired and only against the other side. For a player's bullet
        // ofPlayer is true: it hits a unit with isBot true and passes one with isBot false.
        Bullet* bullet = object.GetComponent<Bullet>();
        if (bullet == nullptr || !bullet->fire || bullet->ofPlayer != isBot)
            return;  // own side passes through
        // Read before the bullet goes back to the pool, after which its fields are no longer this
        // shot's.
        const float hit = static_cast<float>(bullet->damage);
        bullet->ReturnToPool();
        TakeDamage(hit);
        return;
    }
    if (tag == "Disaster") StrikeByItem(other);
}

void PlayerBase::StrikeByItem(Engine::Collider& other) {
    // The collider may sit on a part below the item, so the search goes up through the parents.
    const UsableItem* item = other.gameObject().GetComponentInParent<UsableItem>();
    if (item == nullptr) return;
    const TypeItem kind = item->typeItem;
    const float hit = item->damage;
    // Meteors spare the player's own units; no other kind is filtered by side here.
    if (kind == TypeItem::Meteor && !isBot) return;
    // The unit shrinks to nothing while it is pulled to where the collider is now; the point is
    // read once and not followed. Dead comes at the end of the pull, and does nothing if the
    // damage below has already killed the unit.
    if (kind == TypeItem::Ufo) {
        if (auto* capsule = gameObject().GetComponent<Engine::CapsuleCollider>()) capsule->SetEnabled(false);
        auto& tweens = gameObject().world().Get<Engine::TweenService>();
        tweens.Scale(transform(), 0.0f, kUfoSeconds);
        Ref<PlayerBase> self(this);
        tweens.Move(transform(), other.transform().position(), kUfoSeconds).OnComplete([self]() {
            if (PlayerBase* u = self.Get()) u->Dead();
        });
    }
    // Strictly greater, so only a survivor is knocked down: with 10 health a hit of 4 plays the
    // fall and leaves 6, while a hit of 10 goes straight to the death in TakeDamage. Only the clip
    // is borrowed; the unit's state does not become Dead.
    if (currentHealth > hit) {
        PlayBody("Dead");
        Ref<Engine::Animator> body = anim;
        gameObject()
            .world()
            .Get<Engine::TweenService>()
            .DelayedCall(
                kKnockDownSeconds,
                [body]() {
                    if (Engine::Animator* a = body.Get()) a->Play("Idle");
                },
                true)
            .SetTarget(*this);
    }
    TakeDamage(hit);
}

}  // namespace Kestrune
