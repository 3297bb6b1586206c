/*
 * Builds a fixed picture out of whole outlines. The helpers turn points into Piece lists:
 * Catmull-Rom curves, polylines, four-quarter circles, petals and star vertices. chain wraps each
 * list with its name, layer and colour, and shapeChains places every outline at fixed coordinates.
 * Layer values index the list that shapeLayers returns, so the two must keep the same order. The
 * outlines come back closed or open as drawn, uncut.
 */
#include "bench/ShapeOutlines.h"

#include <algorithm>
#include <numbers>

namespace bench {

namespace {

constexpr double kPi = std::numbers::pi;
// Handle length of a cubic quarter circle, as a share of the radius.
constexpr double kCircleHandle = 0.5522847498;

// Layer values are indices into shapeLayers, so shapes = 0 and lines = 1 must follow its order.
enum Layer : size_t { shapes = 0, lines = 1 };
// Indices into the writer's palette.
enum Colour : size_t { blue = 0, orange, green, purple, red, teal, brown, slate };

Chain chain(std::string name, size_t layer, size_t colour, bool closed, std::vector<Piece> pieces) {
    Chain c;
    c.pieces = std::move(pieces);
    c.closed = closed;
    c.layer = layer;
    c.name = std::move(name);
    c.colour = colour;
    return c;
}

// A smooth curve through the points (Catmull-Rom, as cubics).
std::vector<Piece> smoothThrough(const std::vector<Vec>& p, bool closed) {
    const size_t m = p.size();
    // Looks up a neighbour at an offset from -1 to 2. It wraps round for a closed outline and
    // clamps to the first or last point for an open one, so an open end repeats its end point.
    const auto at = [&](size_t i, int offset) {
        const auto k = static_cast<long>(i) + offset;
        if (closed)
            return p[static_cast<size_t>((k + static_cast<long>(m)) % static_cast<long>(m))];
        return p[static_cast<size_t>(std::clamp<long>(k, 0, static_cast<long>(m) - 1))];
    };
    std::vector<Piece> pieces;
    // A closed list of m points gives m curves, the last one leading back to the first; an open
    // list gives m - 1.
    for (size_t i = 0; i < (closed ? m : m - 1); ++i) {
        const Vec a = at(i, 0), b = at(i, 1);
        // Each handle lies a sixth of the neighbours' difference away from its anchor, so the
        // curve passes each point parallel to the line through that point's two neighbours. At an
        // open end, the clamped neighbour makes the handle a sixth of the first or last chord.
        pieces.push_back(
            Piece::makeCurve(a, a + (b - at(i, -1)) * (1.0 / 6), b - (at(i, 2) - a) * (1.0 / 6), b));
    }
    return pieces;
}

// Joins consecutive points with lines and, when closed, adds a line from the last point back to
// the first.
std::vector<Piece> polyline(const std::vector<Vec>& p, bool closed) {
    std::vector<Piece> pieces;
    for (size_t i = 0; i + 1 < p.size(); ++i)
        pieces.push_back(Piece::makeLine(p[i], p[i + 1]));
    if (closed)
        pieces.push_back(Piece::makeLine(p.back(), p.front()));
    return pieces;
}

std::vector<Piece> circle(Vec centre, double r) {
    std::vector<Piece> pieces;
    // Draws four quarter arcs starting at angle 0. Each handle points along the tangent, a quarter
    // turn from its anchor's angle, and is kCircleHandle times the radius long.
    for (int q = 0; q < 4; ++q) {
        const double a = q * kPi / 2, b = a + kPi / 2;
        const Vec from = centre + polar(a, r), to = centre + polar(b, r);
        pieces.push_back(Piece::makeCurve(from, from + polar(a + kPi / 2, r * kCircleHandle),
                                          to - polar(b + kPi / 2, r * kCircleHandle), to));
    }
    return pieces;
}

// Six petals whose tips are smooth and whose bases meet in sharp valleys.
std::vector<Piece> flower(Vec centre, double inner, double outer) {
    std::vector<Piece> pieces;
    constexpr int kPetals = 6;
    constexpr double kBaseLean = 0.15; // radians the petal's side leans toward its tip at its base
    for (int k = 0; k < kPetals; ++k) {
        // Valleys lie 60 degrees apart starting at pi / 2, and each tip sits halfway to the next
        // valley at the outer radius. The curve up to the tip and the curve back down use opposite
        // handles there (across), so the tip is smooth.
        const double valley = kPi / 2 + 2 * kPi * k / kPetals;
        const double tipAngle = valley + kPi / kPetals;
        const double nextValley = valley + 2 * kPi / kPetals;
        const Vec base = centre + polar(valley, inner);
        const Vec tip = centre + polar(tipAngle, outer);
        const Vec nextBase = centre + polar(nextValley, inner);
        const Vec across = polar(tipAngle + kPi / 2, 0.28 * outer);
        // At the bases, the handles lean kBaseLean off the valley's direction on either side, so
        // the two curves that meet in a valley point different ways and form a sharp corner.
        pieces.push_back(
            Piece::makeCurve(base, base + polar(valley + kBaseLean, 0.45 * outer), tip - across, tip));
        pieces.push_back(Piece::makeCurve(tip, tip + across,
                                          nextBase + polar(nextValley - kBaseLean, 0.45 * outer), nextBase));
    }
    return pieces;
}

std::vector<Vec> star(Vec centre, double outer, double inner) {
    std::vector<Vec> v;
    // Ten vertices 36 degrees apart, alternating between the outer and inner radius from angle -pi
    // / 2, give five points.
    for (int k = 0; k < 10; ++k)
        v.push_back(centre + polar(-kPi / 2 + k * kPi / 5, k % 2 == 0 ? outer : inner));
    return v;
}

} // namespace

std::vector<std::string> shapeLayers() {
    return {"shapes", "lines"};
}

std::vector<Chain> shapeChains() {
    std::vector<Chain> chains;
    const Vec flowerCentre{190, 170};
    chains.push_back(chain("flower", shapes, red, true, flower(flowerCentre, 40, 120)));
    chains.push_back(chain("flower-centre", shapes, orange, true, circle(flowerCentre, 22)));
    chains.push_back(chain("stem", shapes, green, false,
                           {Piece::makeCurve({190, 216}, {190, 246}, {182, 280}, {186, 305}),
                            Piece::makeCurve({186, 305}, {190, 330}, {196, 350}, {196, 375})}));
    chains.push_back(chain("leaf", shapes, green, true,
                           {Piece::makeCurve({189, 322}, {204, 297}, {226, 287}, {246, 299}),
                            Piece::makeCurve({246, 299}, {231, 319}, {214, 332}, {189, 322})}));
    chains.push_back(chain("star", shapes, purple, true, polyline(star({470, 190}, 125, 50), true)));
    chains.push_back(chain("ring-1", shapes, blue, true, circle({660, 140}, 50)));
    chains.push_back(chain("ring-2", shapes, teal, true, circle({760, 140}, 50)));
    chains.push_back(chain("ring-3", shapes, slate, true, circle({710, 225}, 50)));

    std::vector<Vec> wave, zigzag;
    // 33 points from x 40 to 800 on a sine of period 190 and height 35 about y 445, which makes
    // four full waves.
    for (int i = 0; i <= 32; ++i) {
        const double x = 40 + i * 760.0 / 32;
        wave.push_back({x, 445 + 35 * std::sin(2 * kPi * (x - 40) / 190)});
    }
    // 20 points 40 apart from x 40 to 800, alternating between y 520 and 545.
    for (int i = 0; i <= 19; ++i)
        zigzag.push_back({40 + i * 40.0, i % 2 == 0 ? 520.0 : 545.0});
    chains.push_back(chain("wave", lines, blue, false, smoothThrough(wave, false)));
    chains.push_back(chain("zigzag", lines, brown, false, polyline(zigzag, false)));
    return chains;
}

} // namespace bench
