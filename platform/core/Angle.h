#pragma once
// A direction or turn, held in radians. Counter-clockwise on the page is positive.
#include <cstdint>

namespace hdi::core {

// The unit of a value handed to Angle::setValue; the codes are the framework's.
enum class AngleUnit : int16_t {
    radians = 1,
    degrees = 2,
    gradians = 3,
    turns = 4 // full turns
};

class Angle {
  public:
    // Radians per unit, and degrees per radian.
    static constexpr double kRadiansPerDegree = 0.017453292519943295;
    static constexpr double kRadiansPerGradian = 0.015707963267948967;
    static constexpr double kDegreesPerRadian = 57.29577951308232;
    static constexpr double kPi = 3.141592653589793;
    static constexpr double kFullTurn = 2.0 * kPi;
    // Relative distance (inclusive, times max(bound, |value|)) within which normalizing
    // snaps a value to its upper bound exactly, so that a turn computed as "almost 2pi"
    // (or "almost pi") is not folded to almost 0 (or almost -pi). Unitless.
    static constexpr double kSnapToBoundRelative = 2.220446049250313e-15;

    constexpr Angle() = default;
    constexpr explicit Angle(double radiansValue) : radians_(radiansValue) {}
    Angle(double value, AngleUnit unit) { setValue(value, unit); }

    // pi radians.
    static constexpr Angle halfTurn() { return Angle(kPi); }

    // Sets the angle from a value in the unit; an unknown unit code is taken as radians.
    void setValue(double value, AngleUnit unit);

    constexpr double radians() const { return radians_; }
    constexpr double degrees() const { return radians_ * kDegreesPerRadian; }

    // Plain arithmetic; none of these normalizes.
    constexpr Angle minus(const Angle& b) const { return Angle(radians_ - b.radians_); }
    constexpr void addAssign(const Angle& b) { radians_ += b.radians_; }
    constexpr Angle dividedBy(double divisor) const { return Angle(radians_ / divisor); }

    // The same direction in 0 .. 2pi, 2pi included (see kSnapToBoundRelative); 0 stays 0.
    // A value that is not finite gives NaN.
    Angle normalizedPositive() const;
    // The same direction in -pi .. pi, pi included; 0 stays 0. Not finite gives NaN.
    Angle normalizedSigned() const;

    // The smaller turn between this direction and b, 0 .. pi.
    Angle absoluteDifference(const Angle& b) const;

    // Whether this direction and b differ by less than |tolerance| (strict) once both are
    // normalized positive, looking one full turn either way; a zero tolerance asks for
    // exact equality. The tolerance itself is not normalized.
    bool equalsWithin(const Angle& b, const Angle& tolerance) const;

    friend constexpr bool operator==(const Angle& a, const Angle& b) { return a.radians_ == b.radians_; }

  private:
    double radians_ = 0.0;
};

} // namespace hdi::core
