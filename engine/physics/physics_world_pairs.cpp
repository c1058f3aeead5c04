// PhysicsWorld's pair finding: the pair rule and exact test of two proxies, the all-pairs loop,
// the grid in its stages, and the sort of the step's pair list. See physics_world.h for the rules.
//
// The grid, in the order FindPairsGrid runs it:
//   AutomaticCellSize  cells as wide as the widest ordinary proxy
//   PlaceInGrid        each proxy's cell (of the centre of its bounds), or the list of large ones
//   SortIntoCells      compact entries in cell order: by counting (a grid that its proxies fill)
//                      or by radix (a sparse spread)
//   SweepCrowded       many neighbours per entry: a branch-free ground test four lanes at a time,
//                      then the rest of the test four noted pairs at a time
//   SweepCounted       a dense grid that is not crowded: each entry against its neighbour spans
//   SweepSparse        a sparse grid: the same, the spans found by walking the sorted keys
//   MeetLargeProxies   proxies wider than a cell against all others
// Each proxy meets its own cell and four of its eight neighbours (the cell to its right and the
// three above); the other four meet it from their side: every pair once, no duplicates.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <limits>
#include <type_traits>

#include "engine/physics/physics_world.h"
#include "engine/physics/wide_float.h"
#include "platform/assert.h"

