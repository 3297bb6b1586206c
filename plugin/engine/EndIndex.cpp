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

// With a finite join distance a point that is not finite is within it of nothing, so
// the grid leaves such points out.
bool isFinite(const ArtboardPoint& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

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
    columns_ = static_cast<size_t>(std::floor(width / cellSize_)) + 1;
    rows_ = static_cast<size_t>(std::floor(height / cellSize_)) + 1;

    // The ends sorted by cell: count, then place.
    cellStart_.assign(columns_ * rows_ + 1, 0);
    for (size_t e = 0; e < ends_.size(); ++e) {
        if (!held_[e])
            continue;
        for (const ArtboardPoint& p : {ends_[e].first, ends_[e].last})
            if (isFinite(p))
                ++cellStart_[cellOf(p) + 1];
    }
    for (size_t c = 1; c < cellStart_.size(); ++c)
        cellStart_[c] += cellStart_[c - 1];
    records_.resize(cellStart_.back());
    std::vector<uint32_t> next(cellStart_.begin(), cellStart_.end() - 1);
    for (size_t e = 0; e < ends_.size(); ++e) {
        if (!held_[e])
            continue;
        for (const ArtboardPoint& p : {ends_[e].first, ends_[e].last})
            if (isFinite(p))
                records_[next[cellOf(p)]++] = {p, static_cast<uint32_t>(e)};
    }
}

size_t EndIndex::column(double x) const {
    // Monotone in x, so that every point between two others lies in a cell between
    // theirs; points beyond the extent share the outermost cells.
    const double c = std::floor((x - originX_) / cellSize_);
    return static_cast<size_t>(std::clamp(c, 0.0, static_cast<double>(columns_ - 1)));
}

size_t EndIndex::row(double y) const {
    const double r = std::floor((y - originY_) / cellSize_);
    return static_cast<size_t>(std::clamp(r, 0.0, static_cast<double>(rows_ - 1)));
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
    if (everyEntry_ || sameEnds(before, ends))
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

void EndIndex::forgetRecords(uint32_t entry, const ArtboardPoint& p) {
    const uint32_t cell = cellOf(p);
    for (uint32_t r = cellStart_[cell]; r < cellStart_[cell + 1]; ++r)
        if (records_[r].entry == entry)
            records_[r].entry = kNone;
    if (laterHead_.empty())
        return;
    for (uint32_t r = laterHead_[cell]; r != kNone; r = laterNext_[r])
        if (later_[r].entry == entry)
            later_[r].entry = kNone;
}

void EndIndex::addRecord(uint32_t entry, const ArtboardPoint& p) {
    const uint32_t cell = cellOf(p);
    if (laterHead_.empty())
        laterHead_.assign(columns_ * rows_, kNone);
    later_.push_back({p, entry});
    laterNext_.push_back(laterHead_[cell]);
    laterHead_[cell] = static_cast<uint32_t>(later_.size() - 1);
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

void EndIndex::collectNear(const ArtboardPoint& p, std::vector<size_t>& found) const {
    // The same computation, operands in the same order, as matchNearestEnds makes for
    // the current path's end p and a partner's end.
    const auto reaches = [&](const ArtboardPoint& end) { return p.distanceTo(end) <= joinDistance_; };
    if (everyEntry_) {
        for (size_t e = 0; e < ends_.size(); ++e)
            if (held_[e] && (reaches(ends_[e].first) || reaches(ends_[e].last)))
                found.push_back(e);
        return;
    }
    if (!isFinite(p))
        return;
    const size_t lowColumn = column(p.x - reach_), highColumn = column(p.x + reach_);
    const size_t lowRow = row(p.y - reach_), highRow = row(p.y + reach_);
    for (size_t y = lowRow; y <= highRow; ++y) {
        for (size_t x = lowColumn; x <= highColumn; ++x) {
            const size_t cell = y * columns_ + x;
            for (uint32_t r = cellStart_[cell]; r < cellStart_[cell + 1]; ++r) {
                const Record& record = records_[r];
                if (record.entry != kNone && held_[record.entry] && reaches(record.at))
                    found.push_back(record.entry);
            }
            if (laterHead_.empty())
                continue;
            for (uint32_t r = laterHead_[cell]; r != kNone; r = laterNext_[r]) {
                const Record& record = later_[r];
                if (record.entry != kNone && held_[record.entry] && reaches(record.at))
                    found.push_back(record.entry);
            }
        }
    }
}
