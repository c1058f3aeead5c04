// Effects: a particle burst (a number of particles thrown out at once from the object's position,
// fading and shrinking over their lifetime) and a trail (a ribbon behind a moving object that
// fades from its start to its end colour). Both are simulated in world space on the CPU and drawn in
// the transparent pass.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <limits>
#include <span>

#include "engine/component.h"
#include "engine/object_memory.h"
#include "engine/render/render_registry.h"

namespace Kestrune::Engine {

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;  // seconds since it was thrown
};

class ParticleBurst : public Component {
public:
    // What every frame's Update reads comes first, next to the component's header.
    float lifetime = 1.0f;     // seconds, default 1
    float gravity = 0.0f;      // world units per second squared, downwards
    bool autoDestroy = false;  // destroys its object (World::Destroy) when the burst has ended

private:
    bool playing_ = false;
    bool pendingPlay_ = false;
    ObjectVector<Particle> particles_;

public:
    int count = 30;      // particles per Play, default 30
    float speed = 4.0f;  // world units per second at the start, default 4
    glm::vec4 startColor{1.0f, 0.85f, 0.3f, 1.0f};
    glm::vec4 endColor{1.0f, 0.3f, 0.1f, 0.0f};  // colour at the end of life (alpha 0 fades out)
    float size = 0.25f;                          // world units across at the start, default 0.25
    float endSize = 0.05f;                       // world units across at the end
    bool playOnAwake = true;                     // plays each time it is enabled (at its next Update)
    uint32_t seed = 1;                           // same seed, same burst

    // Throws `count` new particles from the object's position (adding to any still alive).
    void Play();
    // Ends the burst now: every particle disappears (no auto-destroy).
    void Stop();
    bool isPlaying() const { return playing_; }
    std::span<const Particle> particles() const { return particles_; }
    // Colour and size of a particle of that age (for the renderer).
    glm::vec4 ColorAt(float age) const;
    float SizeAt(float age) const;

    // Advances the particles by `seconds` (Update does it with the frame's deltaTime).
    void Advance(float seconds);

    void OnEnable() override;
    void OnDisable() override { RenderRegistry::Disable(this, slot_); }
    void Update() override;
    RegistrySlot& registrySlot() { return slot_; }

private:
    float NextUnit();  // 0..1

    uint32_t state_ = 0;
    RegistrySlot slot_;
};

struct TrailPoint {
    glm::vec3 position{0.0f};
    double time = 0.0;  // game time it was laid down
};

// Aligned to a cache line, with what Sample reads every frame (the expiry time, the laying
// distance, the flags and the points' buffer) next to the component's header, in its first two
// lines; the looks, which only drawing reads, come after.
class alignas(64) Trail : public Component {
public:
    float time = 0.5f;               // seconds a point stays, default 0.5
    float minVertexDistance = 0.1f;  // world units the object moves before a new point is laid
    bool emitting = true;

private:
    // Every point's time is finite and none is later than the next one's, as when game time lays
    // them: the expired points are then the first ones. While the clock only moves forward and
    // `time` stays the same, a point once expired stays expired, so Sample leaves them in place
    // and decides from the newest two points alone (see Sample); points() and a full buffer pass
    // over them.
    bool timeOrdered_ = true;
    size_t first_ = 0;
    ObjectVector<TrailPoint> points_;  // oldest first; the first first_ have expired
    // The game time and the `time` of the last Sample: a point with lastNow_ - its time >=
    // lastTime_ has expired (only while timeOrdered_; otherwise Sample drops them at once).
    double lastNow_ = -std::numeric_limits<double>::infinity();
    float lastTime_ = std::numeric_limits<float>::quiet_NaN();

public:
    float startWidth = 0.2f;  // world units at the head (the object), default 0.2
    float endWidth = 0.0f;    // world units at the tail
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};

    // Forgets every point (a pooled bullet that is put away, then fired again elsewhere).
    void Clear() {
        points_.clear();
        first_ = 0;
        timeOrdered_ = true;
    }
    // The live points, oldest first.
    std::span<const TrailPoint> points() const {
        const size_t from = timeOrdered_ ? FirstLive(lastNow_, lastTime_) : first_;
        return std::span<const TrailPoint>(points_).subspan(from);
    }
    // Records the object's position at game time `now` and drops points older than `time`.
    void Sample(double now);
    // Sample for every trail of the list: the late step of the world's RenderRegistry calls it
    // for the enabled trails once a frame, after LateUpdate, when every object is where the
    // frame leaves it.
    static void SampleAll(std::span<Trail* const> trails, double now);

    void OnEnable() override { RenderRegistry::Enable(this, slot_); }
    void OnDisable() override { RenderRegistry::Disable(this, slot_); }
    RegistrySlot& registrySlot() { return slot_; }

private:
    // The place of the oldest point kept at game time `now` by a life of `life` seconds, at
    // first_ or after it (time-ordered points: those before it have expired).
    size_t FirstLive(double now, float life) const {
        size_t at = first_;
        while (at < points_.size() && now - points_[at].time >= life)
            ++at;
        return at;
    }

    RegistrySlot slot_;
};

}  // namespace Kestrune::Engine