namespace Kestrune::Engine {

namespace {

// With an automatic cell size, a proxy wider than this many times the mean width does not set the
// cell size: it goes on the list of large proxies (a ground-wide volume, a castle).
constexpr double kLargeVersusMean = 4.0;

constexpr int32_t kOutside = std::numeric_limits<int32_t>::min();  // a Spot's x when not in the grid

uint64_t PairKey(int32_t a, int32_t b) {
    const auto lo = static_cast<uint32_t>(std::min(a, b));
    const auto hi = static_cast<uint32_t>(std::max(a, b));
    return (static_cast<uint64_t>(lo) << 32) | hi;
}

// floor(v / cell) as a whole number, by truncation and a correction below zero; clamped so that
// far-away coordinates stay in range.
int32_t CellOf(float v, float inverseCell) {
    const float c = std::clamp(v * inverseCell, -1.0e9f, 1.0e9f);
    const auto i = static_cast<int32_t>(c);
    return i - (static_cast<float>(i) > c ? 1 : 0);
}

// LSD radix sort on keyOf(item), by digits of up to 11 bits over the span of bits that differ
// between keys (constant high and low bits cost no pass): linear in the items.
template <class T, class KeyOf>
void RadixSort(std::vector<T>& items, std::vector<T>& scratch, KeyOf keyOf) {
    const size_t n = items.size();
    if (n < 64) {
        std::sort(items.begin(), items.end(), [&](const T& a, const T& b) { return keyOf(a) < keyOf(b); });
        return;
    }
    uint64_t orAll = 0, andAll = ~uint64_t{0};
    for (const T& item : items) {
        orAll |= keyOf(item);
        andAll &= keyOf(item);
    }
    const uint64_t varying = orAll ^ andAll;
    if (varying == 0) return;
    const int low = std::countr_zero(varying);
    const int span = 64 - std::countl_zero(varying) - low;
    constexpr int kMaxDigit = 11;  // 2048 counters: they stay in the first-level cache
    const int passes = (span + kMaxDigit - 1) / kMaxDigit;
    const int digit = (span + passes - 1) / passes;
    const uint64_t mask = (uint64_t{1} << digit) - 1;
    scratch.resize(n);
    uint32_t count[(1u << kMaxDigit) + 1];
    for (int pass = 0; pass < passes; ++pass) {
        const int shift = low + pass * digit;
        std::fill(count, count + mask + 2, 0u);
        for (const T& item : items)
            ++count[((keyOf(item) >> shift) & mask) + 1];
        for (uint64_t d = 1; d <= mask + 1; ++d)
            count[d] += count[d - 1];
        for (const T& item : items)
            scratch[count[(keyOf(item) >> shift) & mask]++] = item;
        items.swap(scratch);
    }
}

// The pair rule: a trigger on one side, a body on one side, and not parts of one object or body.
// Written with & and | rather than && and ||: the grid evaluates it for thousands of pairs whose
// outcome no branch predictor can guess.
template <class Broad>
bool Qualifies(const Broad& a, const Broad& b) {
    return (a.trigger | b.trigger) & ((a.bodyOwner | b.bodyOwner) != 0) & (a.objectIndex != b.objectIndex) &
           !((a.bodyOwner != 0) & (a.bodyOwner == b.bodyOwner));
}

bool BoxesOverlap(const Aabb& e, const Aabb& f) {
    return (e.min.x <= f.max.x) & (f.min.x <= e.max.x) & (e.min.z <= f.max.z) & (f.min.z <= e.max.z) &
           (e.min.y <= f.max.y) & (f.min.y <= e.max.y);
}

// The upright case of Overlap, on the copied fields of two round proxies (or grid entries): the
// same arithmetic, so the same answer, without reading the shapes.
template <class Round>
[[gnu::always_inline]] inline bool RoundsOverlap(const Round& a, const Round& b) {
    const float dx = a.cx - b.cx, dz = a.cz - b.cz;
    const float gap = std::max(0.0f, std::max(a.y0, b.y0) - std::min(a.y1, b.y1));
    const float reach = a.r + b.r + kTouchTolerance;
    return dx * dx + dz * dz + gap * gap <= reach * reach;
}

// The ground distance of two grid entries against their reach. It is a part of RoundsOverlap's
// sum, and a rounded sum of non-negative terms is never below a rounded part, so it rules out
// only pairs that do not overlap; a shape that is not round has an endless radius and passes.
template <class Entry>
[[gnu::always_inline]] inline bool Near(const Entry& e, const Entry& f) {
    const float dx = e.cx - f.cx, dz = e.cz - f.cz;
    const float reach = e.r + f.r + kTouchTolerance;
    return !(dx * dx + dz * dz > reach * reach);
}

// Near, of entry p against entries [from, to), four lanes at a time without a branch: each near
// one is written as p << 32 | q at list[kept], the count advancing only for those. Lanes past the
// span read later entries or padding (gx, gz and gr hold four past the last entry) and are not
// kept; the list must have room for the span and four more. Returns the new count.
template <class Lanes>
[[gnu::always_inline]] inline size_t NoteNear(const float* gx, const float* gz, const float* gr, size_t p,
                                              size_t from, size_t to, uint64_t* list, size_t kept) {
    using F = typename Lanes::Float;
    using I = typename Lanes::Int;
    const F ex = F::Splat(gx[p]), ez = F::Splat(gz[p]), er = F::Splat(gr[p]);
    const F tolerance = F::Splat(kTouchTolerance);
    uint64_t pq = static_cast<uint64_t>(p) << 32 | from;
    size_t q = from;
    do {  // one round of four at least; a further round only for the rare span longer than four
        const F dx = Sub(ex, F::Load(gx + q));
        const F dz = Sub(ez, F::Load(gz + q));
        const F reach = Add(Add(er, F::Load(gr + q)), tolerance);
        const auto close = NotGreater(Add(Mul(dx, dx), Mul(dz, dz)), Mul(reach, reach));
        const auto inSpan = Greater(I::Splat(static_cast<int32_t>(to - q)), I::LaneIndices());
        const unsigned bits = Bits(And(close, inSpan));
        list[kept] = pq;
        kept += bits & 1u;
        list[kept] = pq + 1;
        kept += (bits >> 1) & 1u;
        list[kept] = pq + 2;
        kept += (bits >> 2) & 1u;
        list[kept] = pq + 3;
        kept += bits >> 3;
        q += 4;
        pq += 4;
    } while (q < to);
    return kept;
}

// The fields of four entries as columns: v[0..3] cx, cz, y0, y1 and v[4..7] r, handle,
// bodyOwner, flags (the last three as the bits of whole numbers).
template <class Lanes, class Entry>
[[gnu::always_inline]] inline void LoadColumns(const Entry* const* at, typename Lanes::Float v[8]) {
    using F = typename Lanes::Float;
    static_assert(sizeof(Entry) == 32 && offsetof(Entry, r) == 16 && offsetof(Entry, handle) == 20 &&
                      offsetof(Entry, bodyOwner) == 24 && offsetof(Entry, flags) == 28,
                  "an entry loads as cx, cz, y0, y1 then r, handle, bodyOwner, flags");
    for (size_t lane = 0; lane < 4; ++lane) {
        v[lane] = F::Load(&at[lane]->cx);
        v[4 + lane] = F::Load(&at[lane]->r);
    }
    Transpose(v[0], v[1], v[2], v[3]);
    Transpose(v[4], v[5], v[6], v[7]);
}

}  // namespace

// ---------------------------------------------------------------- the pair test of two proxies

// Two proxies whose bounds overlap: whether they pair.
bool PhysicsWorld::Meets(const Broad& a, const Broad& b) const {
    if (!Qualifies(a, b)) return false;
    if (a.round && b.round) return RoundsOverlap(a, b);
    return Overlap(ShapeOf(a.proxy), ShapeOf(b.proxy));
}

void PhysicsWorld::Consider(const Broad& a, const Broad& b) {
    if (Meets(a, b)) current_.push_back(PairKey(a.handle, b.handle));
}

void PhysicsWorld::FindPairsAllPairs() {
    const auto n = static_cast<uint32_t>(proxies_.size());
    for (uint32_t i = 0; i < n; ++i) {
        if (!broad_[i].valid) continue;
        const Aabb bi = broad_[i].box;
        for (uint32_t j = i + 1; j < n; ++j) {
            if (broad_[j].valid && bi.Overlaps(broad_[j].box)) Consider(broad_[i], broad_[j]);
        }
    }
}

// ---------------------------------------------------------------- the grid

void PhysicsWorld::FindPairsGrid() {
    const float cell = cellSize_ > 0.0f ? cellSize_ : AutomaticCellSize();
    autoCell_ = cell;
    const GridExtent grid = PlaceInGrid(cell);
    // A crowd that fills its cells is sorted by counting, which also leaves where each cell
    // starts; a sparse spread (many empty cells, or far-apart groups) by radix.
    const size_t m = gridItems_.size();
    constexpr uint64_t kCellsPerItem = 16;  // most cells the counting sort may walk per proxy
    const bool dense =
        m > 0 && grid.rows <= kCellsPerItem * m && grid.rows * grid.rowStep <= kCellsPerItem * m;
    const uint64_t cellSquares = SortIntoCells(grid, dense);
    // A crowd (about one entry a cell or more where the entries are; BM_PhysicsStep/20000 has
    // 0.8) gives each entry a few neighbours, about a third of them near: the branches of the
    // plain sweep would be guessed wrong two or three times per entry, on loops of zero to a few
    // turns and on the ground test. How crowded an entry's own cell is, on average over the
    // entries, is the sum of the counts squared over the entries, less the entry itself: measured
    // where the entries are, so that a few far-flung bullets, which widen the grid, do not hide
    // the crowd. A quarter of an entry or more takes SweepCrowded.
    const bool crowded = dense && 4 * (cellSquares - m) >= m;
    size_t count = current_.size();
#if KESTRUNE_HAS_SSE2
    if (vectorLanes_ == VectorLanes::Sse) {
        count = SweepCells<Wide::Sse::Lanes>(crowded, dense, grid.rowStep, count);
    } else {
        count = SweepCells<Wide::Portable::Lanes>(crowded, dense, grid.rowStep, count);
    }
#else
    count = SweepCells<Wide::Portable::Lanes>(crowded, dense, grid.rowStep, count);
#endif
    current_.resize(count);
    MeetLargeProxies();
}

// The widest proxy that is not far above the mean width; wider ones go on the list of large
// proxies, which meet everything directly.
float PhysicsWorld::AutomaticCellSize() const {
    const size_t n = proxies_.size();
    const glm::vec3* ground = ground_.data();
    double sum = 0.0;
    uint32_t counted = 0;
    float widest = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const float w = ground[i].z;
        if (!(w >= 0.0f)) continue;
        sum += w;
        widest = std::max(widest, w);
        ++counted;
    }
    const float limit = counted ? static_cast<float>(kLargeVersusMean * sum / counted) : 1.0f;
    float cell = widest;
    if (widest > limit) {
        cell = 0.0f;
        for (size_t i = 0; i < n; ++i) {
            const float w = ground[i].z;
            if (w >= 0.0f && w <= limit) cell = std::max(cell, w);
        }
    }
    return std::max(cell, 1e-3f);
}

