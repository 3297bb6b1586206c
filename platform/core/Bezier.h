#pragma once
// One cubic curve of a path: from the start anchor p0 through the control points p1 and p2
// to the end anchor p3, in artboard coordinates.
#include "platform/core/Angle.h"
#include "platform/core/ArtboardPoint.h"

namespace hdi::core {

class Bezier {
  public:
    // A control point this close to its anchor on both axes (points, strict) counts as
    // retracted when a tangent is taken at that end.
    static constexpr double kRetractedHandleTolerance = 9.999999999999999e-05;
    // Per-axis tolerance of the straightness test (points, strict).
    static constexpr double kStraightnessTolerance = 0.01;

    ArtboardPoint p0, p1, p2, p3;

    constexpr Bezier() = default;
    constexpr Bezier(const ArtboardPoint& start, const ArtboardPoint& control1, const ArtboardPoint& control2,
                     const ArtboardPoint& end)
        : p0(start), p1(control1), p2(control2), p3(end) {}

    const ArtboardPoint& startPoint() const { return p0; }
    const ArtboardPoint& endPoint() const { return p3; }

    // The direction of travel at t, clamped to 0 .. 1. At an end whose control point is
    // retracted the tangent follows the curve's other control point. A curve whose four
    // points coincide gives a zero angle.
    Angle tangentAt(double t) const;

    // False when each handle is retracted or points along the line to the next control
    // point, both to within kStraightnessTolerance.
    bool isCurved() const;
};

} // namespace hdi::core
