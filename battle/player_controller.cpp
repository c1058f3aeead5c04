/*
 * Carries the player through a level: a drag steers the runner while track triggers add cards and
 * keys, the end trigger switches to the strategy view, and touches there pick cards from the hand.
 * The phase lives in GameController::currentState, and steering, hand tilt and card touches each
 * check it before acting. listCard is the hand in slot order; collecting, dealing and removing a
 * card edit it and then lay the fan out again. Cards sit under the cardPlayer holder, whose local
 * space the fan positions use.
 */
#include "battle/player_controller.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "battle/camera_controller.h"
#include "battle/floating_text.h"
#include "battle/game_controller.h"
#include "battle/gameplay.h"
#include "battle/hand_rules.h"
#include "battle/level.h"
#include "battle/ui_controller.h"
#include "cards/card.h"
#include "cards/magic_circle.h"
#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_registry.h"
#include "engine/world.h"
#include "framework/layers.h"
#include "framework/profile.h"
#include "framework/sound_manager.h"
#include "model/data_config.h"
#include "model/type_mission.h"
#include "platform/random.h"
#include "platform/services.h"

namespace Kestrune {

namespace {

constexpr float kHandScale = 0.8f;             // scale of a card in the hand
constexpr float kArrivalSeconds = 0.6f;        // the newest card's spin and rise
constexpr float kGlideSeconds = 0.25f;         // its glide into its slot
// A drag of 100 pixels moves the steering target 3 units.
constexpr float kSteerPerPixel = 0.03f;        // world units of steering per pixel of drag
constexpr float kAcceleration = 50.0f;         // speed units per second, up and down
constexpr float kFollow = 0.25f;               // share of the gap to the target closed per frame
// A runner at x = 2 tilts the hand by -4.5 degrees.
constexpr float kTiltPerUnit = -9.0f * 0.25f;  // degrees of hand tilt per unit of runner x
constexpr int kCoinsPerTrackCard = 50;
constexpr float kLostFlight = 0.55f;  // seconds a lost card's picture takes to fly out of the hand

Platform::Random& Rng() {
    return Platform::Service<Platform::Random>::Get();
}

// The home screen over the level, when one has linked itself.
HomeScreen* LinkedHome() {
    const UiController* ui = UiController::Instance();
    return ui != nullptr ? ui->home() : nullptr;
}

// Without a controller the phase reads as Wait, so card touches are ignored and the hand stands
// level, while Movement is not held back.
GameState CurrentPhase() {
    const GameController* controller = GameController::Instance();
    return controller ? controller->currentState : GameState::Wait;
}

}  // namespace

// ------------------------------------------------------------------------------------ lifecycle

void PlayerController::Awake() {
    instance_ = this;
}

void PlayerController::OnDestroy() {
    // A newer controller may already have taken the slot, and destroying an older one must not
    // clear it.
    if (instance_ == this) instance_ = nullptr;
}

void PlayerController::Start() {
    // Cards the level placed under the runner are in the hand from the start.
    Engine::GameObject& self = gameObject();
    // Only active direct children count, and child order becomes slot order. No layout runs here,
    // so these cards keep their placed pose until the first one.
    for (size_t i = 0; i < self.childCount(); ++i) {
        Engine::GameObject* child = self.child(i);
        if (!child->activeSelf()) continue;
        if (Card* card = child->GetComponent<Card>()) {
            listCard.push_back(card);
            numCardOwn += 1.0f;
        }
    }
}

void PlayerController::Update() {
    CardStagety();
}

// ------------------------------------------------------------------------------------ running

void PlayerController::PlayModel(const char* state) {
    if (Engine::GameObject* model = modelSteve.Get()) {
        if (auto* animator = model->GetComponentInChildren<Engine::Animator>()) animator->Play(state);
    }
}

void PlayerController::Movement() {
    // Leaving here also skips the release check below, so isHold keeps its last value through the
    // strategy view, where CardStagety reads it.
    if (CurrentPhase() == GameState::Strategy || !canMove) return;
    const Engine::Input& input = gameObject().world().input();
    Engine::Transform& t = transform();
    if (input.pointerDown()) {
        if (GameController* controller = GameController::Instance())
            controller->ChangeState(GameState::Running);
        isHold = true;
        // Steering is measured from this press, not from the previous frame: moving the pointer
        // back to where it went down brings the target back to the runner's x at the press.
        firstPosX = input.pointerPosition().x;
        firstPlayerPos = t.position();
    }
    // A release and a new press within one frame leave the pointer held.
    if (input.pointerUp() && !input.pointerHeld()) isHold = false;

    const float dt = gameObject().world().time().deltaTime;
    // At 0.02 seconds per frame the speed changes by 1 per frame, between 0 and `speed`.
    const float a = dt * kAcceleration;
    bool running = false;
    const glm::vec3 position = t.position();
    if (!isHold) {
        currentSpeed = std::max(0.0f, currentSpeed - a);
        if (currentSpeed <= 0.0f) PlayModel("Idle");
        // Sideways steering stops at once, but the forward term below still uses currentSpeed, so
        // the runner coasts until that reaches 0.
        des = position;
    } else {
        currentSpeed = std::min(speed, currentSpeed + a);
        PlayModel("Run");
        // For example, pressed at pixel 400 with the runner at 0.5, a pointer at 500 aims at 0.5 +
        // 100 * 0.03 = 3.5, which is then limited to the border.
        des.x = std::clamp(firstPlayerPos.x + (input.pointerPosition().x - firstPosX) * kSteerPerPixel,
                           -border, border);
        des.y = position.y;
        des.z = position.z;
        running = true;
    }
    Rotate(running);
    // While control is off, during a knock-back or after the end trigger, tweens own the position,
    // and writing it here would fight them.
    if (isControl) {
        // Each frame closes a quarter of the gap. Since des.z is the present z, the forward step
        // is a quarter of currentSpeed * dt: a currentSpeed of 20 moves the runner 5 units per
        // second.
        t.SetPosition({position.x + (des.x - position.x) * kFollow,
                       position.y + (des.y - position.y) * kFollow,
                       position.z + (des.z + currentSpeed * dt - position.z) * kFollow});
    }
}

void PlayerController::Rotate(bool running) {
    // Outside the run the tilt is left alone, because StopLayout levels the holder for the
    // strategy view.
    if (CurrentPhase() != GameState::Running) return;
    Engine::GameObject* holder = cardPlayer.Get();
    if (holder == nullptr) return;
    // The holder sits in the camera's frame, so its tilt is about the view axis.
    const float z = running ? transform().position().x * kTiltPerUnit : 0.0f;
    holder->transform().SetLocalEulerAngles({0.0f, 0.0f, z});
}

void PlayerController::KnockBack() {
    isControl = false;
    Engine::TweenService& tweens = gameObject().world().Get<Engine::TweenService>();
    // Axis 2 is z: the runner is pushed back 2.5 units over the same second that control is off.
    tweens.MoveAxis(transform(), 2, transform().position().z - 2.5f, 1.0f);
    tweens.CreateSequence()
        .AppendInterval(1.0f)
        .AppendCallback([this] {
            // The drag is anchored afresh before control returns. Otherwise the pointer movement
            // made during the push would be applied from the old press point and pull the runner
            // sideways.
            firstPosX = gameObject().world().input().pointerPosition().x;
            firstPlayerPos = transform().position();
            isControl = true;
        })
        .SetTarget(*this);
}

// Asks for the fight one second from now, with the conditions checked when the time is up: a card
// dealt in between keeps the strategy view open. Calling it twice does no harm, since the second
// callback finds the phase already changed.
void PlayerController::StartCombat() {
    gameObject()
        .world()
        .Get<Engine::TweenService>()
        .CreateSequence()
        .AppendInterval(1.0f)
        .AppendCallback([this] {
            // Only from the strategy view: a level already lost or won (End) stays ended.
            GameController* controller = GameController::Instance();
            if (!listCard.empty() || controller == nullptr || controller->currentState != GameState::Strategy)
                return;
            if (HomeScreen* home = LinkedHome()) home->Close();
            if (CameraController* camera = CameraController::Instance()) camera->ChangeFieldOfView(5.0f);
            controller->currentState = GameState::Combat;
        })
        .SetTarget(*this);
}

void PlayerController::ActionDragToUnit(const glm::vec3& position) {
    Engine::GameObject* marker = dragToUnit.Get();
    if (marker == nullptr) return;
    // Stops an earlier rise first, or two tweens would drive the marker's height at once.
    dragToUnitMove.Kill();
    marker->transform().SetPosition(position);
    marker->SetActive(true);
    dragToUnitMove = gameObject()
                         .world()
                         .Get<Engine::TweenService>()
                         .MoveAxis(marker->transform(), 1, position.y + 2.0f, 0.5f)
                         .OnComplete([marker] { marker->SetActive(false); });
}

// Takes a plain number because mission kinds can come from saved data. A value outside the enum
// falls through the switch to the throw instead of counting as some other mission.
int PlayerController::MissionCounter(int typeMission) const {
    switch (static_cast<TypeMission>(typeMission)) {
        case TypeMission::WinBattles:
            return timeWin;
        case TypeMission::CollectCards:
            return timeCollectCard;
        case TypeMission::UsePlusCard:
            return timeUsePlus;
        case TypeMission::UseEvolveCards:
            return timeUseEvolve;
        case TypeMission::KillSpiders:
            return spiderKilled;
        case TypeMission::LoseBattles:
            return timeLose;
    }
    throw std::out_of_range("PlayerController::CalculateDailyMission: mission type " +
                            std::to_string(typeMission) +
                            " is not a TypeMission (0..5); the saved mission list holds a bad value");
}

void PlayerController::CalculateDailyMission() {
    // By kind, so each record in progress gets its own kind's counter once; the profile saturates
    // the sum, so a long streak never wraps the progress round to a negative count.
    for (int kind = 0; kind < kTypeMissionCount; ++kind)
        Profile::AddDailyMissionProgress(static_cast<TypeMission>(kind), MissionCounter(kind));
    // Cleared once handed over, so a second call adds 0 instead of counting the same events again.
    timeWin = timeCollectCard = timeUsePlus = timeUseEvolve = spiderKilled = timeLose = 0;
}

// ------------------------------------------------------------------------------------ track objects

void PlayerController::OnTriggerEnter(Engine::Collider& other) {
    Engine::GameObject& object = other.gameObject();
    if (object.CompareTag("Card")) {
        CollectTrackCard(other);
    } else if (object.CompareTag("End")) {
        ReachEnd(other);
    } else if (object.CompareTag("Key")) {
        SoundManager::PlaySfx("key");
        // Switched off as it is taken, so the same key cannot be counted twice.
        object.SetActive(false);
        countKeyCollectOnPlay += 1;
    }
}

// Moves a card from the track into the hand. The trigger sits on a child, so the Card is looked up
// on its parent.
void PlayerController::CollectTrackCard(Engine::Collider& trigger) {
    Engine::GameObject* cardObject = trigger.gameObject().parent();
    Card* card = cardObject ? cardObject->GetComponent<Card>() : nullptr;
    // isCollect makes a pickup count once, even when the runner touches the card again. Dealt
    // cards carry it too, so they are never collected as track cards.
    if (card == nullptr || card->isCollect) return;
    SoundManager::PlaySfx("card");
    if (Gameplay* gameplay = Gameplay::Instance()) gameplay->CoinsEarned += kCoinsPerTrackCard;
    SpawnCollectEffect();
    // Tested before the count goes up, so the hand's entrance plays only for a first card.
    if (numCardOwn == 0.0f) {
        if (Engine::Animator* hand = handAnim.Get()) hand->Play("HandGetCard");
    }
    numCardOwn += 1.0f;
    if (Engine::GameObject* anchor = cardFirstPos.Get())
        cardObject->transform().SetPosition(anchor->transform().position());
    if (cardObject->childCount() > 0) {
        Engine::GameObject* face = cardObject->child(0);
        // The face's animation is stopped before the face is placed by hand, so that it cannot
        // move it again.
        if (auto* animator = face->GetComponent<Engine::Animator>()) animator->SetEnabled(false);
        face->transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    }
    card->isCollect = true;
    listCard.push_back(card);
    UpdateListPos();
    // Reparenting may wait until after the layout because the glide into the slot starts only when
    // the rise ends. By then the card is a child of the holder, and the slot position is read in
    // the right space.
    if (Engine::GameObject* holder = cardPlayer.Get()) cardObject->SetParent(holder, true);
    timeCollectCard += 1;
}

// Ends the run: control, collider and body go first so nothing else moves or triggers the runner,
// then the phase changes and model, camera and runner are tweened into the strategy view. The
// closing check waits for the runner to arrive.
void PlayerController::ReachEnd(Engine::Collider& trigger) {
    Engine::World& world = gameObject().world();
    Engine::TweenService& tweens = world.Get<Engine::TweenService>();
    isControl = false;
    if (auto* box = gameObject().GetComponent<Engine::BoxCollider>()) box->SetEnabled(false);
    if (auto* body = gameObject().GetComponent<Engine::RigidBody>()) world.Destroy(body);
    // Set before the offers open, so a hand layout made while they open already sees the strategy
    // phase and levels the holder.
    if (GameController* controller = GameController::Instance())
        controller->currentState = GameState::Strategy;
    HomeScreen* home = LinkedHome();
    if (home != nullptr) home->ShowStrategyOffers();

    Engine::GameObject* model = modelSteve.Get();
    Engine::Animator* hand = handAnim.Get();
    auto showHand = [hand, &tweens] {
        if (hand == nullptr) return;
        hand->gameObject().SetActive(true);
        hand->Play("HandGetCard");
        tweens.Scale(hand->transform(), 1.0f, 0.25f);
    };
    if (model != nullptr) {
        // The hand appears only when the model has shrunk away, 0.25 seconds each; without a model
        // it appears at once.
        tweens.Scale(model->transform(), 0.0f, 0.25f).OnComplete(showHand);
    } else {
        showHand();
    }

    if (CameraController* camera = CameraController::Instance()) {
        const Level* level = Level::Instance();
        // The camera aims at the level's end object, or at the touched trigger when there is none.
        const Engine::GameObject* end = level ? level->endObj.Get() : nullptr;
        camera->TurnCameratoStragetyStage(end ? end->transform().position() : trigger.transform().position());
    }
    // Level 5 blocks the hand for the chicken tutorial, which the home screen lifts when it is
    // confirmed; without a home screen nothing would ever lift the block, so the hand stays open.
    if (home != nullptr) {
        if (Profile::Level() == 5) {
            SetTouchFieldImage(touchFieldCanvas.Get(), false);
            isTutorial = true;
        }
        home->ShowChickenTutorial(Profile::Level() == 5);
    }

    const glm::vec3 spot = trigger.transform().position() + glm::vec3(0.0f, 1.0f, 2.68f);
    tweens.Move(transform(), spot, 2.0f);
    // The turn takes the same 2 seconds as the move above, so its completion also marks the
    // runner's arrival.
    tweens.Rotate(transform(), {20.0f, 0.0f, 0.0f}, 2.0f).OnComplete([this] {
        if (HomeScreen* shown = LinkedHome(); shown != nullptr && shown->chickenTutorialShown()) {
            gameObject()
                .world()
                .Get<Engine::TweenService>()
                .DelayedCall(
                    2.0f,
                    [] {
                        // The home screen is looked up again because it may have gone during the 2
                        // seconds of waiting.
                        if (HomeScreen* later = LinkedHome()) later->ShowChickenConfirm();
                    },
                    /*realTime=*/true)
                .SetTarget(*this);
        }
        if (Profile::Level() == 1) {
            if (UiController* ui = UiController::Instance()) {
                if (Engine::GameObject* pointer = ui->hand.Get()) pointer->SetActive(true);
            }
        }
        // Only from the strategy view, as in StartCombat: a level won or lost during the move
        // (an item that cleared a side) has run its end already and stays ended.
        GameController* controller = GameController::Instance();
        // With an empty hand there is nothing to play in the strategy view, so the fight starts on
        // arrival.
        if (listCard.empty() && controller != nullptr && controller->currentState == GameState::Strategy)
            controller->currentState = GameState::Combat;
    });
}

// ------------------------------------------------------------------------------------ the hand

float PlayerController::TemplateAmount() const {
    // Serves as the fallback amount when a dealt kind has none of its own; it is 0 without a
    // template or a card in it.
    const Engine::GameObject* tpl = cardTemplate.Get();
    const Card* card = tpl ? tpl->GetComponentInChildren<Card>(true) : nullptr;
    return card ? card->amount : 0.0f;
}

void PlayerController::SpawnCollectEffect() {
    Engine::GameObject* holder = cardPlayer.Get();
    // The effect is only decoration, so a missing holder, tuning record or template skips it
    // silently, whereas DealCard throws when it has no card template.
    if (holder == nullptr || dataConfig == nullptr) return;
    Engine::World& world = gameObject().world();
    const Engine::GameObject* effect = world.FindTemplate(dataConfig->DataConfig.effectCollectCard);
    if (effect == nullptr) return;
    Engine::GameObject* copy = world.Instantiate(*effect, holder);
    const Engine::GameObject* anchor = cardFirstPos.Get();
    copy->transform().SetLocalPosition(anchor ? anchor->transform().localPosition() : glm::vec3(0.0f));
    world.Destroy(copy, 2.0f);
}

// The common path for dealt cards: clone the template, give it kind and amount, move it to the
// holder, add it to the hand and lay the hand out. It throws rather than return null, so callers
// always get a usable card.
Card* PlayerController::DealCard(CardType kind, float amount) {
    const Engine::GameObject* tpl = cardTemplate.Get();
    if (tpl == nullptr) {
        throw std::logic_error("PlayerController: no card template to deal a " + std::string(Name(kind)) +
                               " card from; the runner's builder sets cardTemplate");
    }
    Engine::World& world = gameObject().world();
    Engine::GameObject* go = world.Instantiate(*tpl, &gameObject());
    // Switched on explicitly, so the card shows even when the template is kept inactive.
    go->SetActive(true);
    Card* card = go->GetComponent<Card>();
    if (card == nullptr) {
        // The useless copy is removed before throwing, or it would stay under the runner.
        world.Destroy(go);
        throw std::logic_error("PlayerController: the card template '" + tpl->name() +
                               "' has no Card component");
    }
    card->cardType = kind;
    card->amount = amount;
    // The clone still has the template's kind and amount until they are overwritten, so Setup runs
    // only after both are set.
    card->Setup();
    go->transform().SetLocalScale(glm::vec3(kHandScale));
    if (Engine::GameObject* holder = cardPlayer.Get()) {
        go->SetParent(holder, true);
        // New cards rise from the anchor, where the collect effect appears.
        if (const Engine::GameObject* anchor = cardFirstPos.Get())
            go->transform().SetLocalPosition(anchor->transform().localPosition());
    }
    if (Engine::SpriteRenderer* face = card->card.Get()) {
        if (auto* animator = face->gameObject().GetComponent<Engine::Animator>()) animator->SetEnabled(false);
    }
    card->isCollect = true;
    listCard.push_back(card);
    UpdateListPos();
    SpawnCollectEffect();
    return card;
}

// Draws a kind and both amounts from the level's table, whatever the kind turns out to be;
// DealtAmount then settles which amount applies.
Card* PlayerController::GetRandomCard() {
    const DealTable table = DealTableForLevel(Profile::Level());
    Platform::Random& random = Rng();
    const CardType kind = table.kinds[static_cast<size_t>(random.Pick(static_cast<int>(table.kinds.size())))];
    const float plus =
        table.plusAmounts[static_cast<size_t>(random.Pick(static_cast<int>(table.plusAmounts.size())))];
    const float xN =
        table.xNAmounts[static_cast<size_t>(random.Pick(static_cast<int>(table.xNAmounts.size())))];
    return DealCard(kind, DealtAmount(kind, plus, xN, TemplateAmount()));
}

Card* PlayerController::GetSelectedCard(CardType kind) {
    return DealCard(kind, 3.0f);
}

Card* PlayerController::GetSelectedCardStart(CardType kind) {
    const std::span<const float> amounts = StartAmounts(kind);
    // Kinds without start amounts keep the amount on the template.
    const float amount = amounts.empty()
                             ? TemplateAmount()
                             : amounts[static_cast<size_t>(Rng().Pick(static_cast<int>(amounts.size())))];
    return DealCard(kind, amount);
}

// Takes a card out of the list but leaves its object active and alive for the caller. Returns null
// on an empty hand, which also avoids a random pick from zero cards.
Card* PlayerController::RemoveRandomCardToHand() {
    if (listCard.empty()) return nullptr;
    const size_t index = static_cast<size_t>(Rng().Pick(static_cast<int>(listCard.size())));
    Card* card = listCard[index];
    ShowCardLost(*card);
    listCard.erase(listCard.begin() + static_cast<std::ptrdiff_t>(index));
    // Closes the gap. The layout treats the last remaining card as the newest, so that card plays
    // the arrival again.
    UpdateListPos();
    return card;
}

void PlayerController::RemoveRandomCard() {
    Card* card = RemoveRandomCardToHand();
    if (card == nullptr) return;
    // The picture copies the card's pose and face, so it is made before the card is hidden.
    FlyOutOfHand(*card);
    card->gameObject().SetActive(false);
}

void PlayerController::ShowCardLost(const Card& card) {
    Engine::GameObject* holder = cardPlayer.Get();
    // The position below is in the holder's space, so a card with another parent would put the
    // text in the wrong place.
    if (holder == nullptr || card.gameObject().parent() != holder) return;
    // Over the card's face, in the hand's own space: it stays with the hand as the view moves.
    const glm::vec3 at = card.transform().localPosition() + glm::vec3(0.0f, 1.5f * kHandScale, -0.2f);
    gameObject().world().Get<FloatingTexts>().Show(at, CardEffectText(CardType::PlusN, -1.0f),
                                                   FloatingTexts::kLost, holder);
}

void PlayerController::FlyOutOfHand(const Card& card) {
    Engine::GameObject* holder = cardPlayer.Get();
    const Engine::SpriteRenderer* face = card.card.Get();
    if (holder == nullptr || face == nullptr || card.gameObject().parent() != holder) return;
    // A picture of the card (not the card: nothing can pick it up) rises out of the hand,
    // turning away and fading.
    Engine::World& world = gameObject().world();
    Engine::GameObject* picture = world.CreateObject("LostCard", holder);
    const Engine::Transform& from = card.transform();
    picture->transform().SetLocalPose(from.localPosition() + glm::vec3(0.0f, kHandScale, -0.1f),
                                      from.localRotation(), from.localScale());
    auto* sprite = picture->AddComponent<Engine::SpriteRenderer>();
    sprite->image = face->image;
    sprite->size = face->size;
    sprite->color = face->color;
    sprite->sortingOrder = 30;
    Engine::TweenService& tweens = world.Get<Engine::TweenService>();
    Engine::Transform& t = picture->transform();
    // Cards at or right of the centre fly out to the right and turn clockwise, the others mirror
    // them.
    const float side = from.localPosition().x >= 0.0f ? 1.0f : -1.0f;
    // Move takes a world position, so the offset, given in the hand's space, is first turned into
    // world space. The card then leaves upwards as the player sees it, whichever way the camera
    // faces.
    tweens.Move(t, t.position() + holder->transform().TransformVector(glm::vec3(side * 1.2f, 2.2f, 0.0f)),
                kLostFlight);
    tweens.RotateLocal(t, glm::vec3(0.0f, 0.0f, -side * 40.0f), kLostFlight);
    tweens.To(
        *sprite, [](Engine::SpriteRenderer& s) { return s.color.a; },
        [](Engine::SpriteRenderer& s, float a) { s.color.a = a; }, 0.0f, kLostFlight);
    world.Destroy(picture, kLostFlight);
}

// Must come first in a layout: the four tweens belong to the card that was newest last time, and
// one left running would pull it to an outdated slot. Returns the fan's anchor in the holder's
// space, or zero without one.
glm::vec3 PlayerController::StopLayout() {
    move1.Kill();
    rotate1.Kill();
    move2.Kill();
    rotate2.Kill();
    // The holder leans with the runner only during the run; the strategy view's fan stands level,
    // so the fan fits the view it is laid out for.
    if (CurrentPhase() != GameState::Running) {
        if (Engine::GameObject* holder = cardPlayer.Get())
            holder->transform().SetLocalEulerAngles(glm::vec3(0.0f));
    }
    return cardFirstPos ? cardFirstPos->transform().localPosition() : glm::vec3(0.0f);
}

// Gathers what the fan needs to fit the screen: the card's face measured in hand units and the
// camera's view. The early returns leave the view fields at their defaults, so the fan can still
// be laid out without a camera.
FanFrame PlayerController::HandFrame() const {
    FanFrame frame;
    frame.faceCentre = {0.0f, kHandScale};
    if (!listCard.empty()) {
        // The first card stands for all, which holds while cards share one template size.
        if (const Engine::SpriteRenderer* face = listCard.front()->card.Get()) {
            const Engine::Transform& t = face->transform();
            frame.faceCentre = kHandScale * glm::vec2(t.localPosition());
            // Half the face at hand scale: a face 2 wide at local scale 1 gives 0.8 * 0.5 * 2 =
            // 0.8.
            frame.faceHalf = kHandScale * 0.5f * face->size * glm::vec2(t.localScale());
        }
    }
    // The holder rides in the camera's frame; elsewhere there is no view to fit.
    const Engine::GameObject* holder = cardPlayer.Get();
    Engine::World& world = gameObject().world();
    const Engine::RenderRegistry& registry = world.Get<Engine::RenderRegistry>();
    const Engine::Camera* cam = camera.Get();
    if (cam == nullptr) cam = registry.mainCamera();
    if (holder == nullptr || cam == nullptr || holder->parent() != &cam->gameObject()) return frame;
    const glm::ivec2 screen = registry.screenSize();
    const glm::ivec4 vp = cam->PixelViewport(screen.x, screen.y, registry.safeArea());
    // An empty viewport would make the aspect below divide by zero.
    if (vp.z <= 0 || vp.w <= 0) return frame;
    frame.origin = holder->transform().localPosition();
    frame.scale = holder->transform().localScale().x;
    // The tangent of half the view angle: 60 degrees gives about 0.577.
    frame.tanHalfHeight = std::tan(glm::radians(cam->fieldOfView) * 0.5f);
    frame.aspect = static_cast<float>(vp.z) / static_cast<float>(vp.w);
    return frame;
}

// Lays out the fan with the newest card arriving: all but the last card jump straight to their
// slots, while the last rises and spins for 0.6 seconds and then glides for 0.25. With an empty
// hand only the running tweens are stopped.
void PlayerController::UpdateListPos() {
    const glm::vec3 anchor = StopLayout();
    const FanFrame frame = HandFrame();
    const int n = static_cast<int>(listCard.size());
    Engine::TweenService& tweens = gameObject().world().Get<Engine::TweenService>();
    for (int i = 0; i < n; ++i) {
        Card* card = listCard[static_cast<size_t>(i)];
        const FanSlot slot = FittedFanSlot(i, n, anchor, frame);
        // Set at once, even for the card still arriving, so the overlap is right from the first
        // frame.
        if (Engine::SpriteRenderer* face = card->card.Get()) face->sortingOrder = slot.sortingOrder;
        Engine::Transform& t = card->transform();
        if (i + 1 < n) {
            t.SetLocalPose(slot.position, Engine::EulerDegrees(0.0f, 0.0f, slot.angle),
                           glm::vec3(kHandScale));
            continue;
        }
        tweens.Scale(t, kHandScale, kArrivalSeconds);
        // Two full turns, which is why the mode must allow angles beyond 360; the glide afterwards
        // turns the card to its slot angle.
        rotate1 = tweens.RotateLocal(t, {0.0f, 720.0f, 0.0f}, kArrivalSeconds, Engine::RotateMode::Beyond360);
        // Relative, so the rise starts from wherever the card is when the tween starts (a track card
        // is parented to the holder after this call).
        move1 = tweens.MoveAxis(t, 1, 1.0f, kArrivalSeconds, /*local=*/true).SetRelative();
        // The slot is copied because it ends with the loop pass. The transform is held by
        // reference, so the card must exist until the rise completes or StopLayout kills it.
        move1.OnComplete([this, &t, slot] {
            Engine::TweenService& service = gameObject().world().Get<Engine::TweenService>();
            move2 = service.MoveLocal(t, slot.position, kGlideSeconds);
            rotate2 = service.RotateLocal(t, {0.0f, 0.0f, slot.angle}, kGlideSeconds);
        });
    }
}

// Puts every card into its slot at once, with no arrival. CardStagety uses it on a touch so that a
// card still in flight is at rest when picked. Scale is not written here, since StopLayout does
// not stop the scale tween of an arriving card.
void PlayerController::UpdateListPos2() {
    const glm::vec3 anchor = StopLayout();
    const FanFrame frame = HandFrame();
    const int n = static_cast<int>(listCard.size());
    for (int i = 0; i < n; ++i) {
        Card* card = listCard[static_cast<size_t>(i)];
        const FanSlot slot = FittedFanSlot(i, n, anchor, frame);
        if (Engine::SpriteRenderer* face = card->card.Get()) face->sortingOrder = slot.sortingOrder;
        card->transform().SetLocalPosition(slot.position);
        card->transform().SetLocalRotation(Engine::EulerDegrees(0.0f, 0.0f, slot.angle));
    }
}

void PlayerController::CardStagety() {
    // The tutorial block stops every touch on the hand until isTutorial is cleared.
    if (CurrentPhase() != GameState::Strategy || isTutorial) return;
    Engine::World& world = gameObject().world();
    const Engine::Input& input = world.input();
    UiController* ui = UiController::Instance();
    auto hidePointer = [ui] {
        if (ui == nullptr) return;
        if (Engine::GameObject* pointer = ui->hand.Get()) pointer->SetActive(false);
    };
    if (input.pointerDown()) {
        Engine::Camera* cam = camera.Get();
        // Falls back to the main camera just as HandFrame does, so touches are cast through the
        // same view the fan was fitted to.
        if (cam == nullptr) cam = world.Get<Engine::RenderRegistry>().mainCamera();
        if (cam != nullptr) {
            const Engine::Ray ray =
                cam->ScreenPointToRay(input.pointerPosition(), world.Get<Engine::RenderRegistry>());
            // The hand is held in front of the field: a touch on a card takes that card even
            // where a unit of the field (an evolved giant at the front of the squad) stands
            // between the camera and the hand. Were the nearest collider to win, such a unit
            // would hide the cards from every touch and the level could never reach its fight.
            Engine::PhysicsWorld& physics = world.Get<Engine::PhysicsWorld>();
            Engine::RaycastHit hit;
            // The second ray, against everything, is cast only when the first finds no card.
            if (physics.Raycast(ray, hit, Engine::PhysicsWorld::kInfinity, Layers::CardMask) ||
                physics.Raycast(ray, hit)) {
                // The hit was found before the cards jump to their slots, so the card taken is the
                // one seen under the pointer.
                UpdateListPos2();
                Engine::GameObject& object = hit.collider->gameObject();
                Engine::GameObject* parent = object.parent();
                Card* card = parent ? parent->GetComponent<Card>() : nullptr;
                // The collider is on a child and the Card on its parent, as on the track. Both tag
                // and component must match, so a touch on a field unit goes no further.
                if (object.CompareTag("Card") && card != nullptr) {
                    hidePointer();
                    isHoldCard = true;
                    card->OnPointerDown();
                    if (MagicCircle* circle = FindMagicCircle(world)) currentCard = circle->currentCard;
                }
            }
        }
    }
    if (input.pointerUp() && isHoldCard) {
        const Engine::GameObject* circle = MagicCircleObject(world);
        if (circle != nullptr && circle->activeSelf()) {
            isHoldCard = false;
            if (MagicCircle* magic = FindMagicCircle(world)) {
                // The release goes to the card the circle holds at this moment, read afresh rather
                // than taken from currentCard.
                if (Card* held = magic->currentCard.Get()) held->OnPointerUp();
            }
        }
    }
    if (isHold) hidePointer();
}

}  // namespace Kestrune
