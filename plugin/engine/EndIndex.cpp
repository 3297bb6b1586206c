#include "plugin/engine/EndIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

using hdi::core::ArtboardPoint;

namespace {
// Cells at least twice the reach: a query then looks at 2 x 2 cells or fewer per end.
constexpr double kCellPerReach = 2.0;

// A computed distance of at most d means the exact offset on either axis is at most
// d (1 + a few ulps), or lies below the range where squaring it loses precision; the
// reach covers both, so that the grid never misses a pair that distanceTo accepts.
constexpr double kRelativeSlack = 1e-12;
constexpr double kAbsoluteSlack = 1e-140;

bool sameEnds(const PathEnds& a, const PathEnds& b) {
    return (a.first == b.first && a.last == b.last) || (a.first == b.last && a.last == b.first);
}
} // namespace

EndIndex::EndIndex(double joinDistance, std::vector<PathEnds> ends, std::vector<uint8_t> held)
    : joinDistance_(joinDistance), reach_(joinDistance * (1 + kRelativeSlack) + kAbsoluteSlack),
      ends_(std::move(ends)), held_(std::move(held)) {
    held_.resize(ends_.size(), 0);
    build();
}

void EndIndex::build() {
    // An entry not held has no records: ends that are no number make its first insert
    // record the ends it is given.
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    for (size_t e = 0; e < ends_.size(); ++e)
        if (!held_[e])
            ends_[e] = {{kNaN, kNaN}, {kNaN, kNaN}};
    everyEntry_ = !std::isfinite(reach_) || ends_.size() >= kNone / 2;
    if (everyEntry_)
        return;

    // The extent of the ends, and cells of about one end each, never narrower than
    // twice the reach.
    double lowX = std::numeric_limits<double>::infinity(), lowY = lowX;
    double highX = -lowX, highY = -lowX;
    size_t count = 0;
    for (size_t e = 0; e < ends_.size(); ++e) {
        if (!held_[e])
            continue;
        for (const ArtboardPoint& p : {ends_[e].first, ends_[e].last}) {
            if (!isFinite(p))
                continue;
            lowX = std::min(lowX, p.x);
            highX = std::max(highX, p.x);
            lowY = std::min(lowY, p.y);
            highY = std::max(highY, p.y);
            ++count;
        }
    }
    const double width = count ? highX - lowX : 0, height = count ? highY - lowY : 0;
    const double perEnd = std::max<double>(1, static_cast<double>(count));
    // At most about three cells per end: (width / size + 1) (height / size + 1) with size
    // at least sqrt(width height / ends) and at least max(width, height) / ends.
    cellSize_ = std::max(
        {kCellPerReach * reach_, std::sqrt(width * height / perEnd), std::max(width, height) / perEnd});
    if (!(cellSize_ > 0))
        cellSize_ = 1; // one point where every end lies, and a join distance of 0
    if (!std::isfinite(cellSize_)) {
        everyEntry_ = true; // an extent beyond doubles
        return;
    }
    originX_ = count ? lowX : 0;
    originY_ = count ? lowY : 0;
    perCell_ = 1 / cellSize_;
    columns_ = static_cast<size_t>(std::floor(width / cellSize_)) + 1;
    rows_ = static_cast<size_t>(std::floor(height / cellSize_)) + 1;

    // The ends sorted by cell: count, then place.
    cells_.assign(columns_ * rows_, Cell{0, 0, kNone, kNone});
    for (size_t e = 0; e < ends_.size(); ++e) {
        if (!held_[e])
            continue;
        for (const ArtboardPoint& p : {ends_[e].first, ends_[e].last})
            if (isFinite(p))
                ++cells_[cellOf(p)].end;
    }
    uint32_t total = 0;
    for (Cell& cell : cells_) {
        cell.first = total;
        total += cell.end;
        cell.end = cell.first; // the next place, until every record is placed
    }
    // Filled before it is placed into: its pages are then met in order, not at random.
    records_.resize(total);
    for (size_t e = 0; e < ends_.size(); ++e) {
        if (!held_[e])
            continue;
        for (const ArtboardPoint& p : {ends_[e].first, ends_[e].last})
            if (isFinite(p))
                records_[cells_[cellOf(p)].end++] = {p, static_cast<uint32_t>(e), false};
    }
}