// Each proxy goes into the one cell that holds the centre of its bounds (spots_, and an item of
// gridItems_), or on big_ when it is wider than a cell. With cells at least as wide as every
// proxy in the grid, two overlapping proxies sit in the same or neighbouring cells.
PhysicsWorld::GridExtent PhysicsWorld::PlaceInGrid(float cell) {
    const auto n = static_cast<uint32_t>(proxies_.size());
    const float inv = 1.0f / cell;
    const glm::vec3* ground = ground_.data();
    // The passes below write through plain pointers: through the vectors, every store would
    // make the compiler read their data pointers again.
    big_.clear();
    spots_.resize(n);
    Spot* spots = spots_.data();
    int32_t minX = std::numeric_limits<int32_t>::max(), minZ = minX;
    int32_t maxX = std::numeric_limits<int32_t>::min(), maxZ = maxX;
    for (uint32_t i = 0; i < n; ++i) {
        spots[i] = {kOutside, 0};
        const glm::vec3 g = ground[i];
        if (!(g.z >= 0.0f)) continue;
        if (g.z > cell) {
            big_.push_back(i);
            continue;
        }
        const int32_t x = CellOf(g.x, inv);
        const int32_t z = CellOf(g.y, inv);
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minZ = std::min(minZ, z);
        maxZ = std::max(maxZ, z);
        spots[i] = {x, z};
    }
    // Cells are numbered row after row, with a row stride of one more than the width: the column
    // after the last (which is also the one before the first of the next row) then names no
    // cell, so neighbours need no edge tests, and any spread of colliders fits (cell coordinates
    // are clamped to 31 bits each, so a key stays below 2^63).
    const uint64_t width = maxX >= minX ? static_cast<uint64_t>(static_cast<int64_t>(maxX) - minX + 1) : 0;
    const uint64_t rowStep = width + 1;
    // Every proxy's item is written, the count advancing past those in the grid only.
    gridItems_.resize(n);
    GridItem* gridItems = gridItems_.data();
    size_t placed = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const Spot spot = spots[i];
        const auto col = static_cast<uint64_t>(static_cast<int64_t>(spot.x) - minX);
        const auto row = static_cast<uint64_t>(static_cast<int64_t>(spot.z) - minZ);
        gridItems[placed] = {row * rowStep + col, i};
        placed += spot.x != kOutside;
    }
    gridItems_.resize(placed);
    const uint64_t rows = maxZ >= minZ ? static_cast<uint64_t>(static_cast<int64_t>(maxZ) - minZ + 1) : 0;
    return {rows, rowStep};
}

