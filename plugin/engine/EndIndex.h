#pragma once
// Where the end anchors of the candidate paths lie, so that a join pass tries only the
// partners that could meet the current path. A pair of paths can only be joined when
// one end of each lies within the join distance of the other (matchNearestEnds), so
// every other partner would be tried in vain.
//
// A flat grid built once per command: the ends sorted by cell into one array, their
// coordinates beside their entry, cells sized from the join distance and the extent of the
// ends, so that a query looks at a few cells of a few ends each however many there are.
// A removed entry is marked, not unlinked; an entry that comes back at other ends (a path
// that grew at its pass) has them recorded in a short list of its cell.
#include "platform/core/ArtboardPoint.h"
#include "plugin/engine/PathEnds.h"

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

    // Holds the entry at these ends, in either order (a reversed path has the same two
    // ends); the ends it was held at before are forgotten.
    void insert(size_t entry, const PathEnds& ends);
    // Forgets the entry until it is inserted again; nothing happens when it is not held.
    void remove(size_t entry);

    // Fills result with the entries held that have an end anchor within joinDistance of p
    // or of q (ArtboardPoint::distanceTo, inclusive: the test of matchNearestEnds, the
    // same computation with the operands in the same order), in ascending order, each once.
    void entriesNear(const hdi::core::ArtboardPoint& p, const hdi::core::ArtboardPoint& q,
                     std::vector<size_t>& result) const;

  private:
    static constexpr uint32_t kNone = UINT32_MAX;

    struct Record {
        hdi::core::ArtboardPoint at;
        uint32_t entry; // kNone once the entry has moved away from this end
    };

    void build();
    bool recorded(const hdi::core::ArtboardPoint& p) const;
    uint32_t cellOf(const hdi::core::ArtboardPoint& p) const;
    size_t column(double x) const;
    size_t row(double y) const;
    void forgetRecords(uint32_t entry, const hdi::core::ArtboardPoint& p);
    void addRecord(uint32_t entry, const hdi::core::ArtboardPoint& p);
    void collectNear(const hdi::core::ArtboardPoint& p, std::vector<size_t>& found) const;

    double joinDistance_;
    double reach_; // joinDistance with room for rounding: no pair within it is missed
    // A join distance too large (or not a number) for a grid, or too many entries: a query
    // then looks at every entry.
    bool everyEntry_ = false;
    double originX_ = 0, originY_ = 0, cellSize_ = 1;
    size_t columns_ = 1, rows_ = 1;
    std::vector<uint32_t> cellStart_; // cell c's ends are records_[cellStart_[c] .. cellStart_[c + 1])
    std::vector<Record> records_;
    // Ends recorded after the build, a list per cell.
    std::vector<uint32_t> laterHead_;
    std::vector<Record> later_;
    std::vector<uint32_t> laterNext_;
    std::vector<PathEnds> ends_;
    std::vector<uint8_t> held_;
};