namespace {
// The cell of offset d from the origin along one axis, for cells of 1 / perCell, of
// count cells. Monotone in d, so that every point between two others lies in a cell
// between theirs; points beyond the extent share the outermost cells. A multiplication
// and a truncation: every query asks it four times.
size_t cellAlong(double d, double perCell, size_t count) {
    const double v = d * perCell;
    if (!(v >= 1))
        return 0;
    const auto last = static_cast<double>(count - 1);
    return v >= last ? count - 1 : static_cast<size_t>(v);
}
} // namespace

size_t EndIndex::column(double x) const {
    return cellAlong(x - originX_, perCell_, columns_);
}

size_t EndIndex::row(double y) const {
    return cellAlong(y - originY_, perCell_, rows_);
}

uint32_t EndIndex::cellOf(const ArtboardPoint& p) const {
    return static_cast<uint32_t>(row(p.y) * columns_ + column(p.x));
}

void EndIndex::insert(size_t entry, const PathEnds& ends) {
    if (entry >= ends_.size()) {
        if (entry >= kNone / 2)
            return;
        constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
        ends_.resize(entry + 1, PathEnds{{kNaN, kNaN}, {kNaN, kNaN}});
        held_.resize(entry + 1, 0);
    }
    const PathEnds before = ends_[entry];
    ends_[entry] = ends;
    held_[entry] = 1;
    if (everyEntry_)
        return;
    const bool wasUnlinked = entry < unlinked_.size() && unlinked_[entry];
    if (wasUnlinked)
        unlinked_[entry] = 0;
    else if (sameEnds(before, ends))
        return;
    const auto e = static_cast<uint32_t>(entry);
    for (const ArtboardPoint& p : {before.first, before.last})
        if (isFinite(p))
            forgetRecords(e, p);
    for (const ArtboardPoint& p : {ends.first, ends.last})
        if (isFinite(p))
            addRecord(e, p);
}

void EndIndex::remove(size_t entry) {
    if (entry < held_.size())
        held_[entry] = 0;
}

void EndIndex::discard(size_t entry) {
    if (!contains(entry))
        return;
    held_[entry] = 0;
    if (everyEntry_)
        return;
    const auto e = static_cast<uint32_t>(entry);
    for (const ArtboardPoint& p : {ends_[entry].first, ends_[entry].last})
        if (isFinite(p))
            forgetRecords(e, p);
}

void EndIndex::forgetRecords(uint32_t entry, const ArtboardPoint& p) {
    const Cell& cell = cells_[cellOf(p)];
    // The cell's records are in entry order: the entry's are together. Those a walk
    // unlinked are never looked at again.
    Record* const last = records_.data() + cell.end;
    for (Record* r = firstFrom(records_.data() + cell.first, last, entry); r != last && r->entry == entry;
         ++r)
        r->gone = true;
    for (uint32_t r = cell.laterHead; r != kNone && later_[r].entry <= entry; r = laterNext_[r])
        if (later_[r].entry == entry)
            later_[r].gone = true;
}

void EndIndex::addRecord(uint32_t entry, const ArtboardPoint& p) {
    Cell& cell = cells_[cellOf(p)];
    const auto r = static_cast<uint32_t>(later_.size());
    later_.push_back({p, entry, false});
    laterNext_.push_back(kNone);
    // In entry order: a pass records its paths in ascending order, so the new record
    // nearly always goes last.
    if (cell.laterTail == kNone) {
        cell.laterHead = cell.laterTail = r;
    } else if (later_[cell.laterTail].entry <= entry) {
        laterNext_[cell.laterTail] = r;
        cell.laterTail = r;
    } else if (later_[cell.laterHead].entry > entry) {
        laterNext_[r] = cell.laterHead;
        cell.laterHead = r;
    } else {
        uint32_t before = cell.laterHead;
        while (later_[laterNext_[before]].entry <= entry)
            before = laterNext_[before];
        laterNext_[r] = laterNext_[before];
        laterNext_[before] = r;
    }
}

void EndIndex::unlinked(const Record& record) const {
    if (record.gone)
        return;
    // Not held: its records must be made again when it comes back.
    if (unlinked_.size() <= record.entry)
        unlinked_.resize(held_.size(), 0);
    unlinked_[record.entry] = 1;
}

EndIndex::Walk EndIndex::walkNear(const ArtboardPoint& p, const ArtboardPoint& q, size_t from) const {
    return Walk(*this, p, q, from);
}

EndIndex::Walk::Walk(const EndIndex& index, const ArtboardPoint& p, const ArtboardPoint& q, size_t from)
    : index_(index), p_(p), q_(q), from_(static_cast<uint32_t>(std::min<size_t>(from, kNone))), scan_(from) {
    index.startWalk(p, q, from_);
}

