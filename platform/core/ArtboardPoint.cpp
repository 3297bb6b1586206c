#include "platform/core/ArtboardPoint.h"

#include <cmath>

namespace hdi::core {

namespace {
double trigOrZero(double value) {
    return std::fabs(value) < ArtboardPoint::kTrigZeroBelow ? 0.0 : value;
}
} // namespace

bool ArtboardPoint::closeTo(const ArtboardPoint& q, double tolerance) const {
    const double t = std::fabs(tolerance);
    if (t == 0.0)
        return equals(q);
    return std::fabs(q.x - x) < t && std::fabs(q.y - y) < t;
}

Angle ArtboardPoint::angleTo(const ArtboardPoint& q) const {
    // The page's y grows downward, so the mathematical angle is negated to keep
    // counter-clockwise on the page positive.
    return Angle(-std::atan2(q.y - y, q.x - x));
}

ArtboardPoint ArtboardPoint::pointAt(double d, const Angle& a) const {
    const double c = trigOrZero(std::cos(a.radians()));
    const double s = trigOrZero(std::sin(a.radians()));
    return {x + d * c, y - d * s};
}

} // namespace hdi::core
