/*
 * Stores an angle in radians and converts degrees, gradians and turns into radians when it is set.
 * normalizedPositive brings a value into 0 to a full turn, and normalizedSigned brings it into
 * minus π to π. A value close to the top bound snaps onto that bound. The difference and tolerance
 * tests build on normalizedPositive and treat angles a whole turn apart as equal.
 */
#include "platform/core/Angle.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hdi::core {

namespace {
// Beyond this magnitude (radians, strict) a value is first brought near the range with
// fmod: stepping by whole turns would take too long and, far enough out, would not move
// the value at all. Directions the engine computes are always far below it.
constexpr double kStepwiseNormalizeLimit = 1.0e6;

double reduceHuge(double v) {
    return std::fabs(v) > kStepwiseNormalizeLimit ? std::fmod(v, Angle::kFullTurn) : v;
}
} // namespace

void Angle::setValue(double value, AngleUnit unit) {
    switch (unit) {
    case AngleUnit::degrees:
        radians_ = value * kRadiansPerDegree;
        break;
    case AngleUnit::gradians:
        radians_ = value * kRadiansPerGradian;
        break;
    case AngleUnit::turns:
        radians_ = value * kFullTurn;
        break;
    case AngleUnit::radians:
    // An unknown unit value is taken as radians.
    default:
        radians_ = value;
        break;
    }
}

Angle Angle::normalizedPositive() const {
    double v = radians_;
    // Zero of either sign gives plain zero, and infinities and NaN give NaN.
    if (v == 0.0)
        return Angle(0.0);
    if (!std::isfinite(v))
        return Angle(std::numeric_limits<double>::quiet_NaN());
    v = reduceHuge(v);
    while (v < 0.0)
        v += kFullTurn;
    // A value within the relative snap of a full turn becomes exactly a full turn. A tiny negative
    // such as -1e-17 therefore ends at a full turn, not near zero.
    if (std::fabs(v - kFullTurn) <= std::max(kFullTurn, std::fabs(v)) * kSnapToBoundRelative)
        return Angle(kFullTurn);
    while (v > kFullTurn)
        v -= kFullTurn;
    return Angle(v);
}

Angle Angle::normalizedSigned() const {
    double v = radians_;
    if (v == 0.0)
        return Angle(0.0);
    if (!std::isfinite(v))
        return Angle(std::numeric_limits<double>::quiet_NaN());
    v = reduceHuge(v);
    while (v < -kPi)
        v += kFullTurn;
    if (std::fabs(v - kPi) <= std::max(kPi, std::fabs(v)) * kSnapToBoundRelative)
        return Angle(kPi);
    while (v > kPi)
        v -= kFullTurn;
    return Angle(v);
}

Angle Angle::absoluteDifference(const Angle& b) const {
    double d = b.normalizedPositive().radians_ - normalizedPositive().radians_;
    // Example: 350° and 10° give 10° - 350° = -340°, which wraps to 20°. The result is the shorter
    // arc, at most π.
    if (d > kPi)
        d -= kFullTurn;
    else if (d < -kPi)
        d += kFullTurn;
    return Angle(std::fabs(d));
}

bool Angle::equalsWithin(const Angle& b, const Angle& tolerance) const {
    const double x = normalizedPositive().radians_;
    const double y = b.normalizedPositive().radians_;
    const double t = std::fabs(tolerance.radians_);
    // Shifting either side by a full turn catches pairs on both sides of the wrap: 359.9° and
    // 0.05° are 0.15° apart once x drops a turn.
    const double pairs[5][2] = {
        {x, y}, {x + kFullTurn, y}, {x - kFullTurn, y}, {x, y + kFullTurn}, {x, y - kFullTurn}};
    for (const auto& pair : pairs) {
        // A zero tolerance asks for exact equality; otherwise the gap must be strictly below the
        // tolerance.
        if (t == 0.0 ? pair[0] == pair[1] : std::fabs(pair[0] - pair[1]) < t)
            return true;
    }
    return false;
}

} // namespace hdi::core
