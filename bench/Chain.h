#pragma once
// The outlines the generator draws before cutting them: chains of lines and cubic Bézier
// curves in SVG user units (y growing downward), each piece starting where the one
// before it ends.
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace bench {

struct Vec {
    double x = 0;
    double y = 0;
};

inline Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec operator*(Vec a, double s) {
    return {a.x * s, a.y * s};
}
inline double length(Vec a) {
    return std::hypot(a.x, a.y);
}
inline double distance(Vec a, Vec b) {
    return length(a - b);
}
inline Vec lerp(Vec a, Vec b, double t) {
    return a + (b - a) * t;
}
// The vector of this length at this angle (radians).
inline Vec polar(double radians, double len = 1) {
    return {len * std::cos(radians), len * std::sin(radians)};
}
// The direction of a; a zero vector stays zero.
inline Vec unit(Vec a) {
    const double len = length(a);
    return len > 0 ? a * (1 / len) : Vec{};
}

// One line or cubic curve from p0 to p3. A line keeps its handles retracted (p1 == p0,
// p2 == p3), so that it is written and split as a line.
struct Piece {
    Vec p0, p1, p2, p3;
    bool line = false;

    static Piece makeLine(Vec from, Vec to) { return {from, from, to, to, true}; }
    static Piece makeCurve(Vec from, Vec c1, Vec c2, Vec to) { return {from, c1, c2, to, false}; }

    Vec at(double t) const;
    // Unit direction of travel at the start and at the end; where a handle is retracted,
    // toward the other handle, then along the chord.
    Vec startDirection() const;
    Vec endDirection() const;
    // The part between parameters a < b.
    Piece part(double a, double b) const;
    Piece reversed() const { return {p3, p2, p1, p0, line}; }
    // Polyline approximation, good to well under a percent for the shapes drawn here.
    double approximateLength() const;
};

// An outline before cutting: its pieces, whether it closes, and where it goes.
struct Chain {
    std::vector<Piece> pieces; // contiguous; a closed chain's last piece ends at its first's start
    bool closed = false;
    size_t layer = 0;
    std::string name;  // the stem of its fragments' ids
    size_t colour = 0; // index into the writer's palette
};

// The turn in degrees (0 .. 180) from travelling along a to travelling along b.
double turnDegrees(Vec a, Vec b);

} // namespace bench
