// EnemyIndex: the nearest opposing unit of a side list, found through a grid instead of a walk
// over the whole list, and always the unit the walk finds:
//
//   walk the list in order with a best distance starting at 1000; a unit strictly closer than the
//   best so far becomes the best; ties keep the earlier unit; none when no unit is nearer than 1000.
//
// The grid holds the list's positions sorted by cell over the ground plane (x, z), rows along z, so
// the points of a row's run of cells are one contiguous span. A query searches a disk around the
// unit: every point whose ground distance is within the disk (plus a margin for rounding) is
// measured with the same float distance as the walk, the best is kept by (distance, list place),
// and the disk grows until the best lies inside it. Points outside the disk are farther than the
// best even in three dimensions, so the answer is the walk's, ties included. The first disk comes
// from the unit's last answer (the distance to the unit found then, when it is still listed at
// its place or a few places before it, where the deaths of units ahead of it in the list move
// it; or else the distance found then), so a step usually costs one small disk. Without either
// (the first step of a fight, a unit a card has just made) it comes from the nearest non-empty
// ring of cells around the unit, so a cold search also costs one disk, not a run of widening ones.
//
// Where a search starts: EnemyIndex::FindFor keeps, for each searching unit (by its object's id),
// the unit it found last, that unit's place and distance, in an array of its own beside the
// grids. These only choose the first disk; a stale entry (a unit that changed sides, an object
// slot used again) costs a wider search, never another answer.
//
// Keeping it current: EnemyIndex::For(list) rebuilds a list's grid lazily, on the first query of a
// physics step (frame count and fixed time), and again whenever a side list changed (NoteListChange,
// called by every unit joining or leaving a side, or a change of the list's size). Within the
// FixedUpdate phase of one step units do not move (the physics step moves them after it), so one
// build serves every query of the step.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object_id.h"

namespace Kestrune {

class PlayerBase;

// The distance the nearest-enemy rule compares: the straight line between two positions, float,
// squares summed x, y, z. Both the walk and the grid use this one function.
inline float UnitDistance(const glm::vec3& a, const glm::vec3& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    const float sum = dx * dx + dy * dy + dz * dz;
    return std::sqrt(sum);
}

// The best distance a search starts from: only units strictly nearer count.
inline constexpr float kEnemySearchLimit = 1000.0f;

struct NearestEnemy {
    PlayerBase* unit = nullptr;
    float distance = 0.0f;     // world units; meaningful when unit is set
    glm::vec3 position{0.0f};  // the unit's position the distance was measured to
    uint32_t place = 0;        // its place in the list
};

// The walk itself, over the list in order (null entries are skipped).
NearestEnemy FindNearestByWalk(const std::vector<PlayerBase*>& list, const glm::vec3& from);

class EnemyIndex {
public:
    // Rebuilds the grid from the list's current positions.
    void Build(const std::vector<PlayerBase*>& list);
    // The walk's answer for a unit at `from`. The hints only change how much is searched: `hint`
    // a guess of the nearest distance (the last one found, for instance; 0 or less: none), and
    // `last` with `lastPlace` the unit found last time and its place in the list then (when it is
    // still listed there or up to a few places before, its distance now bounds the answer
    // exactly).
    NearestEnemy Find(const glm::vec3& from, float hint, const PlayerBase* last = nullptr,
                      uint32_t lastPlace = 0) const;

    size_t size() const { return points_.size(); }
    float cellSize() const { return cell_; }

    // The index of a side list, rebuilt if the list changed or a new physics step began. Game code
    // asks for it only inside the FixedUpdate phase (see the header comment).
    static EnemyIndex& For(const std::vector<PlayerBase*>& list);
    // For(list).Find for the unit whose object is `searcher`, at `from`, starting where its last
    // answer was; remembers this answer for its next search. Inside the FixedUpdate phase only.
    static NearestEnemy FindFor(const std::vector<PlayerBase*>& list, Engine::ObjectId searcher,
                                const glm::vec3& from);
    // A unit joined or left a side list.
    static void NoteListChange() { ++listVersion_; }
    // Changes whenever a unit joined or left a side list.
    static uint64_t listVersion() { return listVersion_; }
    // true: FindClosetEnemy walks the whole list as the rule reads (for benchmarks that measure
    // the grid against it and for the differential test). Default false.
    static void SetLiteralWalk(bool literal) { literalWalk_ = literal; }
    static bool literalWalk() { return literalWalk_; }
    // Drops every cached grid (a test or benchmark that makes a new world calls it).
    static void ForgetAll();
    // Grids built by For so far (diagnostics: one per side list and physics step is the rule).
    static uint64_t builds() { return builds_; }

private:
    struct Point {
        float x, y, z;
        uint32_t order;  // place in the list
    };
    struct Best {
        float distance;
        uint32_t order;
        uint32_t at;  // its place in points_
    };
    // Measures every point within ground distance `radius` (plus margin) of `from`; true when the
    // disk covered the whole grid.
    bool SearchDisk(const glm::vec3& from, float radius, Best& best) const;
    // The first disk of a search without a hint: the distance to a point near `from` (never less
    // than the answer), or a start for widening when the cells around hold none.
    float SeedRadius(const glm::vec3& from) const;
    // The three steps of Build: the finite positions and their bounds, the grid over those bounds,
    // and the points sorted into its cells.
    void CollectPoints(const std::vector<PlayerBase*>& list);
    void SizeGrid();
    void SortIntoCells(size_t listSize);

    std::vector<Point> points_;        // sorted by cell, row after row
    std::vector<uint32_t> cellStart_;  // cells + 1 offsets into points_ (and one spare at the end)
    std::vector<PlayerBase*> units_;   // the list as it was at the build, by place
    std::vector<uint32_t> pointOf_;    // place in the list -> index in points_ (kNone: left out)
    std::vector<uint32_t> scratch_;    // build: cell of each point
    std::vector<Point> sorted_;        // build: the points in cell order (swapped with points_)
    float x0_ = 0.0f, z0_ = 0.0f, x1_ = 0.0f, z1_ = 0.0f;
    float cell_ = 1.0f, invCell_ = 1.0f;
    float coverFloor_ = 0.0f;  // no disk of a smaller radius squared holds the bounds
    int width_ = 0, height_ = 0;

    // Cache key of the last build.
    struct Stamp {
        const void* list = nullptr;
        const void* data = nullptr;
        size_t size = 0;
        uint64_t listVersion = 0;
        int64_t frame = -1;
        double fixedTime = -1.0;
        const void* world = nullptr;
        bool operator==(const Stamp&) const = default;
    };
    Stamp stamp_;

    // A searcher's last answer, by the index of its object's id (FindFor).
    struct LastFound {
        const PlayerBase* unit = nullptr;  // compared, never dereferenced; null: none yet
        float distance = 0.0f;             // world units
        uint32_t place = 0;                // its place in the list searched
        uint32_t generation = 0;           // of the searcher's id: another object's entry is not used
    };
    static inline std::vector<LastFound> lastFound_;

    static inline uint64_t listVersion_ = 0;
    static inline bool literalWalk_ = false;
    static inline uint64_t builds_ = 0;
};

}  // namespace Kestrune