// The grid's compact copy of a proxy. Any shape but an upright round one gets a ground centre at
// the origin and an endless radius, so that the ground test (Near) never rules it out. Inline in
// the sorts' scatter loops.
[[gnu::always_inline]] inline PhysicsWorld::Entry PhysicsWorld::EntryOf(const Broad& b) {
    Entry e = b.round ? Entry{b.cx, b.cz, b.y0, b.y1, b.r, b.handle, b.bodyOwner, kEntryRound}
                      : Entry{0.0f,     0.0f,        0.0f, 0.0f, std::numeric_limits<float>::infinity(),
                              b.handle, b.bodyOwner, 0u};
    e.flags |= b.trigger ? kEntryTrigger : 0u;
    return e;
}

// cells_ and cellKeys_ in cell order, so that the sweeps read memory forward; returns the sum over
// cells of their counts squared (dense grids only, else 0).
uint64_t PhysicsWorld::SortIntoCells(const GridExtent& grid, bool dense) {
    const size_t m = gridItems_.size();
    // Past the last entry, room for the reads of the crowded sweep (never kept).
    cells_.resize(m + kEntryPadding);
    std::fill(cells_.begin() + static_cast<std::ptrdiff_t>(m), cells_.end(), Entry{});
    cellKeys_.resize(m);
    if (!dense) {
        SortByRadix();
        return 0;
    }
    return SortByCounting(grid);
}

uint64_t PhysicsWorld::SortByCounting(const GridExtent& grid) {
    // cellStart_[c + 2] counts cell c; after the sums cellStart_[c + 1] is where c starts, and
    // after the scatter (which advances it) where c + 1 starts, so cellStart_[c] is where c
    // starts. The tail past the last row stays at the item count, so the cells above the top row
    // and right of the last column read as empty. The scatter reads the proxies in their own
    // order and writes each entry at its place.
    const size_t m = gridItems_.size();
    const size_t cellCount = static_cast<size_t>(grid.rows * grid.rowStep);
    cellStart_.assign(cellCount + static_cast<size_t>(grid.rowStep) + 3, 0u);
    uint32_t* start = cellStart_.data();
    uint64_t cellSquares = 0;
    for (const GridItem& item : gridItems_)
        cellSquares += 2 * static_cast<uint64_t>(start[item.cell + 2]++) + 1;
    for (size_t c = 2; c < cellStart_.size(); ++c)
        start[c] += start[c - 1];
    // The writes land all over cells_: their lines are fetched a few items ahead, at the place
    // the item would take now (exact unless its cell comes up again meanwhile).
    constexpr size_t kWriteAhead = 8;
    const GridItem* byProxy = gridItems_.data();
    for (size_t i = 0; i < m; ++i) {
        if (i + kWriteAhead < m) {
            const uint32_t ahead = start[byProxy[i + kWriteAhead].cell + 1];
            __builtin_prefetch(&cells_[ahead], 1);
            __builtin_prefetch(&cellKeys_[ahead], 1);
        }
        const GridItem item = byProxy[i];
        const uint32_t k = start[item.cell + 1]++;
        cells_[k] = EntryOf(broad_[item.proxy]);
        cellKeys_[k] = item.cell;
    }
    KESTRUNE_ASSERT(start[cellStart_.size() - 1] == m,
                    "the cell counts must add up to the entries in the grid");
    return cellSquares;
}

