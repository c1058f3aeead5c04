// The obstacles of the track. Each reacts only to the runner's own collider (tag "Hand"). Most cost
// the runner one random card and then break (the break effect, "losecard", the obstacle switched
// off); a breaking obstacle needs a card in the hand to break. The ball and the traps also knock
// the runner back; the thief steals a card and keeps it on show; the door button opens doors.
// The axe swings, the saw slides and the hand strikes at intervals on their own.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/ref.h"
#include "model/track_types.h"

namespace Kestrune {

namespace Engine {
class Animator;
class Collider;
class GameObject;
}  // namespace Engine

class Card;

// Creates the tuning record's effectDestroyObstacle under the gameplay root at `position` (world).
// Null when there is no runner with a tuning record or no such template.
Engine::GameObject* CreateBreakEffect(const glm::vec3& position);

// Card thief: steals one card from the hand and shows it on `root`, tilted back.
class Obstacle : public Engine::Component {
public:
    static constexpr float kCardTilt = -18.738f;  // degrees about x of the card on show

    Engine::Ref<Engine::GameObject> root;  // the stolen card is shown under it
    Engine::Ref<Card> cardCollected;       // the stolen card; null until then

    void OnTriggerEnter(Engine::Collider& other) override;
};

// Swinging axe: the swinging part `axe` turns about z, speeding up by 20 degrees/s² towards the
// vertical and slowing down away from it, turning back at ±50°. The component sits on the object
// with the blade's contact volume.
class AxeObstacle : public Engine::Component {
public:
    static constexpr float kTurnAngle = 50.0f;  // degrees either side of the vertical

    float speed = 0.0f;                   // degrees per second, changed by the swing
    Engine::Ref<Engine::GameObject> axe;  // the swinging part
    bool isLeft = true;                   // swinging towards negative angles

    void Update() override;
    void OnTriggerEnter(Engine::Collider& other) override;
};

// Sliding saw: sweeps between world x = -3.5 and 3.5 at speed x 10 world units per second.
class Saw : public Engine::Component {
public:
    static constexpr float kSweepEdge = 3.5f;

    float speed = 10.0f;  // sweep factor, default 10
    bool isLeft = true;

    void Update() override;
    void OnTriggerEnter(Engine::Collider& other) override;
};

// Breakable trap: knocks the runner back; with a card in the hand it costs one and breaks. A door
// gives way even without a card; a cube, hammer or spike trap stays then.
class CubeObstacle : public Engine::Component {
public:
    TypeTrap typeTrap = TypeTrap::Cube;
    Engine::Ref<Engine::GameObject> hideObject;  // also hidden when a hammer, door or spike trap breaks
    Engine::Ref<Engine::GameObject> root;        // the break effect appears at its position

    void OnTriggerEnter(Engine::Collider& other) override;
};

// Bouncing ball: knocks the runner back and, with a card in the hand, costs one and breaks.
// Action is the squash of a landing. The ball lands whenever the hop clip of `hop` (an animator on
// an ancestor that lifts the ball and drops it) starts over, and Update calls Action then; without
// an animator the ball squashes every `bounceInterval` seconds of game time.
class SphereObstacle : public Engine::Component {
public:
    Engine::Ref<Engine::Animator> hop;  // the hop; its clip's loop point is the landing
    float bounceInterval = 0.8f;        // seconds between squashes without a hop animator

    // The squash: to (2.2, 1.8, 2.2) at height 0.9 and back to (2, 2, 2) at height 1, 0.05 s each.
    void Action();

    void Update() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    float lastHopTime_ = 0.0f;  // the hop clip's normalised time last frame
    float timer_ = 0.0f;        // seconds since the last squash (no hop animator)
};

// Striking hand: while the battle is Running, plays "Steal" on `anim` every coolDown seconds; the
// clip carries the striking part (ObstacleHandCollider) across the track.
class ObstacleHand : public Engine::Component {
public:
    float coolDown = 2.0f;  // seconds between strikes
    Engine::Ref<Engine::Animator> anim;
    float timer = 0.0f;  // seconds since the last strike

    void Update() override;
};

// The striking part of the hand: costs a card and is switched off (the hand stays).
class ObstacleHandCollider : public Engine::Component {
public:
    void OnTriggerEnter(Engine::Collider& other) override;
};

// Door button: every touch plays "btn_btn" on the button and "door_door" on each door, in order.
class OpenDoor : public Engine::Component {
public:
    Engine::Ref<Engine::Animator> animBtn;
    std::vector<Engine::Ref<Engine::Animator>> animDoorList;

    void OnTriggerEnter(Engine::Collider& other) override;
};

}  // namespace Kestrune
