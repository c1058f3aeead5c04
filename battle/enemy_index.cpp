// EnemyIndex: the grid of a side list and its exact nearest-unit query.
#include "battle/enemy_index.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>

#include "battle/player_base.h"
#include "engine/game_object.h"
#include "engine/world.h"

namespace Kestrune {

namespace {

constexpr uint32_t kNoOrder = std::numeric_limits<uint32_t>::max();
constexpr int kMaxCellsPerAxis = 2048;
constexpr double kCellScale = 0.5;  // cell edge over the edge of one point's share of the ground
// Places before its last one where a search looks for the unit it found last (units that left
// the list ahead of it since); beyond, the search starts from the last distance instead.
constexpr uint32_t kLastPlaceSlide = 8;
// Rings of cells a search without a hint looks through for a first point before it falls back
// to widening disks (16 rings: at most about a thousand cells, each two loads).
constexpr int kSeedRings = 16;

// The cell of a coordinate in cell units, clamped to 0 .. n - 1 (never a cast out of range).
int ClampedCell(float v, int n) {
    return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(n - 1)));
}

bool Finite(const glm::vec3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace

NearestEnemy FindNearestByWalk(const std::vector<PlayerBase*>& list, const glm::vec3& from) {
    NearestEnemy best;
    float bestDistance = kEnemySearchLimit;
    for (size_t i = 0; i < list.size(); ++i) {
        PlayerBase* unit = list[i];
        if (unit == nullptr) continue;
        const glm::vec3 at = unit->transform().position();
        const float d = UnitDistance(from, at);
        if (d < bestDistance) {
            bestDistance = d;
            best.unit = unit;
            best.distance = d;
            best.position = at;
            best.place = static_cast<uint32_t>(i);
        }
    }
    return best;
}

void EnemyIndex::Build(const std::vector<PlayerBase*>& list) {
    units_.assign(list.begin(), list.end());
    CollectPoints(list);
    if (points_.empty()) {
        width_ = height_ = 0;
        cellStart_.assign(1, 0);
        x0_ = z0_ = x1_ = z1_ = 0.0f;
        coverFloor_ = 0.0f;
        return;
    }
    SizeGrid();
    SortIntoCells(list.size());
}

void EnemyIndex::CollectPoints(const std::vector<PlayerBase*>& list) {
    points_.clear();
    points_.reserve(list.size());
    x0_ = z0_ = std::numeric_limits<float>::max();
    x1_ = z1_ = -x0_;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == nullptr) continue;
        const glm::vec3 p = list[i]->transform().position();
        // A non-finite position is never nearer than 1000 in the walk either.
        if (!Finite(p)) continue;
        points_.push_back({p.x, p.y, p.z, static_cast<uint32_t>(i)});
        x0_ = std::min(x0_, p.x);
        x1_ = std::max(x1_, p.x);
        z0_ = std::min(z0_, p.z);
        z1_ = std::max(z1_, p.z);
    }
}

void EnemyIndex::SizeGrid() {
    // Cells half as wide as one point's share of the side's ground extent (a quarter of a point
    // per cell on average). A unit well behind its front line searches a thin band of the other
    // side's first rows, a row of cells deep, and narrower rows cut that band: over the big battle
    // of combat_bench, 18 points are measured per query instead of 30 with one point per cell.
    const double w = static_cast<double>(x1_) - x0_, h = static_cast<double>(z1_) - z0_;
    double cell = kCellScale * std::sqrt(std::max(w * h, 1e-6) / static_cast<double>(points_.size()));
    cell = std::max({cell, w / kMaxCellsPerAxis, h / kMaxCellsPerAxis, 1e-3});
    cell_ = static_cast<float>(cell);
    invCell_ = static_cast<float>(1.0 / cell);
    // Below 0.99 of the half diagonal squared no disk covers the bounds (the rounding of the exact
    // test is far smaller).
    coverFloor_ = static_cast<float>(0.99 * 0.25 * (w * w + h * h));
    width_ = std::min(kMaxCellsPerAxis, static_cast<int>(w / cell) + 1);
    height_ = std::min(kMaxCellsPerAxis, static_cast<int>(h / cell) + 1);
}