void PhysicsWorld::SortByRadix() {
    RadixSort(gridItems_, gridScratch_, [](const GridItem& item) { return item.cell; });
    const size_t m = gridItems_.size();
    constexpr size_t kAhead = 16;  // cell order jumps about broad_: read ahead
    for (size_t k = 0; k < m; ++k) {
        if (k + kAhead < m) __builtin_prefetch(&broad_[gridItems_[k + kAhead].proxy]);
        cells_[k] = EntryOf(broad_[gridItems_[k].proxy]);
        cellKeys_[k] = gridItems_[k].cell;
    }
}

// ---------------------------------------------------------------- the grid's pair tests

// The kernels below are forced inline into their sweeps (GCC leaves templates of this size out of
// line): called once per pair or per span, a call would spill the lanes and the running count.

// The rest of the test for two entries near on the ground, when both are round: the six bound
// tests at once ((cx, cz, y0) less r against (cx, cz, y1) plus r of the other; the bounds are
// rebuilt from the same fields by the same arithmetic as in SetShape), the pair rule and
// RoundsOverlap. The pair rule reduces to "a trigger on one side and different body owners":
// equal owners are either both none or one body, and colliders of one object always have equal
// owners (all proxies were refreshed this step). So the answer is Meets'.
template <class Lanes>
[[gnu::always_inline]] inline bool PhysicsWorld::RoundsMeet(const Entry& e, const Entry& f) {
    using F = typename Lanes::Float;
    const F ev = F::Load(&e.cx), fv = F::Load(&f.cx);  // cx, cz, y0, y1
    const F er = F::Splat(e.r), fr = F::Splat(f.r);
    const F eTop = Permute<0, 1, 3, 3>(Add(ev, er));  // cx + r, cz + r, y1 + r
    const F fTop = Permute<0, 1, 3, 3>(Add(fv, fr));
    const unsigned within = Bits(And(LessEqual(Sub(ev, er), fTop), LessEqual(Sub(fv, fr), eTop)));
    const bool boxes = (within & 7u) == 7u;
    const bool rule = (((e.flags | f.flags) & kEntryTrigger) != 0) & (e.bodyOwner != f.bodyOwner);
    return boxes & rule & RoundsOverlap(e, f);
}

// Any other pair of entries near on the ground: decided from their proxies.
bool PhysicsWorld::ShapesMeet(const Entry& e, const Entry& f) const {
    KESTRUNE_ASSERT(
        handles_[static_cast<size_t>(e.handle)] >= 0 && handles_[static_cast<size_t>(f.handle)] >= 0,
        "a grid entry's collider left during the sweep: nothing may register or leave in a step");
    const Broad& a = broad_[static_cast<size_t>(handles_[static_cast<size_t>(e.handle)])];
    const Broad& b = broad_[static_cast<size_t>(handles_[static_cast<size_t>(f.handle)])];
    return BoxesOverlap(a.box, b.box) && Meets(a, b);
}

template <class Lanes>
[[gnu::always_inline]] inline bool PhysicsWorld::EntriesMeet(const Entry& e, const Entry& f) const {
    return (e.flags & f.flags & kEntryRound) ? RoundsMeet<Lanes>(e, f) : ShapesMeet(e, f);
}

// Every sweep writes each tested pair's key at the end of current_ whether it meets or not, the
// count advancing only when it does (the crowd's outcomes defeat branch prediction); current_ is
// grown ahead for the worst case of each cell. Returns the new count.
template <class Lanes>
size_t PhysicsWorld::SweepCells(bool crowded, bool dense, uint64_t rowStep, size_t count) {
    if (crowded) return SweepCrowded<Lanes>(rowStep, count);
    if (dense) return SweepCounted<Lanes>(rowStep, count);
    return SweepSparse<Lanes>(rowStep, count);
}

// Two passes: the ground test of each entry's neighbours four at a time without a branch, noting
// the near ones (nearBy_), then the rest of the test over that one long list. The same tests on
// the same pairs as the other sweeps, so the same pairs.
template <class Lanes>
size_t PhysicsWorld::SweepCrowded(uint64_t rowStep, size_t count) {
    const size_t noted = NoteNearPairs<Lanes>(rowStep);
    if (count + noted + 1 > current_.size()) current_.resize(count + noted + 1);
    return KeepMeetingPairs<Lanes>(noted, count);
}

