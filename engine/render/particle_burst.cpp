// Particle and trail simulation (plain Euler steps; these are looks, not physics).
#include "engine/render/particle_burst.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/world.h"

namespace Kestrune::Engine {

float ParticleBurst::NextUnit() {
    // xorshift32: small and the same on every platform.
    uint32_t x = state_ != 0 ? state_ : 0x9E3779B9u;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    state_ = x;
    return static_cast<float>(x >> 8) / 16777216.0f;
}

void ParticleBurst::Play() {
    if (state_ == 0) state_ = seed * 2654435761u + 1u;
    const glm::vec3 origin = transform().position();
    const int n = std::max(count, 0);
    particles_.reserve(particles_.size() + static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // A uniform direction on the sphere, and a speed between 60 % and 100 % of `speed`.
        const float z = NextUnit() * 2.0f - 1.0f;
        const float a = NextUnit() * 2.0f * std::numbers::pi_v<float>;
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const glm::vec3 dir(r * std::cos(a), z, r * std::sin(a));
        particles_.push_back({origin, dir * speed * (0.6f + 0.4f * NextUnit()), 0.0f});
    }
    playing_ = true;
}

void ParticleBurst::Stop() {
    pendingPlay_ = false;
    particles_.clear();
    playing_ = false;
}

glm::vec4 ParticleBurst::ColorAt(float age) const {
    const float t = lifetime > 0.0f ? std::clamp(age / lifetime, 0.0f, 1.0f) : 1.0f;
    return glm::mix(startColor, endColor, t);
}

float ParticleBurst::SizeAt(float age) const {
    const float t = lifetime > 0.0f ? std::clamp(age / lifetime, 0.0f, 1.0f) : 1.0f;
    return size + (endSize - size) * t;
}

void ParticleBurst::Advance(float seconds) {
    if (!playing_) return;
    for (Particle& p : particles_) {
        p.age += seconds;
        p.velocity.y -= gravity * seconds;
        p.position += p.velocity * seconds;
    }
    std::erase_if(particles_, [&](const Particle& p) { return p.age >= lifetime; });
    if (particles_.empty()) {
        playing_ = false;
        if (autoDestroy) {
            if (World* world = World::Current()) world->Destroy(&gameObject());
        }
    }
}

void ParticleBurst::OnEnable() {
    RenderRegistry::Enable(this, slot_);
    // Played at the next Update, so the fields set right after AddComponent apply to it.
    if (playOnAwake) pendingPlay_ = true;
}

void ParticleBurst::Update() {
    if (pendingPlay_) {
        pendingPlay_ = false;
        Play();
    } else {
        Advance(Time::deltaTime());
    }
}

void Trail::Sample(double now) {
    // How many points are live now: 0, 1, or 2 for two or more.
    size_t live = 0;
    if (timeOrdered_ && std::isfinite(now) && now >= lastNow_ && time == lastTime_) {
        // The clock moved forward and the life is the one of the last frame: whatever had expired
        // then has expired now, and the points still expire oldest first, so the newest two tell
        // what every decision below needs. The expired ones stay where they are (a bullet's trail
        // would otherwise read its oldest point every frame, only to drop it) until the buffer is
        // full.
        const size_t n = points_.size();
        if (n > first_ && now - points_[n - 1].time < time) {
            live = n - first_ >= 2 && now - points_[n - 2].time < time ? 2 : 1;
        }
        if (live == 0) {
            points_.clear();
            first_ = 0;
        }
    } else if (timeOrdered_) {
        // A clock that went back or jumped to no number, or a new life: first drop what the last
        // frame had let expire (a longer life must not bring it back), then what has expired now.
        first_ = FirstLive(lastNow_, lastTime_);
        first_ = FirstLive(now, time);
        if (first_ == points_.size()) {
            points_.clear();
            first_ = 0;
        }
        live = std::min<size_t>(points_.size() - first_, 2);
    } else {
        points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(first_));
        first_ = 0;
        std::erase_if(points_, [&](const TrailPoint& p) { return now - p.time >= time; });
        live = std::min<size_t>(points_.size(), 2);
    }
    lastNow_ = now;
    lastTime_ = time;
    if (live == 0) timeOrdered_ = true;
    if (!emitting) return;
    const glm::vec3 here = transform().position();
    if (live >= 2 && glm::distance(points_[points_.size() - 2].position, here) < minVertexDistance) {
        // Not far enough from the last laid point: the head follows the object.
        points_.back().position = here;
        points_.back().time = now;
    } else if (live == 0 || glm::distance(points_.back().position, here) > 1e-5f) {
        if (points_.size() == points_.capacity() && first_ < points_.size()) {
            // A full buffer: the points that have expired make room, moved out once as many are
            // dead as live, so that a long trail does not move its points at every frame.
            first_ = FirstLive(now, time);
            if (2 * first_ >= points_.size()) {
                points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(first_));
                first_ = 0;
            }
        }
        // Filled in place field by field (a point built aside and copied in is read back whole
        // right after its narrower stores, and waits for them). Not emplace_back(here, now): that
        // aggregate form is C++20 that the web build's clang 14 does not take.
        TrailPoint& point = points_.emplace_back();
        point.position = here;
        point.time = now;
        ++live;
    } else {
        points_.back().time = now;
    }
    // The newest point now has the time `now`; the one before it, when live, was laid no later,
    // or the order is lost (a caller whose clock went back) and the expiry tests every point
    // from then on.
    const size_t n = points_.size();
    if (!std::isfinite(now) || (live >= 2 && !(points_[n - 2].time <= now))) timeOrdered_ = false;
}

void Trail::SampleAll(std::span<Trail* const> trails, double now) {
    // The trails lie all over object memory, and each reads from three places: its own first
    // lines, its newest points, and its object's transform with the parent's matrix
    // (a bullet's look, for one, is placed by the bullet). Each place is asked for a few trails
    // ahead, once the pointer that leads to it has arrived: the trail itself first, then its
    // points and its transform, then the transform's parent.
    // Every trail in the list is enabled on a live object (the registry drops it at OnDisable).
    constexpr size_t kOwnAhead = 24, kPointsAhead = 12, kParentAhead = 6;
    const size_t n = trails.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + kOwnAhead < n) {
            const char* own = reinterpret_cast<const char*>(trails[i + kOwnAhead]);
            __builtin_prefetch(own);
            __builtin_prefetch(own + 64);
        }
        if (i + kPointsAhead < n) {
            const Trail& t = *trails[i + kPointsAhead];
            const TrailPoint* points = t.points_.data();
            const size_t size = t.points_.size();
            if (size > t.first_) {
                // The newest two, which tell how many are live; the newest is moved or followed
                // by the new one.
                __builtin_prefetch(points + size - 1, 1);
                if (size - t.first_ >= 2) __builtin_prefetch(points + size - 2);
            }
            const char* transform = reinterpret_cast<const char*>(&t.transform());
            __builtin_prefetch(transform);
            __builtin_prefetch(transform + sizeof(Transform) / 2);
        }
        if (i + kParentAhead < n) {
            if (const Transform* parent = trails[i + kParentAhead]->transform().parent()) {
                const char* matrix = reinterpret_cast<const char*>(parent);
                __builtin_prefetch(matrix);
                __builtin_prefetch(matrix + 64);
                __builtin_prefetch(matrix + sizeof(Transform) - 1);
            }
        }
        trails[i]->Sample(now);
    }
}

}  // namespace Kestrune::Engine
