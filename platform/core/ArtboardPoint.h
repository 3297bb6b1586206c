#pragma once
// A point on the artboard: x as the host gives it, y growing downward, in points.
#include "platform/core/Angle.h"

#include <cmath>

namespace hdi::core {

class ArtboardPoint {
  public:
    // Below this magnitude (strict) pointAt treats a cosine or sine as exactly 0, so that
    // quarter-turn directions give exact coordinates. Unitless.
    static constexpr double kTrigZeroBelow = 1e-10;

    double x = 0.0;
    double y = 0.0;

    constexpr ArtboardPoint() = default;
    constexpr ArtboardPoint(double xValue, double yValue) : x(xValue), y(yValue) {}

    // The straight-line distance to q, in points. Inline: the engine measures it for
    // every end it looks at.
    double distanceTo(const ArtboardPoint& q) const {
        const double dx = q.x - x;
        const double dy = q.y - y;
        return std::sqrt(dx * dx + dy * dy);
    }

    // Whether q lies inside the open square of half-side |tolerance| around this point
    // (strict, per axis); a tolerance of 0 asks for exact equality.
    bool closeTo(const ArtboardPoint& q, double tolerance) const;

    // Exact equality of both coordinates, and its negation.
    bool equals(const ArtboardPoint& q) const { return x == q.x && y == q.y; }
    bool notEquals(const ArtboardPoint& q) const { return !equals(q); }

    // The direction from this point to q, counter-clockwise on the page positive, in
    // -pi .. pi; not normalised further. Coinciding points give a zero angle.
    Angle angleTo(const ArtboardPoint& q) const;

    // The point at signed distance d from this one in direction a.
    ArtboardPoint pointAt(double d, const Angle& a) const;

    // Componentwise sum; both coordinates divided by divisor (no check for 0).
    ArtboardPoint plus(const ArtboardPoint& q) const { return {x + q.x, y + q.y}; }
    ArtboardPoint dividedBy(double divisor) const { return {x / divisor, y / divisor}; }

    friend bool operator==(const ArtboardPoint& p, const ArtboardPoint& q) { return p.equals(q); }
};

} // namespace hdi::core
