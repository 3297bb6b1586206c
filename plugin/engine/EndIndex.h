#pragma once
// Where the end anchors of the candidate paths lie, so that a join pass tries only the
// partners that could meet the current path. A pair of paths can only be joined when
// one end of each lies within the join distance of the other (matchNearestEnds), so
// every other partner would be tried in vain.
//
// A flat grid built once per command: the ends sorted by cell into one array, in entry
// order within a cell, their coordinates beside their entry, cells sized from the join
// distance and the extent of the ends, so that a query looks at a few cells of a few ends
// each however many there are. An entry that comes back at other ends (a path that grew
// at its pass) has them recorded in a short list of its cell, also in entry order. A
// removed entry is only marked; a walk unlinks the marked records it meets at the head
// of a cell. Because every cell is in entry order, a walk gives the entries within
// reach in ascending order by merging a few cells, and stops where its caller stops: a
// place where thousands of ends meet costs a pass only the entries it tries.
#include "platform/core/ArtboardPoint.h"
#include "plugin/engine/PathEnds.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

class EndIndex {
  public:
    // Indexes ends[e] for every entry e whose held[e] is not 0 (held may be shorter than
    // ends: the rest are not held), for ends that meet within joinDistance points.
    EndIndex(double joinDistance, std::vector<PathEnds> ends, std::vector<uint8_t> held);

    size_t size() const { return ends_.size(); }
    bool contains(size_t entry) const { return entry < held_.size() && held_[entry]; }
    // The entry's ends as last recorded. A caller may swap them when the path turns round
    // (PathEnds::turnRound); any other change goes through insert.
    PathEnds& ends(size_t entry) { return ends_[entry]; }
    const PathEnds& ends(size_t entry) const { return ends_[entry]; }

    // Asks the processor to fetch, ahead of a walk near p, the cell that holds p: a loop
    // that knows where its next walk will be can have the cell arrive while it works on.
    // Changes nothing the index gives.
    void prefetchNear(const hdi::core::ArtboardPoint& p) const {
        if (!everyEntry_ && isFinite(p))
            __builtin_prefetch(&cells_[cellOf(p)]);
    }

    // Holds the entry at these ends, in either order (a reversed path has the same two
    // ends); the ends it was held at before are forgotten.
    void insert(size_t entry, const PathEnds& ends);
    // Forgets the entry until it is inserted again; nothing happens when it is not held.
    void remove(size_t entry);
    // Forgets the entry for good (a partner that was joined on and disposed): it must never
    // be inserted again. Its records are marked where they lie, so that a walk passes them
    // without looking the entry up.
    void discard(size_t entry);

    // The entries held that have an end anchor within joinDistance of p or of q
    // (ArtboardPoint::distanceTo, inclusive: the test of matchNearestEnds, the same
    // computation with the operands in the same order), from entry `from` on, in
    // ascending order, each once. Entries may be removed and ends turned round while a
    // walk goes on (a removed entry is not given), but nothing may be inserted, and an
    // index has one walk at a time: a new walk ends the one before.
    class Walk {
      public:
        // The next entry; false when there is none.
        bool next(size_t& entry);

      private:
        friend class EndIndex;
        Walk(const EndIndex& index, const hdi::core::ArtboardPoint& p, const hdi::core::ArtboardPoint& q,
             size_t from);

        const EndIndex& index_;
        hdi::core::ArtboardPoint p_, q_;
        uint32_t from_;
        size_t scan_ = 0; // when the index looks at every entry: the next one to look at
    };
    Walk walkNear(const hdi::core::ArtboardPoint& p, const hdi::core::ArtboardPoint& q,
                  size_t from = 0) const;

    // Fills result with the whole walk from entry 0.
    void entriesNear(const hdi::core::ArtboardPoint& p, const hdi::core::ArtboardPoint& q,
                     std::vector<size_t>& result) const;

  private:
    static constexpr uint32_t kNone = UINT32_MAX;

    struct Record {
        hdi::core::ArtboardPoint at;
        uint32_t entry;
        bool gone; // the entry has moved away from this end
    };

    // A cell's built records are records_[first, end): those before first, down to where
    // the cell began, were unlinked by a walk. Its later records are a list from laterHead
    // to laterTail (kNone when empty). One structure, so that a walk meets a cell in one
    // cache line.
    struct Cell {
        uint32_t first;
        uint32_t end;
        uint32_t laterHead;
        uint32_t laterTail;
    };

    // Where a walk stands in one cell: in the built array (up to end) or in the cell's
    // later list (end is kNone); at is kNone when it is through.
    struct Cursor {
        uint32_t cell;
        uint32_t at;
        uint32_t end;
    };

    // With a finite join distance a point that is not finite is within it of nothing, so
    // the grid leaves such points out.
    static bool isFinite(const hdi::core::ArtboardPoint& p) {
        return std::isfinite(p.x) && std::isfinite(p.y);
    }
    void build();
    uint32_t cellOf(const hdi::core::ArtboardPoint& p) const;
    size_t column(double x) const;
    size_t row(double y) const;
    void forgetRecords(uint32_t entry, const hdi::core::ArtboardPoint& p);
    void addRecord(uint32_t entry, const hdi::core::ArtboardPoint& p);

    // The walk's steps: its cursors in the cells around p and q, and each cursor moved on
    // to its next record within reach.
    void startWalk(const hdi::core::ArtboardPoint& p, const hdi::core::ArtboardPoint& q, uint32_t from) const;
    void settle(Cursor& cursor, const hdi::core::ArtboardPoint& p, const hdi::core::ArtboardPoint& q,
                uint32_t from) const;
    const Record& recordAt(const Cursor& cursor) const {
        return cursor.end == kNone ? later_[cursor.at] : records_[cursor.at];
    }
    // Whether the end lies within the join distance of p or of q.
    bool reaches(const hdi::core::ArtboardPoint& end, const hdi::core::ArtboardPoint& p,
                 const hdi::core::ArtboardPoint& q) const {
        return p.distanceTo(end) <= joinDistance_ || q.distanceTo(end) <= joinDistance_;
    }
    // The first of a cell's records (in entry order) whose entry is at or after this one.
    template <class Records> static Records firstFrom(Records first, Records last, uint32_t entry) {
        return std::lower_bound(first, last, entry, [](const Record& r, uint32_t e) { return r.entry < e; });
    }
    // A record a walk may unlink when it heads its cell: its entry moved away or is not held.
    bool dead(const Record& record) const { return record.gone || !held_[record.entry]; }
    void unlinked(const Record& record) const;

    double joinDistance_;
    double reach_; // joinDistance with room for rounding: no pair within it is missed
    // A join distance too large (or not a number) for a grid, or too many entries: a query
    // then looks at every entry.
    bool everyEntry_ = false;
    double originX_ = 0, originY_ = 0, cellSize_ = 1, perCell_ = 1;
    size_t columns_ = 1, rows_ = 1;
    mutable std::vector<Cell> cells_;
    // The ends as built, sorted by cell and in entry order within a cell.
    std::vector<Record> records_;
    // Ends recorded after the build, in lists of their cells.
    std::vector<Record> later_;
    std::vector<uint32_t> laterNext_;
    std::vector<PathEnds> ends_;
    std::vector<uint8_t> held_;
    // Set for an entry not held when a walk unlinked one of its records: it must be
    // recorded anew when it comes back, even at the same ends.
    mutable std::vector<uint8_t> unlinked_;
    mutable std::vector<Cursor> cursors_; // the current walk's
};
