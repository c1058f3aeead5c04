/*
 * Handles contact between the runner and the track's hazards, and moves the hazards that have a
 * motion of their own. The contact handlers start with IsRunner; the thief, axe, saw and striking
 * hand then stop if HandHoldsACard is false, while the trap and the ball knock the runner back
 * first and look at the hand afterwards. The axe, saw, ball and striking hand end in Break, and
 * the thief and the trap run their own sequences. The cards are taken through PlayerController,
 * whose hand is the state these handlers share. Timers and swings advance by
 * Engine::Time::deltaTime, so they follow game time.
 */
#include "cards/obstacles.h"

#include <cmath>

#include "battle/game_controller.h"
#include "battle/gameplay.h"
#include "battle/player_controller.h"
#include "cards/card.h"
#include "cards/sweep.h"
#include "engine/animation/animator.h"
#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/time.h"
#include "engine/tween/tween_service.h"
#include "engine/world.h"
#include "framework/sound_manager.h"
#include "model/data_config.h"

namespace Kestrune {

namespace {

bool IsRunner(const Engine::Collider& other) {
    return other.gameObject().CompareTag("Hand");
}

// False without a PlayerController as well as with an empty hand. Handlers that have passed this
// test therefore use PlayerController::Instance() without a null check of their own.
bool HandHoldsACard() {
    const PlayerController* player = PlayerController::Instance();
    return player != nullptr && !player->listCard.empty();
}

void KnockBackRunner() {
    if (PlayerController* player = PlayerController::Instance()) player->KnockBack();
}

// The common break of the card-costing obstacles: "losecard", one random card out of the hand, the
// effect at `effectAt`, the contact volume off and the obstacle's object off.
void Break(Engine::Component& obstacle, const glm::vec3& effectAt) {
    SoundManager::PlaySfx("losecard");
    if (PlayerController* player = PlayerController::Instance()) player->RemoveRandomCard();
    CreateBreakEffect(effectAt);
    if (auto* volume = obstacle.gameObject().GetComponent<Engine::Collider>()) volume->SetEnabled(false);
    obstacle.gameObject().SetActive(false);
}

}  // namespace

Engine::GameObject* CreateBreakEffect(const glm::vec3& position) {
    Engine::World* world = Engine::World::Current();
    const PlayerController* player = PlayerController::Instance();
    // The template's name comes from the runner's tuning record, so without a runner there is
    // nothing to look up. The handlers here ignore the returned pointer, so a missing effect does
    // not stop an obstacle from breaking.
    if (world == nullptr || player == nullptr || player->dataConfig == nullptr) return nullptr;
    Engine::GameObject* effect = world->FindTemplate(player->dataConfig->DataConfig.effectDestroyObstacle);
    if (effect == nullptr) return nullptr;
    Engine::GameObject* parent = Gameplay::Instance() ? &Gameplay::Instance()->gameObject() : nullptr;
    // Keeps the template's own rotation; the position alone comes from the caller.
    return world->Instantiate(*effect, parent, position, effect->transform().localRotation());
}

// ---------------------------------------------------------------- card thief

void Obstacle::OnTriggerEnter(Engine::Collider& other) {
    if (!IsRunner(other) || !HandHoldsACard()) return;
    SoundManager::PlaySfx("losecard");
    Card* card = PlayerController::Instance()->RemoveRandomCardToHand();
    // The card is remembered even when there is no shelf to show it on; it is then left where
    // RemoveRandomCardToHand put it.
    cardCollected = card;
    Engine::GameObject* shelf = root.Get();
    if (card != nullptr && shelf != nullptr) {
        // The card may still be flying into its hand slot: those tweens would pull it back.
        auto& tweens = gameObject().world().Get<Engine::TweenService>();
        tweens.Kill(card->gameObject());
        card->gameObject().SetParent(shelf);
        // Both poses are local to the shelf, so they have to come after SetParent; set earlier,
        // they would be measured from the card's previous parent.
        tweens.RotateLocal(card->transform(), {kCardTilt, 0, 0}, 0.0f);
        tweens.MoveLocal(card->transform(), {0, 0.00056f, 0.00075f}, 0.0f);
    }
    // Shown where the card was taken (the template alone would put it at the level's origin).
    const glm::vec3 at = shelf ? shelf->transform().position() : transform().position();
    CreateBreakEffect(at);
    // The thief itself stays active to keep the card on show, so switching its volume off is what
    // limits it to one card.
    if (auto* volume = gameObject().GetComponent<Engine::BoxCollider>()) volume->SetEnabled(false);
}

// ---------------------------------------------------------------- swinging axe

void AxeObstacle::Update() {
    Engine::GameObject* part = axe.Get();
    if (part == nullptr) return;
    const float dt = Engine::Time::deltaTime();
    Engine::Transform& t = part->transform();
    // The step is applied to the world angle, but the limits below are tested on the local one, so
    // the ±50° are measured relative to the parent.
    const float z = t.eulerAngles().z;
    t.SetRotation(Engine::EulerDegrees(0, 0, isLeft ? z - speed * dt : z + speed * dt));
    float b = t.localEulerAngles().z;  // [0, 360) -> (-60, 300]
    // Makes angles left of the vertical negative so they can be compared with the limits: 350
    // becomes -10, and 310 becomes -50, which ends a leftward swing. An angle of 50 on the right
    // stays 50.
    if (b > 300.0f) b -= 360.0f;
    if (isLeft) {
        // Moving left from 50, the angle is first positive and the speed grows; past 0 it shrinks
        // at the same rate. With a 0.02 s frame the change is 0.4 degrees per second. The other
        // branch mirrors this.
        speed += b >= 0.0f ? 20.0f * dt : -20.0f * dt;
        if (b <= -kTurnAngle) isLeft = false;
    } else {
        speed += b >= 0.0f ? -20.0f * dt : 20.0f * dt;
        if (b >= kTurnAngle) isLeft = true;
    }
}

void AxeObstacle::OnTriggerEnter(Engine::Collider& other) {
    if (!IsRunner(other) || !HandHoldsACard()) return;
    Engine::GameObject* parent = gameObject().parent();
    // The effect goes to the parent's position if there is one. Break switches off this object and
    // leaves the parent active.
    Break(*this, parent ? parent->transform().position() : transform().position());
}

// ---------------------------------------------------------------- sliding saw

void Saw::Update() {
    // SweepAcross flips isLeft through the reference when an edge is passed. At the default speed
    // of 10 a 0.01 s frame moves the saw 1 unit, so it can stand at up to about 4.5 before it
    // turns.
    SweepAcross(transform(), speed * 10.0f * Engine::Time::deltaTime(), kSweepEdge, isLeft);
}

void Saw::OnTriggerEnter(Engine::Collider& other) {
    if (!IsRunner(other) || !HandHoldsACard()) return;
    Break(*this, transform().position());
}

// ---------------------------------------------------------------- breakable trap

void CubeObstacle::OnTriggerEnter(Engine::Collider& other) {
    if (!IsRunner(other)) return;
    // Comes before the look at the hand, because the knock-back applies with or without a card.
    KnockBackRunner();
    if (HandHoldsACard()) {
        SoundManager::PlaySfx("losecard");
        PlayerController::Instance()->RemoveRandomCard();
        if (auto* volume = gameObject().GetComponent<Engine::BoxCollider>()) volume->SetEnabled(false);
        const glm::vec3 at = root ? root->transform().position() : transform().position();
        CreateBreakEffect(at);
        // A plain cube keeps its hideObject visible when it breaks; the other three kinds hide it
        // together with the trap.
        if (typeTrap == TypeTrap::Hammer || typeTrap == TypeTrap::Door || typeTrap == TypeTrap::Spike) {
            if (Engine::GameObject* extra = hideObject.Get()) extra->SetActive(false);
        }
        gameObject().SetActive(false);
    } else if (typeTrap == TypeTrap::Door) {
        // A door gives way even without a card.
        if (Engine::GameObject* extra = hideObject.Get()) extra->SetActive(false);
        gameObject().SetActive(false);
    }
}

// ---------------------------------------------------------------- bouncing ball

void SphereObstacle::Action() {
    auto& tweens = gameObject().world().Get<Engine::TweenService>();
    Engine::Transform& t = transform();
    tweens.Kill(t);  // a squash still running would fight this one
    tweens.Scale(t, {2.2f, 1.8f, 2.2f}, 0.05f).SetEase(Engine::Ease::Linear);
    // The ball can be broken or removed within the 0.05 s of the squash, so the callback holds a
    // Ref and checks it instead of keeping a raw pointer.
    Engine::Ref<SphereObstacle> self = this;
    tweens.MoveAxis(t, 1, 0.9f, 0.05f, true).SetEase(Engine::Ease::Linear).OnComplete([self] {
        SphereObstacle* ball = self.Get();
        if (ball == nullptr) return;
        auto& service = ball->gameObject().world().Get<Engine::TweenService>();
        // Scale and height are absolute targets rather than factors, so a squash that interrupted
        // another still ends at the same size and height.
        service.Scale(ball->transform(), {2.0f, 2.0f, 2.0f}, 0.05f).SetEase(Engine::Ease::Linear);
        service.MoveAxis(ball->transform(), 1, 1.0f, 0.05f, true).SetEase(Engine::Ease::Linear);
    });
}

void SphereObstacle::Update() {
    if (const Engine::Animator* animator = hop.Get(); animator && animator->isActiveAndEnabled()) {
        // The hop clip loops: its time falling back to the start is the landing.
        const float now = animator->normalizedTime();
        // Comparing the fractions works for a time that keeps counting loops: going from 0.97 to
        // 1.02 gives 0.97 then 0.02, a landing, while 0.40 to 0.45 is none. The starting value of
        // 0 keeps the first frame from counting as one.
        const float phase = now - std::floor(now), last = lastHopTime_ - std::floor(lastHopTime_);
        if (phase < last) Action();
        lastHopTime_ = now;
        return;
    }
    timer_ += Engine::Time::deltaTime();
    if (timer_ >= bounceInterval) {
        // Starting again from zero drops the excess, so a long frame gives one squash and not
        // several.
        timer_ = 0.0f;
        Action();
    }
}

void SphereObstacle::OnTriggerEnter(Engine::Collider& other) {
    if (!IsRunner(other)) return;
    KnockBackRunner();
    // With an empty hand the ball stays whole and can knock the runner back again.
    if (HandHoldsACard()) Break(*this, transform().position());
}

// ---------------------------------------------------------------- striking hand

void ObstacleHand::Update() {
    const GameController* game = GameController::Instance();
    // The timer stands still outside Running and keeps its value, so a strike that was 0.5 s away
    // is still 0.5 s away when the battle resumes.
    if (game == nullptr || game->currentState != GameState::Running) return;
    timer += Engine::Time::deltaTime();
    if (timer >= coolDown) {
        timer = 0.0f;
        if (Engine::Animator* a = anim.Get()) a->Play("Steal");
    }
}

void ObstacleHandCollider::OnTriggerEnter(Engine::Collider& other) {
    if (!IsRunner(other) || !HandHoldsACard()) return;
    // At the striking part itself, wherever the strike has carried it.
    Break(*this, transform().position());
}

// ---------------------------------------------------------------- door button

void OpenDoor::OnTriggerEnter(Engine::Collider& other) {
    if (!IsRunner(other)) return;
    if (Engine::Animator* button = animBtn.Get()) button->Play("btn_btn");
    for (const auto& door : animDoorList) {
        // Empty references are skipped, so one missing door does not keep the rest from opening.
        if (Engine::Animator* a = door.Get()) a->Play("door_door");
    }
}

}  // namespace Kestrune
