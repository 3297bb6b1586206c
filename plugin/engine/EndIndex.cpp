#include "plugin/engine/EndIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

using hdi::core::ArtboardPoint;

namespace {
// Cells are never smaller than this (points), so that a join distance of 0, which asks for
// coinciding ends, still has a grid of sensible size.
constexpr double kSmallestCell = 1.0;
// Cells twice the reach: a query then looks at 2 x 2 cells or fewer per end.
constexpr double kCellPerReach = 2.0;

// A computed distance of at most d means the exact offset on either axis is at most
// d (1 + a few ulps), or lies below the range where squaring it loses precision; the
// reach covers both, so that the grid never misses a pair that distanceTo accepts.
constexpr double kRelativeSlack = 1e-12;
constexpr double kAbsoluteSlack = 1e-140;

// A query spans at most 2 cells per axis; rounding at huge coordinates might add one.
// Anything wider is answered by looking at every entry.
constexpr int64_t kWidestCellSpan = 3;

constexpr size_t kFirstTableSize = 64;

// With a finite join distance a point that is not finite is within it of nothing, so
// the grid leaves such points out.
bool isFinite(const ArtboardPoint& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

size_t mix(uint64_t h) {
    h ^= h >> 30;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 27;
    h *= 0x94D049BB133111EBull;
    h ^= h >> 31;
    return static_cast<size_t>(h);
}
} // namespace

EndIndex::EndIndex(double joinDistance)
    : joinDistance_(joinDistance), reach_(joinDistance * (1 + kRelativeSlack) + kAbsoluteSlack),
      cellSize_(std::max(reach_ * kCellPerReach, kSmallestCell)), noGrid_(!std::isfinite(cellSize_)) {}

void EndIndex::insert(size_t entry, const ArtboardPoint& first, const ArtboardPoint& last) {
    remove(entry);
    if (entry >= slots_.size()) {
        slots_.resize(entry + 1);
        links_.resize(2 * (entry + 1));
    }
    Slot& slot = slots_[entry];
    slot.first = first;
    slot.last = last;
    slot.held = true;
    if (noGrid_)
        return;
    link(2 * entry, first);
    link(2 * entry + 1, last);
}

void EndIndex::remove(size_t entry) {
    if (!contains(entry))
        return;
    slots_[entry].held = false;
    unlink(2 * entry);
    unlink(2 * entry + 1);
}

void EndIndex::entriesNear(const ArtboardPoint& p, const ArtboardPoint& q,
                           std::vector<size_t>& result) const {
    result.clear();
    // Nothing lies within a negative distance, nor within one that is not a number.
    if (!(joinDistance_ >= 0))
        return;
    collectNear(p, result);
    collectNear(q, result);
    std::sort(result.begin(), result.end());
    result.erase(std::unique(result.begin(), result.end()), result.end());
}

bool EndIndex::reaches(const ArtboardPoint& p, const Slot& slot) const {
    // The same computation, operands in the same order, as matchNearestEnds makes for
    // the current path's end p and a partner's end.
    return p.distanceTo(slot.first) <= joinDistance_ || p.distanceTo(slot.last) <= joinDistance_;
}

int32_t EndIndex::cellCoordinate(double v) const {
    // Monotone in v, so that every point between two others lies in a cell between
    // theirs; far-out points share the outermost cells.
    constexpr double low = std::numeric_limits<int32_t>::min();
    constexpr double high = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(std::floor(v / cellSize_), low, high));
}

uint64_t EndIndex::cellKey(int32_t x, int32_t y) const {
    return static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32 | static_cast<uint32_t>(y);
}

size_t EndIndex::findCell(uint64_t key) const {
    if (cells_.empty())
        return kNone;
    const size_t mask = cells_.size() - 1;
    for (size_t i = mix(key) & mask;; i = (i + 1) & mask) {
        if (!cells_[i].used)
            return kNone;
        if (cells_[i].key == key)
            return i;
    }
}

size_t EndIndex::cellFor(uint64_t key) {
    if (const size_t found = findCell(key); found != kNone)
        return found;
    if (2 * (cellsUsed_ + 1) > cells_.size())
        growCells();
    const size_t mask = cells_.size() - 1;
    size_t i = mix(key) & mask;
    while (cells_[i].used)
        i = (i + 1) & mask;
    cells_[i].key = key;
    cells_[i].used = true;
    ++cellsUsed_;
    return i;
}

void EndIndex::growCells() {
    std::vector<Cell> old(std::max(kFirstTableSize, 2 * cells_.size()));
    old.swap(cells_);
    const size_t mask = cells_.size() - 1;
    for (const Cell& cell : old) {
        if (!cell.used)
            continue;
        size_t i = mix(cell.key) & mask;
        while (cells_[i].used)
            i = (i + 1) & mask;
        cells_[i] = cell;
        for (size_t end = cell.head; end != kNone; end = links_[end].next)
            links_[end].cell = i;
    }
}

void EndIndex::link(size_t end, const ArtboardPoint& p) {
    if (!isFinite(p))
        return;
    const size_t cell = cellFor(cellKey(cellCoordinate(p.x), cellCoordinate(p.y)));
    Link& l = links_[end];
    l.cell = cell;
    l.previous = kNone;
    l.next = cells_[cell].head;
    if (l.next != kNone)
        links_[l.next].previous = end;
    cells_[cell].head = end;
}

void EndIndex::unlink(size_t end) {
    Link& l = links_[end];
    if (l.cell == kNone)
        return;
    if (l.previous != kNone)
        links_[l.previous].next = l.next;
    else
        cells_[l.cell].head = l.next;
    if (l.next != kNone)
        links_[l.next].previous = l.previous;
    l = Link{};
}

void EndIndex::collectNear(const ArtboardPoint& p, std::vector<size_t>& found) const {
    const auto lookAtEveryEntry = [&] {
        for (size_t entry = 0; entry < slots_.size(); ++entry) {
            if (slots_[entry].held && reaches(p, slots_[entry]))
                found.push_back(entry);
        }
    };
    if (noGrid_) {
        lookAtEveryEntry();
        return;
    }
    if (!isFinite(p))
        return;
    const int64_t lowX = cellCoordinate(p.x - reach_), highX = cellCoordinate(p.x + reach_);
    const int64_t lowY = cellCoordinate(p.y - reach_), highY = cellCoordinate(p.y + reach_);
    if (highX - lowX > kWidestCellSpan || highY - lowY > kWidestCellSpan) {
        lookAtEveryEntry();
        return;
    }
    for (int64_t x = lowX; x <= highX; ++x) {
        for (int64_t y = lowY; y <= highY; ++y) {
            const size_t cell = findCell(cellKey(static_cast<int32_t>(x), static_cast<int32_t>(y)));
            if (cell == kNone)
                continue;
            for (size_t end = cells_[cell].head; end != kNone; end = links_[end].next) {
                const size_t entry = end / 2;
                if (reaches(p, slots_[entry]))
                    found.push_back(entry);
            }
        }
    }
}