void EnemyIndex::SortIntoCells(size_t listSize) {
    // Counting sort by cell, row-major (row = z), keeping list order inside a cell. Cell c's count
    // goes to c + 2, so that after the sums entry c + 1 is where c begins, and the scatter,
    // advancing it, leaves it where c ends: cellStart_[c] is then where c begins, with no copy of
    // the cursors.
    const size_t n = points_.size();
    const size_t cells = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    cellStart_.assign(cells + 2, 0);
    scratch_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const int cx = std::clamp(static_cast<int>((points_[i].x - x0_) * invCell_), 0, width_ - 1);
        const int cz = std::clamp(static_cast<int>((points_[i].z - z0_) * invCell_), 0, height_ - 1);
        const uint32_t c =
            static_cast<uint32_t>(cz) * static_cast<uint32_t>(width_) + static_cast<uint32_t>(cx);
        scratch_[i] = c;
        ++cellStart_[c + 2];
    }
    std::partial_sum(cellStart_.begin() + 2, cellStart_.end(), cellStart_.begin() + 2);
    sorted_.resize(n);
    pointOf_.assign(listSize, kNoOrder);
    for (size_t i = 0; i < n; ++i) {
        const uint32_t at = cellStart_[scratch_[i] + 1]++;
        sorted_[at] = points_[i];
        pointOf_[points_[i].order] = at;
    }
    points_.swap(sorted_);
}

bool EnemyIndex::SearchDisk(const glm::vec3& from, float radius, Best& best) const {
    // A margin well above the rounding of the cell arithmetic: the disk searched is a little
    // larger than `radius`, never smaller.
    const float r = radius + cell_ * 0.01f + radius * 1e-4f;
    const float zLo = (from.z - r - z0_) * invCell_;
    const float zHi = (from.z + r - z0_) * invCell_;
    // The disk holds every point when it holds the farthest corner of their bounds, which is never
    // nearer than half their diagonal: most disks are told apart by that alone.
    bool covers = false;
    if (radius * radius >= coverFloor_) {
        const float farX = std::max(std::abs(from.x - x0_), std::abs(from.x - x1_));
        const float farZ = std::max(std::abs(from.z - z0_), std::abs(from.z - z1_));
        covers = farX * farX + farZ * farZ <= radius * radius;
    }
    // Truncation is the floor here once clamped to 0 and up (std::floor is a library call on
    // plain x86-64). A disk beside the grid clamps to its edge cells, where each row's own test
    // below finds nothing within reach.
    const int row0 = ClampedCell(zLo, height_);
    const int row1 = ClampedCell(zHi, height_);
    const float r2 = r * r;
    // A point beyond the disk is left to a wider search (the caller widens until the best lies
    // inside), so the disk's own edge bounds the squares worth a root from the start; unless the
    // disk covers the ground of every point, when the caller stops here: then a point above or
    // below the ground beyond the disk's edge may still be the nearest.
    float bestSquare = best.distance * best.distance * (1.0f + 1e-5f);  // inf while none
    if (!covers) bestSquare = std::min(bestSquare, r2);
    for (int row = row0; row <= row1; ++row) {
        const float rowLo = z0_ + static_cast<float>(row) * cell_;
        const float rowHi = rowLo + cell_;
        const float dz = std::max({0.0f, rowLo - from.z, from.z - rowHi});
        const float rest = r2 - dz * dz;
        if (rest < 0.0f) continue;
        const float half = std::sqrt(rest);
        const float cLo = (from.x - half - x0_) * invCell_;
        const float cHi = (from.x + half - x0_) * invCell_;
        if (cHi < 0.0f || cLo >= static_cast<float>(width_)) continue;
        const int col0 = ClampedCell(cLo, width_);
        const int col1 = ClampedCell(cHi, width_);
        const size_t base = static_cast<size_t>(row) * static_cast<size_t>(width_);
        const uint32_t end = cellStart_[base + static_cast<size_t>(col1) + 1];
        for (uint32_t k = cellStart_[base + static_cast<size_t>(col0)]; k < end; ++k) {
            const Point& p = points_[k];
            // Squares first: a square clearly above the best one cannot round to the best
            // distance, so only the few near ones pay for the root.
            const float dx = from.x - p.x, dy = from.y - p.y, dz2 = from.z - p.z;
            const float sq = dx * dx + dy * dy + dz2 * dz2;
            if (sq > bestSquare) continue;
            const float d = UnitDistance(from, glm::vec3(p.x, p.y, p.z));
            if (d < best.distance || (d == best.distance && p.order < best.order)) {
                bestSquare = d * d * (1.0f + 1e-5f);
                best.distance = d;
                best.order = p.order;
                best.at = k;
            }
        }
    }
    return covers;
}

