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
    if (timeOrdered_) {
        // now - t falls as t grows (and is never NaN for finite t), so the points that have
        // expired are a prefix: a bullet's trail drops its one oldest point, not a test of each.
        // They are passed over in place; the live points move down once as many are dead, so
        // that a long trail does not move all its points at every frame.
        size_t expired = first_;
        while (expired < points_.size() && now - points_[expired].time >= time) ++expired;
        first_ = expired;
        if (first_ == points_.size()) {
            points_.clear();
            first_ = 0;
        } else if (2 * first_ >= points_.size()) {
            points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(first_));
            first_ = 0;
        }
    } else {
        points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(first_));
        first_ = 0;
        std::erase_if(points_, [&](const TrailPoint& p) { return now - p.time >= time; });
    }
    const size_t live = points_.size() - first_;
    if (live == 0) timeOrdered_ = true;
    if (!emitting) return;
    const glm::vec3 here = transform().position();
    if (live >= 2 && glm::distance(points_[points_.size() - 2].position, here) < minVertexDistance) {
        // Not far enough from the last laid point: the head follows the object.
        points_.back() = {here, now};
    } else if (live == 0 || glm::distance(points_.back().position, here) > 1e-5f) {
        points_.push_back({here, now});
    } else {
        points_.back().time = now;
    }
    // The newest point now has the time `now`; the one before it was laid no later, or the order is lost
    // (a caller whose clock went back) and the expiry tests every point from then on.
    const size_t n = points_.size();
    if (!std::isfinite(now) || (n - first_ >= 2 && !(points_[n - 2].time <= now))) timeOrdered_ = false;
}

void Trail::SampleAll(std::span<Trail* const> trails, double now) {
    // The trails lie all over object memory, and each reads from three places: its own first
    // lines, the two ends of its live points, and its object's transform with the parent's matrix
    // (a bullet's look, for one, is placed by the bullet). Each place is asked for a few trails
    // ahead, once the pointer that leads to it has arrived: the trail itself first, then its
    // points and its transform, then the transform's parent.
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
                __builtin_prefetch(points + t.first_);  // the oldest, which may expire
                __builtin_prefetch(points + size - 1, 1);  // the newest, moved or followed by the new one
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
