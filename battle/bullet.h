// Bullets and their pool. A shooting unit takes a Bullet from BulletPool::Instance()->bulletPool,
// gives it the look of its kind (Init) and launches it (SetScaleAndColor); the bullet flies in a
// straight line at constant speed, once per physics step, and goes back to the pool when its life
// time runs out or when it reaches a unit of the other side (the unit returns it). The same pool
// component keeps a second pool of blood particle effects (BloodParticles).
//
// The templates are content: content/bullets/bullet.json (a bullet whose children are its four
// looks, each with its renderer and trail: 0 arrow, 1 cannon ball, 2 gun bullet, 3 dragon fire)
// and content/bullets/blood.json (a particle burst).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"

namespace Kestrune {

namespace Engine {
class MeshRenderer;
class ParticleBurst;
class Trail;
class World;
}  // namespace Engine

class BulletPool;

// Seconds: sums of physics steps within this of a duration count as having reached it.
inline constexpr float kStepRounding = 1e-4f;

// A free list of pooled components. Taking from an empty list makes a new object; taking shows
// the object; returning hides it; an object returned to a full list is destroyed. There is no
// check against returning an object twice.
template <class T>
class ComponentPool {
public:
    using Create = T* (*)(BulletPool& owner);

    void Init(BulletPool& owner, Create create, size_t capacity, size_t maxSize) {
        owner_ = &owner;
        create_ = create;
        maxSize_ = maxSize;
        free_.clear();
        free_.reserve(capacity);
    }
    // The most recently returned object (shown), or a new one.
    T* Get();
    // Hides the object and keeps it, or destroys it when the free list is full.
    void Release(T* object);
    // Keeps an object that is already hidden (one that returns itself when it is hidden).
    void Keep(T* object);
    // Makes hidden objects into the free list until it holds `count` (or the most it keeps),
    // at most `most` of them now, each passed to `ready` (when given); returns how many it made.
    size_t Warm(size_t count, size_t most, void (*ready)(T&) = nullptr);
    size_t countInactive() const { return free_.size(); }
    size_t countCreated() const { return created_; }

private:
    BulletPool* owner_ = nullptr;
    Create create_ = nullptr;
    size_t maxSize_ = 0;
    size_t created_ = 0;
    std::vector<Engine::Ref<T>> free_;
};

class Bullet : public Engine::Component {
public:
    // What the flight reads every physics step comes first, next to the component's header, so
    // that a step reads one or two lines of it.
    bool fire = false;       // in flight
    float speed = 0.0f;      // world units per second
    float timeCount = 0.0f;  // seconds of physics time flown
    float lifetime = 0.0f;   // seconds before it returns to the pool

private:
    glm::vec3 localStep_{0.0f};  // direction in the parent's space

public:
    Engine::Ref<BulletPool> pool;                    // the pool it belongs to
    Engine::Ref<Engine::GameObject> bulletSkin;      // the look shown for the current shot
    Engine::Ref<Engine::MeshRenderer> bulletRender;  // that look's renderer
    Engine::Ref<Engine::Trail> trail;                // that look's trail
    bool ofPlayer = false;                           // a player unit fired it
    int damage = 0;                                  // dealt on a hit
    glm::vec3 direction{0.0f};                       // unit length or zero

    // Shows look `look` only and takes its renderer and trail; life time and speed from the tuning
    // record (speed = range / lifeTime, so every bullet covers `range`). A look the template does
    // not have is an out-of-range error.
    void Init(int look);
    // Launches it: scale, colour, parent (the scene's root), direction, owner side, start position,
    // the look turned to `target`, damage, trail colours.
    void SetScaleAndColor(const glm::vec4& color, const glm::vec3& dir, const glm::vec3& start, int dmg,
                          float scale, bool ownerIsPlayer, const glm::vec3& target);
    void ReturnToPool();

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
};

class BloodParticles : public Engine::Component {
public:
    Engine::Ref<BulletPool> pool;
    Engine::Ref<Engine::ParticleBurst> system;  // its particle system
    Engine::Ref<Engine::ParticleBurst> main;    // the system's settings (our burst holds them itself)

    // Start colour of its system and of every particle system among its children.
    void SetColorPar(const glm::vec4& color);

    void Update() override;     // the burst over, it hides itself
    void OnDisable() override;  // colours back to white, back to the pool

private:
    bool seenPlaying_ = false;
};

class BulletPool : public Engine::Component {
public:
    static constexpr bool kDisallowMultiple = true;
    static constexpr size_t kCapacity = 200;    // room of each free list at start
    static constexpr size_t kMaxSize = 100000;  // free objects kept at most
    // Bullets made per frame while warming before the fight (about 3 microseconds each).
    static constexpr size_t kWarmPerFrame = 128;

    // The pool of the loaded gameplay scene, or null.
    static BulletPool* Instance() { return instance_; }

    std::string bulletTemplate = "bullets/bullet";  // authored template names
    std::string bloodTemplate = "bullets/blood";
    ComponentPool<Bullet> bulletPool;
    ComponentPool<BloodParticles> bloodPool;

    void Awake() override;
    void OnDestroy() override;
    // Before the fight (any phase but Combat and End): tops the free bullets up to one per
    // shooting unit on the field, a few a frame, so the first volley takes them all from the
    // pool instead of making thousands of objects in one frame.
    void Update() override;

private:
    static Bullet* CreateBullet(BulletPool& owner);
    // A warmed bullet where a bullet that has flown waits: under the gameplay scene's root.
    static void ParkForFlight(Bullet& bullet);
    static BloodParticles* CreateBlood(BulletPool& owner);
    static inline BulletPool* instance_ = nullptr;
};

// Reads and validates the bullet and blood files without building them (the content check).
bool CheckBulletFiles(const std::string& contentDir, std::vector<std::string>& errors);
// Reads and builds the bullet and blood templates; false with error lines on bad content.
bool LoadBulletTemplates(Engine::World& world, const std::string& contentDir,
                         std::vector<std::string>& errors);

}  // namespace Kestrune