float EnemyIndex::SeedRadius(const glm::vec3& from) const {
    // Rings of cells (square, one cell wider each) around the cell nearest `from`: the first ring
    // with a point gives a distance that bounds the answer, so one disk settles it. A query beside
    // the grid (the back ranks of the other side) meets the first row of points at once.
    const int cx = ClampedCell((from.x - x0_) * invCell_, width_);
    const int cz = ClampedCell((from.z - z0_) * invCell_, height_);
    float best = std::numeric_limits<float>::infinity();
    for (int ring = 0; ring <= kSeedRings; ++ring) {
        const int zLo = cz - ring, zHi = cz + ring, xLo = cx - ring, xHi = cx + ring;
        for (int z = std::max(zLo, 0); z <= std::min(zHi, height_ - 1); ++z) {
            // Inside the ring's first and last rows only its two end cells are new.
            const int stride = z == zLo || z == zHi ? 1 : xHi - xLo;
            for (int x = xLo; x <= xHi; x += stride) {
                if (x < 0 || x >= width_) continue;
                const size_t c =
                    static_cast<size_t>(z) * static_cast<size_t>(width_) + static_cast<size_t>(x);
                if (cellStart_[c] == cellStart_[c + 1]) continue;
                const Point& p = points_[cellStart_[c]];
                best = std::min(best, UnitDistance(from, glm::vec3(p.x, p.y, p.z)));
            }
        }
        if (best < std::numeric_limits<float>::infinity()) return best;
        if (xLo <= 0 && zLo <= 0 && xHi >= width_ - 1 && zHi >= height_ - 1) break;
    }
    // Wide empty ground: start from the distance to the points' bounds plus the rings seen empty.
    const float gx = std::max({0.0f, x0_ - from.x, from.x - x1_});
    const float gz = std::max({0.0f, z0_ - from.z, from.z - z1_});
    return std::sqrt(gx * gx + gz * gz) + static_cast<float>(kSeedRings) * cell_;
}

