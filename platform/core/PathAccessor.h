#pragma once
// The seg points and curves of one host path, in artboard coordinates (y growing
// downward, doubles). The host keeps single precision with y growing upward: reading
// widens and negates y, writing negates y and rounds to single precision.
// Every operation on an empty accessor (art that is no path) does nothing and answers
// 0, false or empty.
#include "platform/core/ArtboardPoint.h"
#include "platform/core/ArtboardSegPoint.h"
#include "platform/core/Bezier.h"
#include "platform/sdk/AIArt.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace hdi::core {

class PathAccessor {
  public:
    // Accesses the host path; a null handle gives an empty accessor.
    explicit PathAccessor(AIArtHandle path) : path_(path) {}

    bool isEmpty() const { return path_ == nullptr; }

    // n, the number of seg points.
    int16_t pathSegmentCount() const;
    // n for a closed path; n - 1 (never below 0) for an open one.
    int16_t pathCurveCount() const;
    // Curve i: from seg point i's anchor through its out and seg point i+1's in to seg
    // point i+1's anchor (on a closed path the last curve returns to seg point 0). An
    // index past the last curve gives the last curve, a negative one the first; nothing
    // when the path has no curve.
    std::optional<Bezier> pathCurveAt(int16_t index) const;
    // pathCurveAt(0) and pathCurveAt(pathCurveCount()), the first and the last curve (on a
    // closed path the closing one), read together; false (and neither set) when the path
    // has no curve.
    bool pathEndCurves(Bezier& first, Bezier& last) const;
    // The first and the last anchor; false (and neither set) when the path has no seg point.
    bool pathEndAnchors(ArtboardPoint& first, ArtboardPoint& last) const;

    // The seg points from start on, at most count of them, in path order; the part of the
    // range that lies outside the path is left out.
    std::vector<ArtboardSegPoint> readPathSegments(int16_t start, int16_t count) const;
    // The same into segPoints, which is replaced and keeps its storage, so that a caller
    // reading many paths allocates nothing once it has grown. False (and segPoints empty)
    // when the range holds no seg point or the host refuses.
    bool readPathSegments(int16_t start, int16_t count, std::vector<ArtboardSegPoint>& segPoints) const;
    // The same for a caller that holds the path's seg-point count (segments, as
    // pathSegmentCount gave it since the path last changed), so the host is not asked for
    // it again: a loop over many paths saves a call on every read.
    bool readPathSegments(int16_t start, int16_t count, int16_t segments,
                          std::vector<ArtboardSegPoint>& segPoints) const;
    // Sets the seg points from start on from the list, as many as it holds, first growing
    // the path when the list reaches past its end. False when the range would pass the
    // host's largest path or the host refuses.
    bool writePathSegments(int16_t start, std::span<const ArtboardSegPoint> segPoints);
    bool writePathSegments(int16_t start, const std::vector<ArtboardSegPoint>& segPoints) {
        return writePathSegments(start, std::span<const ArtboardSegPoint>(segPoints));
    }
    // The path becomes its first start seg points followed by tail. segments is its
    // seg-point count now (as pathSegmentCount gave it): the seg points from start on are
    // let go (as deletePathSegments does), the count set and tail written in one call,
    // three host calls at most whatever the path's length. False when start lies outside
    // the path, the result would pass the host's largest path or the host refuses.
    bool setPathTail(int16_t start, int16_t segments, std::span<const ArtboardSegPoint> tail);
    // The point as the host keeps it: what reading gives back after writing it.
    static ArtboardPoint asKept(const ArtboardPoint& p);

    // Removes count seg points from start on (clipped to the path). False when the host
    // refuses.
    bool deletePathSegments(int16_t start, int16_t count);
    // The path now has count seg points: new ones at the origin, or cut from the end.
    bool setPathSegmentCount(int16_t count);
    // Sets the seg-point count to count on a closed path and to count + 1 on an open one.
    bool setPathCurveCount(int16_t count);
    // Writes seg points as writePathSegments does; the path's closed state decides whether
    // the last one begins a closing curve.
    bool writePathSegmentsAsCurves(int16_t start, std::span<const ArtboardSegPoint> segPoints);
    bool writePathSegmentsAsCurves(int16_t start, const std::vector<ArtboardSegPoint>& segPoints) {
        return writePathSegmentsAsCurves(start, std::span<const ArtboardSegPoint>(segPoints));
    }
    bool setPathClosed(bool closed);
    bool isPathClosed() const;
    // Reverses the order of the seg points (each one's in and out swap).
    bool reversePath();

  private:
    // Curve index (0 <= index < its curve count) of a path of segments seg points.
    bool readCurve(int16_t segments, int16_t index, Bezier& curve) const;
    // Seg points start .. start + count - 1, all inside the path, replacing segPoints.
    bool readRange(int16_t start, int count, std::vector<ArtboardSegPoint>& segPoints) const;
    // SetPathSegments from start on, through a buffer on the stack for short lists.
    bool setRange(int16_t start, std::span<const ArtboardSegPoint> segPoints);

    AIArtHandle path_;
};

} // namespace hdi::core
