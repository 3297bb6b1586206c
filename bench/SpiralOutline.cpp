#include "bench/SpiralOutline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bench {

namespace {
constexpr double kTurnSpacing = 6;  // pt between neighbouring turns
constexpr double kInnerRadius = 30; // pt; the spiral starts here, where it bends gently enough
constexpr double kStep = 8;         // pt of arc between the anchors of its curves
} // namespace

std::vector<std::string> spiralLayers() {
    return {"spiral"};
}

Chain spiralChain(double length) {
    // r = kInnerRadius + b theta, walked in steps of about kStep pt of arc.
    const double b = kTurnSpacing / (2 * std::numbers::pi);
    std::vector<Vec> points;
    double theta = 0;
    for (double walked = 0;; walked += kStep) {
        const double r = kInnerRadius + b * theta;
        points.push_back(polar(theta, r));
        if (walked >= length)
            break;
        theta += kStep / std::hypot(r, b);
    }
    // Catmull-Rom through the points, as cubics: smooth at every anchor.
    const auto at = [&](long i) {
        return points[static_cast<size_t>(std::clamp<long>(i, 0, static_cast<long>(points.size()) - 1))];
    };
    Chain chain;
    for (long i = 0; i + 1 < static_cast<long>(points.size()); ++i) {
        const Vec a = at(i), c = at(i + 1);
        chain.pieces.push_back(
            Piece::makeCurve(a, a + (c - at(i - 1)) * (1.0 / 6), c - (at(i + 2) - a) * (1.0 / 6), c));
    }
    chain.name = "spiral";
    return chain;
}

} // namespace bench
