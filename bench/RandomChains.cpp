#include "bench/RandomChains.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace bench {

namespace {

constexpr double kCell = 100; // pt; each chain stays within 90 pt of its cell
constexpr size_t kLayers = 3;
constexpr double kSmoothShare = 0.5; // of vertices where the chain runs on without a corner
constexpr double kLineShare = 0.6;   // of edges between two corners drawn as lines
constexpr double kHandleTilt = 0.45; // radians a corner's handle may lean off the chord

Vec rotate(Vec v, double radians) {
    const double c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Lines and curves through the vertices: a smooth vertex gets handles along the line
// through its neighbours, a corner handles of its own or none.
std::vector<Piece> piecesThrough(const std::vector<Vec>& v, const std::vector<bool>& smooth, bool closed,
                                 Random& random) {
    const size_t m = v.size();
    std::vector<Vec> tangents(m);
    for (size_t i = 0; i < m; ++i) {
        const Vec before = closed || i > 0 ? v[(i + m - 1) % m] : v[i];
        const Vec after = closed || i + 1 < m ? v[(i + 1) % m] : v[i];
        tangents[i] = unit(after - before);
    }
    std::vector<Piece> pieces;
    const size_t edges = closed ? m : m - 1;
    for (size_t i = 0; i < edges; ++i) {
        const size_t j = (i + 1) % m;
        const Vec chord = v[j] - v[i];
        const double third = length(chord) / 3;
        if (!smooth[i] && !smooth[j] && random.chance(kLineShare)) {
            pieces.push_back(Piece::makeLine(v[i], v[j]));
            continue;
        }
        const Vec leave =
            smooth[i] ? tangents[i] : rotate(unit(chord), random.uniform(-kHandleTilt, kHandleTilt));
        const Vec arrive =
            smooth[j] ? tangents[j] : rotate(unit(chord), random.uniform(-kHandleTilt, kHandleTilt));
        pieces.push_back(Piece::makeCurve(v[i], v[i] + leave * third, v[j] - arrive * third, v[j]));
    }
    return pieces;
}

Chain blob(Vec centre, Random& random) {
    const size_t m = 5 + random.below(6);
    std::vector<Vec> v;
    std::vector<bool> smooth;
    for (size_t i = 0; i < m; ++i) {
        const double turn = (static_cast<double>(i) + random.uniform(-0.3, 0.3)) / static_cast<double>(m);
        v.push_back(centre + polar(2 * std::numbers::pi * turn, random.uniform(22, 40)));
        smooth.push_back(random.chance(kSmoothShare));
    }
    return Chain{piecesThrough(v, smooth, true, random), true};
}

Chain meander(Vec centre, Random& random) {
    const size_t m = 5 + random.below(4);
    const double step = 80.0 / static_cast<double>(m - 1);
    std::vector<Vec> v;
    std::vector<bool> smooth;
    for (size_t j = 0; j < m; ++j) {
        const double jitter = j == 0 || j + 1 == m ? 0 : random.uniform(-0.2, 0.2) * step;
        v.push_back(centre + Vec{-40 + static_cast<double>(j) * step + jitter, random.uniform(-25, 25)});
        smooth.push_back(random.chance(kSmoothShare));
    }
    return Chain{piecesThrough(v, smooth, false, random), false};
}

} // namespace

Drawing randomDrawing(size_t fragments, const CutSettings& settings, Random& random) {
    // About 4.7 fragments a chain on average; a square grid of cells for the estimate.
    const auto columns = static_cast<size_t>(std::ceil(std::sqrt(static_cast<double>(fragments) / 4.7 + 1)));
    std::vector<std::string> layers;
    for (size_t i = 1; i <= std::min(kLayers, fragments); ++i)
        layers.push_back("layer-" + std::to_string(i));
    DrawingBuilder builder(layers, settings, random);

    size_t made = 0;
    for (size_t index = 0; made < fragments; ++index) {
        const Vec centre{(static_cast<double>(index % columns) + 0.5) * kCell,
                         (static_cast<double>(index / columns) + 0.5) * kCell};
        const bool closed = random.chance(0.5);
        Chain chain = closed ? blob(centre, random) : meander(centre, random);
        chain.layer = index % layers.size();
        chain.colour = index;
        chain.name = 'c' + std::to_string(index + 1);
        const size_t wanted = closed ? 1 + random.below(8) : 2 + random.below(7);
        made += builder.add(chain, std::min(wanted, fragments - made));
    }
    return builder.finish(0.5);
}

} // namespace bench
