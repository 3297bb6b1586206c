#pragma once
// Where the end anchors of the candidate paths lie, so that a join pass tries only the
// partners that could meet the current path. A pair of paths can only be joined when
// one end of each lies within the join distance of the other (matchNearestEnds), so
// every other partner would be tried in vain.
#include "platform/core/ArtboardPoint.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class EndIndex {
  public:
    // An empty index for ends that meet within joinDistance points.
    explicit EndIndex(double joinDistance);

    // Records the two end anchors of the candidate entry, in either order (a reversed
    // path has the same two ends). An entry already held is recorded anew.
    void insert(size_t entry, const hdi::core::ArtboardPoint& first, const hdi::core::ArtboardPoint& last);
    // Forgets the entry; nothing happens when it is not held.
    void remove(size_t entry);
    bool contains(size_t entry) const { return entry < slots_.size() && slots_[entry].held; }

    // Fills result with the entries held that have an end anchor within joinDistance of p
    // or of q (ArtboardPoint::distanceTo, inclusive: the test of matchNearestEnds), in
    // ascending order, each once.
    void entriesNear(const hdi::core::ArtboardPoint& p, const hdi::core::ArtboardPoint& q,
                     std::vector<size_t>& result) const;

  private:
    static constexpr size_t kNone = SIZE_MAX;

    struct Slot {
        hdi::core::ArtboardPoint first, last;
        bool held = false;
    };
    // Each entry's two ends are links 2 entry and 2 entry + 1 in the list of the cell
    // that holds them; an end that is in no list has cell kNone.
    struct Link {
        size_t previous = kNone, next = kNone, cell = kNone;
    };
    // The grid's cells that have held an end, in a table with open addressing.
    struct Cell {
        uint64_t key = 0;
        size_t head = kNone;
        bool used = false;
    };

    bool reaches(const hdi::core::ArtboardPoint& p, const Slot& slot) const;
    int32_t cellCoordinate(double v) const;
    uint64_t cellKey(int32_t x, int32_t y) const;
    size_t findCell(uint64_t key) const;
    size_t cellFor(uint64_t key);
    void growCells();
    void link(size_t end, const hdi::core::ArtboardPoint& p);
    void unlink(size_t end);
    void collectNear(const hdi::core::ArtboardPoint& p, std::vector<size_t>& found) const;

    double joinDistance_;
    double reach_;    // joinDistance with room for rounding: no pair within it is missed
    double cellSize_; // at least twice reach_: a query looks at no more than 2 x 2 cells per end
    bool noGrid_;     // a join distance too large (or not a number) for a grid
    std::vector<Slot> slots_;
    std::vector<Link> links_;
    std::vector<Cell> cells_; // a power of two in size, at most half of it used
    size_t cellsUsed_ = 0;
};
