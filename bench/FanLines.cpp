/*
 * Builds the fan drawing directly, without the cutter: lines from the origin at equal angles,
 * alternately shaded, with ids from fan-1 upward, shuffled, and a sentence of its own in place of
 * the counted summary.
 */
#include "bench/FanLines.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

namespace bench {

namespace {
// Half a pt of radius a line keeps neighbouring outer ends pi pt apart; small fans get room.
constexpr double kRadiusPerLine = 0.5;
constexpr double kSmallestRadius = 10;
} // namespace

Drawing fanLines(size_t count, Random& random) {
    // Example: 100 lines give radius 50, while 8 lines take the floor of 10.
    const double radius = std::max(kSmallestRadius, kRadiusPerLine * static_cast<double>(count));
    const double step = 2 * std::numbers::pi / static_cast<double>(count);
    Drawing drawing;
    drawing.layers = {"fan"};
    drawing.strokeWidth = 0.5;
    for (size_t i = 0; i < count; ++i) {
        Fragment f;
        f.pieces.push_back(Piece::makeLine(Vec{}, polar(step * static_cast<double>(i), radius)));
        f.shade = i % 2;
        f.id = "fan-" + std::to_string(i + 1);
        drawing.fragments.push_back(std::move(f));
    }
    random.shuffle(drawing.fragments);
    drawing.openFragments = count;

    char text[200];
    if (count == 1) {
        std::snprintf(text, sizeof text, "1 line from one point, %.10g pt long.", radius);
    } else {
        // Neighbouring outer ends are a chord apart, 2r sin(step / 2): 8 lines at radius 10 give
        // 7.65 pt.
        std::snprintf(
            text, sizeof text,
            "%zu lines from one point to a circle of radius %.10g pt, their outer ends %.3g pt apart.", count,
            radius, 2 * radius * std::sin(step / 2));
    }
    drawing.sentence = text;
    return drawing;
}

} // namespace bench