void EndIndex::startWalk(const ArtboardPoint& p, const ArtboardPoint& q, uint32_t from) const {
    cursors_.clear();
    // Nothing lies within a negative distance, nor within one that is not a number.
    if (everyEntry_ || !(joinDistance_ >= 0))
        return;
    // The cells around both points, each once: the same cell may hold ends near both. A
    // list with nothing in it gets no cursor: nothing is recorded while a walk goes on.
    for (const ArtboardPoint& point : {p, q}) {
        if (!isFinite(point))
            continue;
        const size_t lowColumn = column(point.x - reach_), highColumn = column(point.x + reach_);
        const size_t lowRow = row(point.y - reach_), highRow = row(point.y + reach_);
        for (size_t y = lowRow; y <= highRow; ++y) {
            for (size_t x = lowColumn; x <= highColumn; ++x) {
                const auto c = static_cast<uint32_t>(y * columns_ + x);
                if (std::any_of(cursors_.begin(), cursors_.end(),
                                [&](const Cursor& k) { return k.cell == c; }))
                    continue;
                const Cell& cell = cells_[c];
                // The built records from the first one at or after `from`.
                const Record* first = records_.data() + cell.first;
                const Record* end = records_.data() + cell.end;
                const Record* at = from == 0 ? first : firstFrom(first, end, from);
                if (at != end)
                    cursors_.push_back({c, static_cast<uint32_t>(at - records_.data()), cell.end});
                if (cell.laterHead != kNone)
                    cursors_.push_back({c, cell.laterHead, kNone});
            }
        }
    }
    for (Cursor& cursor : cursors_)
        settle(cursor, p, q, from);
}

void EndIndex::settle(Cursor& cursor, const ArtboardPoint& p, const ArtboardPoint& q, uint32_t from) const {
    if (cursor.end != kNone) {
        Cell& cell = cells_[cursor.cell];
        for (; cursor.at < cursor.end; ++cursor.at) {
            const Record& record = records_[cursor.at];
            if (dead(record)) {
                // Heading its cell: unlinked for good.
                if (cursor.at == cell.first) {
                    unlinked(record);
                    ++cell.first;
                }
                continue;
            }
            if (record.entry >= from && reaches(record.at, p, q))
                return;
        }
        cursor.at = kNone;
        return;
    }
    while (cursor.at != kNone) {
        const Record& record = later_[cursor.at];
        const uint32_t next = laterNext_[cursor.at];
        if (dead(record)) {
            Cell& cell = cells_[cursor.cell];
            if (cursor.at == cell.laterHead) {
                unlinked(record);
                cell.laterHead = next;
                if (next == kNone)
                    cell.laterTail = kNone;
            }
        } else if (record.entry >= from && reaches(record.at, p, q)) {
            return;
        }
        cursor.at = next;
    }
}

bool EndIndex::Walk::next(size_t& entry) {
    const EndIndex& index = index_;
    if (index.everyEntry_) {
        if (!(index.joinDistance_ >= 0))
            return false;
        for (; scan_ < index.ends_.size(); ++scan_) {
            const PathEnds& ends = index.ends_[scan_];
            if (index.held_[scan_] &&
                (index.reaches(ends.first, p_, q_) || index.reaches(ends.last, p_, q_))) {
                entry = scan_++;
                return true;
            }
        }
        return false;
    }
    while (true) {
        // The least entry under a cursor, then every cursor moved past it: an entry may
        // stand under several (both ends near, in one cell or two).
        uint32_t least = kNone;
        for (const Cursor& cursor : index.cursors_)
            if (cursor.at != kNone)
                least = std::min(least, index.recordAt(cursor).entry);
        if (least == kNone)
            return false;
        for (Cursor& cursor : index.cursors_) {
            while (cursor.at != kNone && index.recordAt(cursor).entry == least) {
                cursor.at = cursor.end == kNone ? index.laterNext_[cursor.at] : cursor.at + 1;
                index.settle(cursor, p_, q_, from_);
            }
        }
        // Removed since its cursor came to it.
        if (index.held_[least]) {
            entry = least;
            return true;
        }
    }
}

void EndIndex::entriesNear(const ArtboardPoint& p, const ArtboardPoint& q,
                           std::vector<size_t>& result) const {
    result.clear();
    Walk walk = walkNear(p, q);
    for (size_t entry; walk.next(entry);)
        result.push_back(entry);
}
