#include "platform/core/Bezier.h"

#include <algorithm>
#include <cmath>

namespace hdi::core {

namespace {
// The tip of a handle of length `length` pointing in `direction`, drawn from the origin.
ArtboardPoint handleTip(double length, const Angle& direction) {
    return ArtboardPoint().pointAt(length, direction);
}

// Whether the handle from anchor to control point is retracted or lies along the line
// from the control point to the next one, judged at the handle's own length.
bool handleInLine(const ArtboardPoint& anchor, const ArtboardPoint& control, const ArtboardPoint& next) {
    if (control.closeTo(anchor, Bezier::kStraightnessTolerance))
        return true;
    const double length = anchor.distanceTo(control);
    return handleTip(length, anchor.angleTo(control))
        .closeTo(handleTip(length, control.angleTo(next)), Bezier::kStraightnessTolerance);
}
} // namespace

Angle Bezier::tangentAt(double t) const {
    t = std::clamp(t, 0.0, 1.0);
    if (t == 0.0)
        return p1.closeTo(p0, kRetractedHandleTolerance) ? p0.angleTo(p2) : p0.angleTo(p1);
    if (t == 1.0)
        return p2.closeTo(p3, kRetractedHandleTolerance) ? p1.angleTo(p3) : p2.angleTo(p3);
    // Inside the curve: the direction of the derivative.
    const double u = 1.0 - t;
    const double a = u * u, b = 2.0 * u * t, c = t * t;
    const ArtboardPoint derivative(a * (p1.x - p0.x) + b * (p2.x - p1.x) + c * (p3.x - p2.x),
                                   a * (p1.y - p0.y) + b * (p2.y - p1.y) + c * (p3.y - p2.y));
    return ArtboardPoint().angleTo(derivative);
}

bool Bezier::isCurved() const {
    return !handleInLine(p0, p1, p2) || !handleInLine(p3, p2, p1);
}

} // namespace hdi::core