NearestEnemy EnemyIndex::Find(const glm::vec3& from, float hint, const PlayerBase* last,
                              uint32_t lastPlace) const {
    NearestEnemy out;
    if (points_.empty() || !Finite(from)) return out;
    // The unit found last time, if still listed: at its place, or a few places before it when
    // units ahead of it in the list have left since (a death shifts every later unit down).
    uint32_t place = kNoOrder;
    if (last != nullptr && !units_.empty()) {
        const uint32_t top = std::min<uint32_t>(lastPlace, static_cast<uint32_t>(units_.size() - 1));
        const uint32_t bottom = top > kLastPlaceSlide ? top - kLastPlaceSlide : 0;
        for (uint32_t p = top + 1; p-- > bottom;) {
            if (units_[p] == last) {
                place = p;
                break;
            }
        }
    }
    float radius;
    if (place != kNoOrder && pointOf_[place] != kNoOrder) {
        // The unit found last time is still a candidate: nothing farther than it can win.
        const Point& p = points_[pointOf_[place]];
        radius = UnitDistance(from, glm::vec3(p.x, p.y, p.z));
    } else if (std::isfinite(hint) && hint > 0.0f) {
        // A little beyond the hint (both sides move between steps, a few tenths of a unit at
        // walking speeds).
        radius = hint + 0.3f;
    } else {
        radius = SeedRadius(from);
    }
    radius = std::max(radius, cell_ * 0.5f);
    Best best{std::numeric_limits<float>::infinity(), kNoOrder, 0};
    float growth = cell_ * 2.0f;
    for (;;) {
        const bool covered = SearchDisk(from, radius, best);
        // Every point outside the disk is farther than `radius`: the best inside is the answer.
        if (best.order != kNoOrder && best.distance <= radius) break;
        if (covered || radius >= kEnemySearchLimit) break;
        // A point seen beyond the disk bounds the answer: one more search out to it settles it
        // (the best kept so far stays a candidate). Seeing none, widen step by step: a unit
        // whose enemy just died usually has the next one a little farther.
        if (best.order != kNoOrder) {
            radius = best.distance;
        } else {
            radius += growth;
            growth *= 2.0f;
        }
        radius = std::min(radius, kEnemySearchLimit);
    }
    if (best.order == kNoOrder || !(best.distance < kEnemySearchLimit)) return out;
    out.unit = units_[best.order];
    out.place = best.order;
    out.distance = best.distance;
    out.position = glm::vec3(points_[best.at].x, points_[best.at].y, points_[best.at].z);
    return out;
}

namespace {

struct CacheEntry {
    const void* list = nullptr;
    uint64_t lastUse = 0;  // for replacing the longest unused when a new list comes
    EnemyIndex index;
};

uint64_t g_uses = 0;

// One grid per side list; a level has two.
std::array<CacheEntry, 4>& Cache() {
    static std::array<CacheEntry, 4> cache;
    return cache;
}

}  // namespace

EnemyIndex& EnemyIndex::For(const std::vector<PlayerBase*>& list) {
    auto& cache = Cache();
    CacheEntry* entry = nullptr;
    for (CacheEntry& e : cache) {
        if (e.list == &list) {
            entry = &e;
            break;
        }
    }
    if (entry == nullptr) {
        // The longest unused slot (a free one, or the lists of an earlier level).
        entry = &cache[0];
        for (CacheEntry& e : cache) {
            if (e.lastUse < entry->lastUse) entry = &e;
        }
        entry->list = &list;
        entry->index.stamp_ = Stamp{};
    }
    entry->lastUse = ++g_uses;
    const Engine::World* world = Engine::World::Current();
    Stamp now;
    now.list = &list;
    now.data = list.data();
    now.size = list.size();
    now.listVersion = listVersion_;
    now.world = world;
    if (world != nullptr) {
        now.frame = world->time().frameCount;
        now.fixedTime = world->time().fixedTime;
    }
    if (!(entry->index.stamp_ == now)) {
        entry->index.Build(list);
        entry->index.stamp_ = now;
        ++builds_;
    }
    return entry->index;
}

NearestEnemy EnemyIndex::FindFor(const std::vector<PlayerBase*>& list, Engine::ObjectId searcher,
                                 const glm::vec3& from) {
    if (searcher.index >= lastFound_.size()) lastFound_.resize(static_cast<size_t>(searcher.index) + 1);
    LastFound& last = lastFound_[searcher.index];
    if (last.generation != searcher.generation) last = LastFound{nullptr, 0.0f, 0, searcher.generation};
    const NearestEnemy found =
        For(list).Find(from, last.unit != nullptr ? last.distance : 0.0f, last.unit, last.place);
    if (found.unit != nullptr) last = LastFound{found.unit, found.distance, found.place, searcher.generation};
    return found;
}

void EnemyIndex::ForgetAll() {
    for (CacheEntry& e : Cache()) {
        e.list = nullptr;
        e.lastUse = 0;
        e.index.stamp_ = Stamp{};
    }
    lastFound_.clear();
}

}  // namespace Kestrune
