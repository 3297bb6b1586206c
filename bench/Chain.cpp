/*
 * Geometry of single pieces for the cutter: evaluating, splitting and measuring a line or cubic,
 * finding its end tangents, and measuring the unsigned turn between two directions.
 */
#include "bench/Chain.h"

#include <numbers>

namespace bench {

namespace {

// Exact equality, so only a handle lying exactly on its end point counts as retracted.
bool same(Vec a, Vec b) {
    return a.x == b.x && a.y == b.y;
}

} // namespace

Vec Piece::at(double t) const {
    if (line)
        return lerp(p0, p3, t);
    const double u = 1 - t;
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

Vec Piece::startDirection() const {
    if (!line && !same(p1, p0))
        return unit(p1 - p0);
    if (!line && !same(p2, p0))
        return unit(p2 - p0);
    // When all four points coincide, this is the zero vector.
    return unit(p3 - p0);
}

Vec Piece::endDirection() const {
    if (!line && !same(p3, p2))
        return unit(p3 - p2);
    if (!line && !same(p3, p1))
        return unit(p3 - p1);
    return unit(p3 - p0);
}

Piece Piece::part(double a, double b) const {
    if (line)
        return makeLine(at(a), at(b));
    // de Casteljau at b keeps [0, b]; then at a / b within it keeps [a, b].
    const auto split = [](const Piece& c, double t, bool keepLeft) {
        const Vec q0 = lerp(c.p0, c.p1, t), q1 = lerp(c.p1, c.p2, t), q2 = lerp(c.p2, c.p3, t);
        const Vec r0 = lerp(q0, q1, t), r1 = lerp(q1, q2, t);
        const Vec s = lerp(r0, r1, t);
        return keepLeft ? makeCurve(c.p0, q0, r0, s) : makeCurve(s, r1, q2, c.p3);
    };
    // Example: part(0.25, 0.5) keeps [0, 0.5], then splits that at 0.5 and keeps its right half,
    // which is [0.25, 0.5] of the whole; a == 0 or b == 1 skips a split.
    Piece left = b < 1 ? split(*this, b, true) : *this;
    return a > 0 ? split(left, a / b, false) : left;
}

double Piece::approximateLength() const {
    if (line)
        return distance(p0, p3);
    constexpr int kSamples = 16;
    double sum = 0;
    Vec previous = p0;
    for (int i = 1; i <= kSamples; ++i) {
        const Vec p = at(static_cast<double>(i) / kSamples);
        sum += distance(previous, p);
        previous = p;
    }
    return sum;
}

double turnDegrees(Vec a, Vec b) {
    const double cross = a.x * b.y - a.y * b.x;
    const double dot = a.x * b.x + a.y * b.y;
    // Example: a = (1, 0) and b = (0, 1) give cross 1 and dot 0, so 90; left and right turns read
    // alike.
    return std::abs(std::atan2(cross, dot)) * 180 / std::numbers::pi;
}

} // namespace bench
