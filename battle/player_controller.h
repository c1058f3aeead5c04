// PlayerController: the player's runner. It runs forward along the track while a drag steers it,
// carries the hand of cards on a holder in front of the camera, collects cards and keys, is
// knocked back by obstacles and, at the end of the track, turns to the strategy view where the
// hand is played onto the battlefield. It also counts the level's events for the daily missions.
// The hand (dealing, fan layout, removal, the strategy view's pointer input) lives here too.
// One per gameplay scene, reachable as PlayerController::Instance().
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "battle/hand_rules.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/tween/tween_service.h"
#include "model/game_types.h"

namespace Kestrune {

namespace Engine {
class Animator;
class Camera;
class Collider;
class GameObject;
class Transform;
}  // namespace Engine

class Card;
struct DataConfigSO;

class PlayerController : public Engine::Component {
public:
    static constexpr bool kDisallowMultiple = true;
    static PlayerController* Instance() { return instance_; }

    const DataConfigSO* dataConfig = nullptr;          // the tuning record holder (not owned)
    Engine::Ref<Engine::GameObject> cardPlayer;        // hand holder; hand cards are its children
    Engine::Ref<Engine::GameObject> touchFieldCanvas;  // the drag area; its image off blocks input
    Engine::Ref<Engine::GameObject> modelSteve;        // the runner model (animator among its children)
    int countKeyCollectOnPlay = 0;                     // keys collected in this level
    bool canMove = true;                               // running input is accepted
    bool isTutorial = false;                           // card input blocked (chicken tutorial)
    Engine::Ref<Engine::Camera> camera;                // casts the pointer rays
    Engine::Ref<Engine::Animator> handAnim;            // the hand that holds the cards
    Engine::Ref<Engine::GameObject> cardFirstPos;      // anchor of the hand layout (local to cardPlayer)
    Engine::Ref<Engine::GameObject> dragToUnit;        // drop marker
    Engine::Ref<Engine::GameObject> cardTemplate;      // template of hand cards (a Card)
    float speed = 10.0f;                               // top running speed
    float border = 3.5f;                               // half width of the track
    Engine::Ref<Card> currentCard;                     // the card being dragged
    float firstPosX = 0.0f;                            // pointer x when the drag began
    glm::vec3 firstPlayerPos{0.0f};                    // runner position when the drag began
    glm::vec3 des{0.0f};                               // steering target
    bool isHold = false;                               // the pointer is down while running
    bool isHoldCard = false;                           // a card is being dragged
    bool isControl = true;                             // the runner follows des
    float currentSpeed = 0.0f;
    float numCardOwn = 0.0f;                       // cards that entered the hand
    Engine::Tween move1, rotate1, move2, rotate2;  // hand layout tweens
    int timeWin = 0, timeCollectCard = 0, timeUsePlus = 0, timeUseEvolve = 0, spiderKilled = 0,
        timeLose = 0;             // daily-mission counters of this level
    std::vector<Card*> listCard;  // the hand, in order
    Engine::Tween dragToUnitMove;

    // One running step (GameController calls it every frame while Running).
    void Movement();
    // Tilts the hand holder with the runner's x while running.
    void Rotate(bool running);
    // Obstacles: pushes the runner 2.5 back over 1 s, steering resumes 1 s later.
    void KnockBack();
    // A hand card was used in Strategy: 1 s later, Combat if the hand is empty.
    void StartCombat();
    // Shows the drop marker at a world position, rising by 2 over 0.5 s.
    void ActionDragToUnit(const glm::vec3& position);
    // Adds the counters to the daily missions in progress and zeroes them.
    void CalculateDailyMission();

    // --- the hand ---
    Card* GetRandomCard();
    Card* GetSelectedCard(CardType kind);
    Card* GetSelectedCardStart(CardType kind);
    void RemoveRandomCard();
    Card* RemoveRandomCardToHand();
    // What a player sees of a card leaving the hand: "-1" over it, and for a card gone for good
    // its picture flying out of the hand.
    void ShowCardLost(const Card& card);
    void FlyOutOfHand(const Card& card);  // null when the hand is empty
    void UpdateListPos();                 // lays the hand out, the newest card animated
    void UpdateListPos2();                // lays the hand out at once
    void CardStagety();                   // the strategy view's card input (every frame)

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnDestroy() override;

private:
    // Stops the four layout tweens; returns the layout's anchor (local to the hand holder).
    glm::vec3 StopLayout();
    // The view and the card face the fan fits into, in the hand holder's space.
    FanFrame HandFrame() const;
    // Spawns a hand card of `kind` and `amount`, lays the hand out with the arrival animation.
    Card* DealCard(CardType kind, float amount);
    // The card template's amount (what every kind without its own rule keeps).
    float TemplateAmount() const;
    void SpawnCollectEffect();
    void CollectTrackCard(Engine::Collider& trigger);
    void ReachEnd(Engine::Collider& trigger);
    void PlayModel(const char* state);
    // The runner's own counters by TypeMission value.
    int MissionCounter(int typeMission) const;

    static inline PlayerController* instance_ = nullptr;
};

}  // namespace Kestrune