template <class Lanes>
size_t PhysicsWorld::NoteNearPairs(uint64_t rowStep) {
    static_assert(kEntryPadding >= 4, "an empty span at the grid's end loads the four entries after it");
    const size_t m = cellKeys_.size();
    const Entry* cells = cells_.data();
    // The ground fields of the entries, each in an array of its own (padding included), so that
    // four neighbours load as one vector of each.
    const size_t stride = m + kEntryPadding;
    sweep_.resize(3 * stride);
    float* const gx = sweep_.data();
    float* const gz = gx + stride;
    float* const gr = gz + stride;
    for (size_t k = 0; k < stride; ++k) {
        gx[k] = cells[k].cx;
        gz[k] = cells[k].cz;
        gr[k] = cells[k].r;
    }
    // Every entry meets the rest of its cell and the cell to its right, then the three cells
    // above: two spans read off cellStart_.
    constexpr size_t kWritten = 4;  // list slots a span may write past its own length
    const uint32_t* start = cellStart_.data();
    const uint64_t* keys = cellKeys_.data();
    size_t noted = 0;
    for (size_t p = 0; p < m; ++p) {
        const uint64_t key = keys[p];
        const size_t right = start[key + 2];
        const size_t above = start[key + rowStep - 1], aboveEnd = start[key + rowStep + 2];
        KESTRUNE_ASSERT(p < right && right <= m && above <= aboveEnd && aboveEnd <= m,
                        "a neighbour span must lie within the grid's entries: see SortByCounting");
        const size_t most = (right - p - 1) + (aboveEnd - above) + 2 * kWritten;
        if (noted + most > nearBy_.size()) nearBy_.resize(std::max(2 * nearBy_.size(), noted + most));
        noted = NoteNear<Lanes>(gx, gz, gr, p, p + 1, right, nearBy_.data(), noted);
        noted = NoteNear<Lanes>(gx, gz, gr, p, above, aboveEnd, nearBy_.data(), noted);
    }
    return noted;
}

template <class Lanes>
size_t PhysicsWorld::KeepMeetingPairs(size_t noted, size_t count) {
    KESTRUNE_ASSERT(count + noted < current_.size(),
                    "current_ must have room for every noted pair and one more");
    // The count and the list stay in registers.
    size_t kept = count;
    uint64_t* list = current_.data();
    const uint64_t* nearList = nearBy_.data();
    const Entry* cells = cells_.data();
    size_t k = 0;
    for (; k + 4 <= noted; k += 4)
        kept = MeetFour<Lanes>(cells, nearList + k, list, kept);
    for (; k < noted; ++k) {
        const uint64_t pq = nearList[k];
        const Entry& e = cells[pq >> 32];
        const Entry& f = cells[pq & 0xffffffffu];
        list[kept] = PairKey(e.handle, f.handle);
        kept += EntriesMeet<Lanes>(e, f);
    }
    return kept;
}

