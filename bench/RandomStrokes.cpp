#include "bench/RandomStrokes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <string>

namespace bench {

namespace {

constexpr double kCell = 100; // pt
constexpr double kReach = 90; // pt a stroke may span, less four gaps to keep clear of the next cell's
constexpr size_t kLayers = 3;
constexpr size_t kFewestSegments = 10;
constexpr size_t kMostSegments = 40;
constexpr double kMaxTurn = 30; // degrees at each vertex
// The heading keeps within this many degrees of the stroke's own direction, so a stroke
// always moves on along that direction and never comes back near itself.
constexpr double kHeadingSpread = 60;
// Segment lengths in largest gaps: the ends of a gap lie within about half a gap of
// their vertex, so ends of different gaps stay more than 4 gaps apart.
constexpr double kShortest = 5.5;
constexpr double kLongest = 15;

double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

// The vertices of one stroke of the given segment lengths, centred on centre.
std::vector<Vec> strokeVertices(Vec centre, const std::vector<double>& lengths, Random& random) {
    const double direction = random.uniform(0, 2 * std::numbers::pi);
    double heading = random.uniform(-kHeadingSpread, kHeadingSpread);
    std::vector<Vec> v{Vec{}};
    for (size_t j = 0; j < lengths.size(); ++j) {
        if (j > 0) {
            double turn = random.uniform(-kMaxTurn, kMaxTurn);
            if (std::abs(heading + turn) > kHeadingSpread)
                turn = -turn;
            heading += turn;
        }
        v.push_back(v.back() + polar(direction + radians(heading), lengths[j]));
    }
    // No wider or taller than its length, so within kReach / 2 of the centre either way.
    double minX = std::numeric_limits<double>::infinity(), minY = minX, maxX = -minX, maxY = -minX;
    for (const Vec p : v) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    const Vec shift = centre - Vec{(minX + maxX) / 2, (minY + maxY) / 2};
    for (Vec& p : v)
        p = p + shift;
    return v;
}

} // namespace

Drawing randomStrokes(size_t fragments, const CutSettings& settings, Random& random) {
    const double gap = settings.maxGap;
    // Neighbouring cells' strokes keep 4 gaps apart too.
    const double reach = kReach - 4 * gap;
    const double shortest = kShortest * gap;
    const auto most = static_cast<size_t>(std::max(0.0, std::floor(reach / shortest)));
    if (most < 2)
        throw std::invalid_argument("gaps this large leave no room for strokes in cells of 100 pt");
    const size_t fewest = std::min(kFewestSegments, most);
    const size_t longestStroke = std::min(kMostSegments, most);

    Drawing drawing;
    drawing.settings = settings;
    drawing.settings.maxCornerTurn = kMaxTurn; // what the summary says of the cuts
    drawing.strokeWidth = 0.5;
    for (size_t i = 1; i <= std::min(kLayers, fragments); ++i)
        drawing.layers.push_back("layer-" + std::to_string(i));

    // A square grid of cells for the strokes' average number of segments.
    const double average = static_cast<double>(fewest + longestStroke) / 2;
    const auto columns =
        static_cast<size_t>(std::ceil(std::sqrt(static_cast<double>(fragments) / average + 1)));
    for (size_t index = 0; drawing.openFragments < fragments; ++index) {
        const size_t segments =
            std::min(fewest + random.below(longestStroke - fewest + 1), fragments - drawing.openFragments);
        const double longest = std::min(kLongest * gap, reach / static_cast<double>(segments));
        std::vector<double> lengths;
        for (size_t j = 0; j < segments; ++j)
            lengths.push_back(random.uniform(shortest, longest));
        const Vec centre{(static_cast<double>(index % columns) + 0.5) * kCell,
                         (static_cast<double>(index / columns) + 0.5) * kCell};
        const std::vector<Vec> v = strokeVertices(centre, lengths, random);

        // A gap at each inner vertex: its ends on the two segments, as far from the vertex
        // as makes them the drawn gap apart.
        std::vector<Vec> starts{v.front()}, ends;
        for (size_t j = 1; j < segments; ++j) {
            const Vec in = unit(v[j] - v[j - 1]), out = unit(v[j + 1] - v[j]);
            const double half = random.uniform(settings.minGap, settings.maxGap) / 2 /
                                std::cos(radians(turnDegrees(in, out)) / 2);
            ends.push_back(v[j] - in * half);
            starts.push_back(v[j] + out * half);
        }
        ends.push_back(v.back());

        for (size_t j = 0; j < segments; ++j) {
            Fragment f;
            f.pieces.push_back(Piece::makeLine(starts[j], ends[j]));
            if (random.chance(settings.reverseShare))
                f.pieces.front() = f.pieces.front().reversed();
            f.layer = index % drawing.layers.size();
            f.colour = index;
            f.shade = j % 2;
            f.id = "s" + std::to_string(index + 1) + "-" + std::to_string(j + 1);
            drawing.fragments.push_back(std::move(f));
        }
        drawing.openFragments += segments;
        ++drawing.openChains;
    }
    random.shuffle(drawing.fragments);
    return drawing;
}

} // namespace bench