// Four noted pairs at once: the two halves of their eight entries turned so that each field is one
// vector, then RoundsMeet's tests lane by lane, each lane the very operation of RoundsMeet and
// RoundsOverlap. A pair that is not two round entries (rare) is decided by ShapesMeet on its own.
// The entries come in as a pointer of the caller's: the key stores may alias anything, so cells_
// would be read again after each of them.
template <class Lanes>
[[gnu::always_inline]] inline size_t PhysicsWorld::MeetFour(const Entry* cells, const uint64_t* nearPairs,
                                                            uint64_t* list, size_t kept) const {
    using F = typename Lanes::Float;
    using I = typename Lanes::Int;
    const Entry* e[4];
    const Entry* f[4];
    for (size_t lane = 0; lane < 4; ++lane) {
        e[lane] = cells + (nearPairs[lane] >> 32);
        f[lane] = cells + (nearPairs[lane] & 0xffffffffu);
    }
    F a[8], b[8];
    LoadColumns<Lanes>(e, a);
    LoadColumns<Lanes>(f, b);
    const F ar = a[4], br = b[4];
    const auto boxes =
        And(And(And(LessEqual(Sub(a[0], ar), Add(b[0], br)), LessEqual(Sub(b[0], br), Add(a[0], ar))),
                And(LessEqual(Sub(a[1], ar), Add(b[1], br)), LessEqual(Sub(b[1], br), Add(a[1], ar)))),
            And(LessEqual(Sub(a[2], ar), Add(b[3], br)), LessEqual(Sub(b[2], br), Add(a[3], ar))));
    // RoundsOverlap: Max and Min agree with std::max and std::min on finite fields (a zero's sign
    // may differ, which a square or a gap clamped at zero cannot show).
    const F dx = Sub(a[0], b[0]), dz = Sub(a[1], b[1]);
    const F gap = Max(Sub(Max(a[2], b[2]), Min(a[3], b[3])), F::Zero());
    const F reach = Add(Add(ar, br), F::Splat(kTouchTolerance));
    const auto overlap = LessEqual(Add(Add(Mul(dx, dx), Mul(dz, dz)), Mul(gap, gap)), Mul(reach, reach));
    // The pair rule of RoundsMeet, and whether both entries are round.
    const I aFlags = AsInt(a[7]), bFlags = AsInt(b[7]);
    const I trigger = I::Splat(static_cast<int32_t>(kEntryTrigger)),
            round = I::Splat(static_cast<int32_t>(kEntryRound));
    const auto noRule =
        Or(Equal(And(Or(aFlags, bFlags), trigger), I::Splat(0)), Equal(AsInt(a[6]), AsInt(b[6])));
    const auto rounds = Equal(And(And(aFlags, bFlags), round), round);
    unsigned bits = Bits(And(AndNot(And(boxes, overlap), noRule), rounds));
    if (const unsigned others = ~Bits(rounds) & 15u) {
        for (size_t lane = 0; lane < 4; ++lane) {
            if ((others >> lane) & 1u) bits |= static_cast<unsigned>(ShapesMeet(*e[lane], *f[lane])) << lane;
        }
    }
    // PairKey lane by lane: the lower handle above the higher one.
    const I ah = AsInt(a[5]), bh = AsInt(b[5]);
    const auto aAbove = Greater(ah, bh);
    const I low = Select(aAbove, bh, ah), high = Select(aAbove, ah, bh);
    const I keys01 = InterleaveLow(high, low), keys23 = InterleaveHigh(high, low);
    StoreLow64(list + kept, keys01);
    kept += bits & 1u;
    StoreHigh64(list + kept, keys01);
    kept += (bits >> 1) & 1u;
    StoreLow64(list + kept, keys23);
    kept += (bits >> 2) & 1u;
    StoreHigh64(list + kept, keys23);
    kept += bits >> 3;
    return kept;
}

// A dense grid that is not crowded: every entry meets the rest of its cell and the cell to its
// right, then the three cells above: two spans read off cellStart_.
template <class Lanes>
size_t PhysicsWorld::SweepCounted(uint64_t rowStep, size_t count) {
    const size_t m = cellKeys_.size();
    const Entry* cells = cells_.data();
    const uint64_t* keys = cellKeys_.data();
    const uint32_t* start = cellStart_.data();
    uint64_t* out = current_.data();
    auto test = [&](const Entry& e, const Entry& f) {
        if (!Near(e, f)) return;  // rules out most neighbours: a branch
        out[count] = PairKey(e.handle, f.handle);
        count += EntriesMeet<Lanes>(e, f);
    };
    for (size_t p = 0; p < m; ++p) {
        const uint64_t key = keys[p];
        const size_t right = start[key + 2];
        const size_t above = start[key + rowStep - 1], aboveEnd = start[key + rowStep + 2];
        const size_t most = (right - p - 1) + (aboveEnd - above) + 1;
        if (count + most > current_.size()) {
            current_.resize(std::max(2 * current_.size(), count + most));
            out = current_.data();
        }
        for (size_t q = p + 1; q < right; ++q)
            test(cells[p], cells[q]);
        for (size_t q = above; q < aboveEnd; ++q)
            test(cells[p], cells[q]);
    }
    return count;
}

// A sparse grid: each run of one cell meets itself, the run of the cell to its right and the runs
// of the three cells above (left, middle, right), which are consecutive in the sorted order; the
// start of the row above only moves forward.
template <class Lanes>
size_t PhysicsWorld::SweepSparse(uint64_t rowStep, size_t count) {
    const size_t m = cellKeys_.size();
    const Entry* cells = cells_.data();
    const uint64_t* keys = cellKeys_.data();
    KESTRUNE_ASSERT(std::is_sorted(keys, keys + m),
                    "the sparse sweep walks the cells in key order: see SortByRadix");
    uint64_t* out = current_.data();
    auto test = [&](const Entry& e, const Entry& f) {
        if (!Near(e, f)) return;
        out[count] = PairKey(e.handle, f.handle);
        count += EntriesMeet<Lanes>(e, f);
    };
    size_t up = 0;
    for (size_t begin = 0; begin < m;) {
        const uint64_t key = keys[begin];
        size_t end = begin + 1;
        while (end < m && keys[end] == key)
            ++end;
        size_t right = end;
        while (right < m && keys[right] == key + 1)
            ++right;
        const uint64_t aboveFirst = key + rowStep - 1, aboveLast = key + rowStep + 1;
        while (up < m && keys[up] < aboveFirst)
            ++up;
        size_t aboveEnd = up;
        while (aboveEnd < m && keys[aboveEnd] <= aboveLast)
            ++aboveEnd;
        const size_t most = (end - begin) * ((end - begin) + (right - end) + (aboveEnd - up)) + 1;
        if (count + most > current_.size()) {
            current_.resize(std::max(2 * current_.size(), count + most));
            out = current_.data();
        }
        for (size_t p = begin; p < end; ++p) {
            // The rest of its own cell and the cell to the right are one run of entries.
            for (size_t q = p + 1; q < right; ++q)
                test(cells[p], cells[q]);
            for (size_t q = up; q < aboveEnd; ++q)
                test(cells[p], cells[q]);
        }
        begin = end;
    }
    return count;
}

// Proxies wider than a cell meet every other proxy directly; two of them meet once.
void PhysicsWorld::MeetLargeProxies() {
    const auto n = static_cast<uint32_t>(proxies_.size());
    for (const uint32_t i : big_) {
        const Aabb bi = broad_[i].box;
        for (uint32_t j = 0; j < n; ++j) {
            const Broad& bj = broad_[j];
            const bool bigToo = spots_[j].x == kOutside;  // valid and not in the grid: large
            if (j == i || !bj.valid || (bigToo && j < i) || !bi.Overlaps(bj.box)) continue;
            Consider(broad_[i], bj);
        }
    }
}

// ---------------------------------------------------------------- the step's pair list

void PhysicsWorld::SortPairs() {
    // A counting sort on the lower handle, then insertion within each handle's few pairs (a
    // handle pairs with a handful of neighbours): one scatter pass instead of a radix sort's
    // several. Few pairs among many handles are cheaper to sort directly.
    const size_t n = current_.size();
    const size_t handles = handles_.size();
    if (n < 64 || n * 8 < handles) {
        std::sort(current_.begin(), current_.end());
        return;
    }
    pairsFrom_.assign(handles + 1, 0u);
    uint32_t* from = pairsFrom_.data();
    for (const uint64_t key : current_)
        ++from[(key >> 32) + 1];
    for (size_t h = 1; h <= handles; ++h)
        from[h] += from[h - 1];
    sortScratch_.resize(n);
    uint64_t* sorted = sortScratch_.data();
    constexpr size_t kWriteAhead = 8;  // the scatter's lines are fetched ahead, as in the grid's
    const uint64_t* keys = current_.data();
    // The two halves of the list in turn: pairs next to each other often share their lower
    // handle, and each would wait for the other's count to be stored; the insertion below puts
    // each handle's pairs in order whatever order the scatter leaves them in.
    const size_t half = n / 2;
    for (size_t i = 0; i < half; ++i) {
        if (i + kWriteAhead < half) {
            __builtin_prefetch(&sorted[from[keys[i + kWriteAhead] >> 32]], 1);
            __builtin_prefetch(&sorted[from[keys[half + i + kWriteAhead] >> 32]], 1);
        }
        const uint64_t a = keys[i], b = keys[half + i];
        sorted[from[a >> 32]++] = a;
        sorted[from[b >> 32]++] = b;
    }
    if (n % 2 != 0) sorted[from[keys[n - 1] >> 32]++] = keys[n - 1];
    // Ordered by lower handle: an insertion sort moves entries only within one handle's pairs.
    // The two largest keys so far are held in registers (sorted[0, i - 2), then second, then top
    // are the first i keys in order): each new key goes through them by compare-exchanges,
    // without a branch, and the smallest of the three is written below. A handle's pairs arrive
    // in any order; only a key below three or more of its handle's earlier pairs walks further
    // down, which is a branch. Nothing waits on the store of the step before, as an exchange
    // with the neighbour in memory would.
    uint64_t second = std::min(sorted[0], sorted[1]), top = std::max(sorted[0], sorted[1]);
    for (size_t i = 2; i < n; ++i) {
        const uint64_t key = sorted[i];
        const uint64_t low = std::min(key, second);
        second = std::min(std::max(key, second), top);  // the middle one of key, second, top
        top = std::max(key, top);
        size_t j = i - 2;
        while (j > 0 && sorted[j - 1] > low) {
            sorted[j] = sorted[j - 1];
            --j;
        }
        sorted[j] = low;
    }
    sorted[n - 2] = second;
    sorted[n - 1] = top;
    current_.swap(sortScratch_);
}

}  // namespace Kestrune::Engine
