// Both command loops try only the partners whose ends lie within reach of the current
// path. They must leave every drawing exactly as the plain passes do, which try every
// entry: those passes are kept here as the reference, and both are run on many small
// random drawings full of near misses, exact gaps, corners, coinciding and branching ends.
#include "EngineDrawing.h"
#include "plugin/engine/JoinLoops.h"

#include "base/UserSuite.h"
#include "platform/core/Art.h"
#include "platform/core/Document.h"
#include "plugin/engine/CandidateCollection.h"
#include "plugin/engine/CandidateLists.h"
#include "plugin/engine/JoinProgress.h"
#include "plugin/engine/PathClosing.h"
#include "plugin/engine/PathJoining.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using enginetest::Drawing;
using enginetest::ProgressLog;
using enginetest::UserSuiteInstalled;
using hdi::core::ArtboardPoint;
using hdi::core::ArtboardSegPoint;

namespace {

// ---- The reference: every pass tries every entry ------------------------------------

void referenceFinish(AIArtHandle path, double joinDistance, double joinAngle, double smoothAngle) {
    hdi::core::Art(path).selectArt();
    closeIfEndsMeet(path, joinDistance, joinAngle, smoothAngle);
}

void referenceJoinSelectedPaths(double joinDistance, double joinAngle, double smoothAngle,
                                double straightTolerance) {
    gatherCandidatePaths();
    const size_t n = selectedOpenPaths.size();
    if (n == 0)
        return;
    if (n == 1) {
        selectedOpenPaths.clear();
        return;
    }
    if (const auto document = hdi::core::currentDocumentAccessor())
        document->deselectAllArt();
    setProgressText("Brasmolinding paths...");

    for (size_t i = 0; i < n; ++i) {
        const AIArtHandle current = selectedOpenPaths[i];
        if (!current)
            continue;
        if (userCancelled())
            break;
        showProgress(i, n - 1);
        bool lastJoined = false;
        do {
            lastJoined = false;
            size_t j = i + 1;
            while (j < n) {
                AIArtHandle partner = selectedOpenPaths[j];
                if (!partner || j == i || (j < i && hdi::core::Art(partner).pathAccessor().isPathClosed())) {
                    ++j;
                    continue;
                }
                lastJoined =
                    tryJoinPair(current, partner, joinDistance, joinAngle, smoothAngle, straightTolerance);
                j = lastJoined ? 0 : j + 1;
            }
        } while (lastJoined);
        referenceFinish(current, joinDistance, joinAngle, smoothAngle);
    }
    closeProgress();
    selectedOpenPaths.clear();
    unselectedOpenPaths.clear();
}

void referenceAssimilatePaths(double joinDistance, double joinAngle, double smoothAngle,
                              double straightTolerance) {
    gatherCandidatePaths();
    const size_t s = selectedOpenPaths.size();
    const size_t u = unselectedOpenPaths.size();
    setProgressText("Assimilating paths...");

    for (size_t i = 0; i < s; ++i) {
        const AIArtHandle current = selectedOpenPaths[i];
        if (!current)
            continue;
        const int curvesA = hdi::core::Art(current).pathAccessor().pathCurveCount();
        bool lastJoined = false;
        do {
            lastJoined = false;
            size_t j = 0;
            while (j < u) {
                AIArtHandle partner = unselectedOpenPaths[j];
                if (!partner) {
                    ++j;
                    continue;
                }
                if (userCancelled())
                    break;
                showProgress(j, u);
                if (curvesA + hdi::core::Art(partner).pathAccessor().pathCurveCount() >
                    kMaxAssimilatedCurves) {
                    ++j;
                    continue;
                }
                lastJoined =
                    tryJoinPair(current, partner, joinDistance, joinAngle, smoothAngle, straightTolerance);
                j = lastJoined ? 0 : j + 1;
            }
        } while (lastJoined);
        if (userCancelled())
            break;
        referenceFinish(current, joinDistance, joinAngle, smoothAngle);
    }
    closeProgress();
    selectedOpenPaths.clear();
    unselectedOpenPaths.clear();
}

// ---- Random drawings ------------------------------------------------------------------

struct Parameters {
    double joinDistance, joinAngle, smoothAngle, straightTolerance;
};

struct RandomDrawing {
    uint64_t seed = 0;
    Parameters parameters{};
    std::string svg;
    std::vector<std::string> ids;
    std::vector<std::string> selected;

    std::string describe() const {
        std::ostringstream text;
        text << "seed " << seed << "; joinDistance " << parameters.joinDistance << ", joinAngle "
             << parameters.joinAngle << ", smoothAngle " << parameters.smoothAngle << ", straightTolerance "
             << parameters.straightTolerance << "\nselected:";
        for (const auto& id : selected)
            text << " " << id;
        constexpr size_t kLongest = 20000; // a drawing with a path of nearly the limit is cut short
        text << "\n" << (svg.size() > kLongest ? svg.substr(0, kLongest) + "..." : svg);
        return text.str();
    }
};

struct Node {
    ArtboardPoint anchor, in, out; // handles retracted unless a curve bends them
};

// Coordinates on a quarter-point grid: exact in single precision, so that gaps of exactly
// the join distance and coinciding ends survive the trip through the host.
double onGrid(double v) {
    return std::round(v * 4) / 4;
}

ArtboardPoint onGrid(ArtboardPoint p) {
    return {onGrid(p.x), onGrid(p.y)};
}

std::string number(double v) {
    std::ostringstream text;
    text.precision(10);
    text << v;
    return text.str();
}

std::string pathData(const std::vector<Node>& nodes, bool closed) {
    std::string d = "M" + number(nodes[0].anchor.x) + " " + number(nodes[0].anchor.y);
    for (size_t k = 1; k < nodes.size(); ++k) {
        const Node& a = nodes[k - 1];
        const Node& b = nodes[k];
        if (a.out == a.anchor && b.in == b.anchor)
            d += " L" + number(b.anchor.x) + " " + number(b.anchor.y);
        else
            d += " C" + number(a.out.x) + " " + number(a.out.y) + " " + number(b.in.x) + " " +
                 number(b.in.y) + " " + number(b.anchor.x) + " " + number(b.anchor.y);
    }
    return closed ? d + " Z" : d;
}

// The random choices the drawings are made of, from one seeded engine.
struct Dice {
    explicit Dice(uint64_t seed) : engine(seed) {}
    uint64_t operator()() { return engine(); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(engine) < p; }
    double between(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(engine);
    }
    double pick(const std::vector<double>& values) { return values[engine() % values.size()]; }

    std::mt19937_64 engine;
};

// Turns some pieces round, shuffles them and writes them as the drawing's paths, a share
// of them selected; now and then a closed path (never a candidate) beside a piece's end.
void writeDrawing(RandomDrawing& drawing, std::vector<std::vector<Node>>& pieces, Dice& random,
                  double selectedShare, double reversedShare) {
    // Pieces drawn the other way round.
    for (auto& piece : pieces) {
        if (random.chance(reversedShare)) {
            std::reverse(piece.begin(), piece.end());
            for (auto& node : piece)
                std::swap(node.in, node.out);
        }
    }
    std::shuffle(pieces.begin(), pieces.end(), random.engine);

    drawing.svg = "<svg xmlns=\"http://www.w3.org/2000/svg\">\n";
    const auto add = [&](const std::string& d, bool select) {
        const std::string id = "p" + std::to_string(drawing.ids.size());
        drawing.ids.push_back(id);
        drawing.svg += "<path id=\"" + id + "\" d=\"" + d + "\"/>\n";
        if (select)
            drawing.selected.push_back(id);
    };
    for (const auto& piece : pieces) {
        add(pathData(piece, false), random.chance(selectedShare));
        if (random.chance(0.05)) { // a closed path at a piece's end: never a candidate
            const ArtboardPoint p = piece.back().anchor;
            add(pathData({{p, p, p},
                          {{p.x + 2, p.y}, {p.x + 2, p.y}, {p.x + 2, p.y}},
                          {{p.x, p.y + 2}, {p.x, p.y + 2}, {p.x, p.y + 2}}},
                         true),
                random.chance(0.5));
        }
    }
    if (drawing.selected.empty() && !drawing.ids.empty())
        drawing.selected.push_back(drawing.ids[random() % drawing.ids.size()]);
    drawing.svg += "</svg>\n";
}

RandomDrawing randomDrawing(uint64_t seed, bool forAssimilate) {
    Dice random(seed);

    RandomDrawing drawing;
    drawing.seed = seed;
    drawing.parameters = {random.pick({0, 0.5, 1, 2, 3, 10000}), random.pick({10, 45, 90, 135, 180}),
                          random.pick({0, 5, 30}), random.pick({0, 0.0001, 3})};
    // The gaps that matter: those around the join distance (a large one reaches everything).
    const double gap = drawing.parameters.joinDistance > 100 ? 3 : drawing.parameters.joinDistance;

    std::vector<std::vector<Node>> pieces;
    const auto direction = [](double degrees) {
        const double radians = degrees * std::numbers::pi / 180;
        return ArtboardPoint{std::cos(radians), std::sin(radians)};
    };
    const int chains = 1 + int(random() % 5);
    for (int c = 0; c < chains; ++c) {
        // Half the chains start at (or near) an end drawn before, where they compete.
        ArtboardPoint at = onGrid({random.between(-30, 30), random.between(-30, 30)});
        if (!pieces.empty() && random.chance(0.5)) {
            const auto& other = pieces[random() % pieces.size()];
            const ArtboardPoint end = random.chance(0.5) ? other.front().anchor : other.back().anchor;
            at = random.chance(0.5)
                     ? end
                     : onGrid({end.x + random.between(-gap, gap), end.y + random.between(-gap, gap)});
        }
        const ArtboardPoint chainStart = at;
        double heading = double(random() % 24) * 15;
        const int count = 1 + int(random() % 6);
        for (int k = 0; k < count; ++k) {
            std::vector<Node> piece{{at, at, at}};
            const int segments = 1 + int(random() % 3);
            for (int s = 0; s < segments; ++s) {
                if (s > 0 && random.chance(0.3))
                    heading += random.pick({-150, -90, -45, -15, 15, 45, 90, 150});
                // Now and then a stub no longer than the gap, both of whose ends may meet
                // one other end: only the nearest pair of ends is judged.
                const double length = random.chance(0.25)
                                          ? std::max(0.25, random.pick({0.25, 0.5, 1}) * std::max(gap, 0.5))
                                          : double(1 + random() % 8);
                const ArtboardPoint step = direction(heading);
                const ArtboardPoint next = onGrid({at.x + length * step.x, at.y + length * step.y});
                Node node{next, next, next};
                if (random.chance(0.4)) { // a curve; either handle may stay retracted
                    Node& from = piece.back();
                    if (random.chance(0.8))
                        from.out = onGrid({at.x + (next.x - at.x) / 3 + random.between(-1, 1),
                                           at.y + (next.y - at.y) / 3 + random.between(-1, 1)});
                    if (random.chance(0.8))
                        node.in = onGrid({next.x - (next.x - at.x) / 3 + random.between(-1, 1),
                                          next.y - (next.y - at.y) / 3 + random.between(-1, 1)});
                }
                piece.push_back(node);
                at = next;
            }
            if (piece.back().anchor == piece.front().anchor)
                piece.back().anchor.x += 0.25; // keep each piece open
            at = piece.back().anchor;
            pieces.push_back(piece);

            // On to the next piece: a turn, and a gap at, within or just beyond reach.
            heading += random.pick({0, 0, 0, -10, 10, -30, 30, -90, 90, -170, 170});
            switch (random() % 6) {
            case 0:
                break; // coinciding ends
            case 1:
                at.x += random.chance(0.5) ? gap : -gap; // exactly the join distance
                break;
            case 2:
                at.y += random.chance(0.5) ? gap : -gap;
                break;
            case 3:
                at = onGrid({at.x + random.between(-gap, gap), at.y + random.between(-gap, gap)});
                break;
            case 4:
                at = onGrid({at.x + random.between(-1.5, 1.5) * gap, at.y + random.between(-1.5, 1.5) * gap});
                break;
            default:
                at.x += gap + 0.25; // just out of reach along the axis
                break;
            }
        }
        if (random.chance(0.3)) { // the chain comes back to its start: a path that may close
            std::vector<Node> back{{at, at, at}};
            const ArtboardPoint end =
                onGrid({chainStart.x + random.between(-gap, gap), chainStart.y + random.between(-gap, gap)});
            if (!(end == at)) {
                back.push_back({end, end, end});
                pieces.push_back(back);
            }
        }
    }
    // Strays that start exactly at an existing end, so that several partners compete.
    const int strays = int(random() % 7);
    for (int k = 0; k < strays && !pieces.empty(); ++k) {
        const auto& host = pieces[random() % pieces.size()];
        const ArtboardPoint from = random.chance(0.5) ? host.front().anchor : host.back().anchor;
        const ArtboardPoint step = direction(double(random() % 24) * 15);
        const double length = random.chance(0.5) ? std::max(0.25, gap) : double(1 + random() % 5);
        const ArtboardPoint to = onGrid({from.x + length * step.x, from.y + length * step.y});
        if (!(to == from))
            pieces.push_back({{from, from, from}, {to, to, to}});
    }
    writeDrawing(drawing, pieces, random, forAssimilate ? 0.3 : 0.8, 0.4);
    return drawing;
}

// Pieces along one or two long strokes (a few hundred each, now and then one of nearly
// the point limit), shuffled, about half of them drawn the other way round: a current
// path grows at both ends, turning round again and again, and meets the limit.
RandomDrawing longStrokeDrawing(uint64_t seed, bool forAssimilate) {
    Dice random(seed);

    RandomDrawing drawing;
    drawing.seed = seed;
    drawing.parameters = {random.pick({0, 0.5, 1, 2}), random.pick({30, 90, 180}), random.pick({0, 5, 30}),
                          random.pick({0, 0.0001, 3})};
    const double gap = drawing.parameters.joinDistance;

    std::vector<std::vector<Node>> pieces;
    const int strokes = 1 + int(random() % 2);
    for (int k = 0; k < strokes; ++k) {
        ArtboardPoint at = onGrid({random.between(-100, 100), random.between(-100, 100)});
        double heading = double(random() % 24) * 15;
        const int count = 50 + int(random() % 250);
        for (int c = 0; c < count; ++c) {
            std::vector<Node> piece{{at, at, at}};
            // Now and then (once per stroke at most) a piece of nearly the point limit.
            const bool huge = c == count / 2 && seed % 8 == 0;
            const int segments = huge ? kMaxJoinedSegPoints - 10 - int(random() % 20) : 1 + int(random() % 3);
            for (int g = 0; g < segments; ++g) {
                heading += huge ? (g % 2 ? 60 : -60) : random.pick({0, 0, 5, -5, 15, -15, 40, -40});
                const double radians = heading * std::numbers::pi / 180;
                const double length = huge ? 1 : double(1 + random() % 4);
                const ArtboardPoint next =
                    onGrid({at.x + length * std::cos(radians), at.y + length * std::sin(radians)});
                Node node{next, next, next};
                if (!huge && random.chance(0.3)) {
                    piece.back().out =
                        onGrid({at.x + (next.x - at.x) / 3, at.y + (next.y - at.y) / 3 + 0.25});
                    node.in = onGrid({next.x - (next.x - at.x) / 3, next.y - (next.y - at.y) / 3 - 0.25});
                }
                if (next == at)
                    continue;
                piece.push_back(node);
                at = next;
            }
            if (piece.size() < 2)
                continue;
            pieces.push_back(piece);
            // A gap within reach, exactly at it, and now and then a break.
            switch (random() % 8) {
            case 0:
                at.x += gap;
                break;
            case 1:
                at = onGrid({at.x + random.between(-gap, gap) / 2, at.y + random.between(-gap, gap) / 2});
                break;
            case 2:
                at.y += gap + 0.25;
                break;
            default:
                break; // coinciding ends
            }
        }
    }
    writeDrawing(drawing, pieces, random, forAssimilate ? 0.05 : 0.95, 0.5);
    return drawing;
}

// Many ends meeting at one point (or within the join distance of it, or exactly at it):
// which partner a path takes, and which ends pair, is decided among all of them.
RandomDrawing crowdedDrawing(uint64_t seed, bool forAssimilate) {
    Dice random(seed);

    RandomDrawing drawing;
    drawing.seed = seed;
    drawing.parameters = {random.pick({0, 0.5, 1, 3}), random.pick({10, 45, 90, 135, 180}),
                          random.pick({0, 5, 30}), random.pick({0, 0.0001, 3})};
    const double gap = drawing.parameters.joinDistance;

    std::vector<std::vector<Node>> pieces;
    std::vector<ArtboardPoint> centres;
    const int points = 1 + int(random() % 3);
    for (int c = 0; c < points; ++c)
        centres.push_back(onGrid({double(random() % 3) * 6, double(random() % 3) * 6}));
    for (const ArtboardPoint centre : centres) {
        const int spokes = 3 + int(random() % 14);
        for (int k = 0; k < spokes; ++k) {
            ArtboardPoint at = centre;
            switch (random() % 4) {
            case 0:
                at.x += gap; // exactly the distance away
                break;
            case 1:
                at = onGrid({at.x + gap / 2, at.y - gap / 2});
                break;
            default:
                break; // at the point itself
            }
            std::vector<Node> piece{{at, at, at}};
            double heading = double(random() % 24) * 15;
            const int segments = 1 + int(random() % 3);
            for (int g = 0; g < segments; ++g) {
                const double radians = heading * std::numbers::pi / 180;
                const double length = random.pick({0.5, 1, 3, 6});
                const ArtboardPoint next =
                    onGrid({at.x + length * std::cos(radians), at.y + length * std::sin(radians)});
                Node node{next, next, next};
                if (random.chance(0.3))
                    piece.back().out = onGrid({at.x + (next.x - at.x) / 2, at.y + (next.y - at.y) / 2 + 0.5});
                if (!(next == at)) {
                    piece.push_back(node);
                    at = next;
                }
                heading += random.pick({0, 15, -15, 90});
            }
            if (piece.size() < 2)
                continue;
            // Now and then the far end reaches another crowded point.
            if (centres.size() > 1 && random.chance(0.2)) {
                const ArtboardPoint other = centres[random() % centres.size()];
                if (!(other == piece.back().anchor) && !(other == piece.front().anchor))
                    piece.push_back({other, other, other});
            }
            pieces.push_back(piece);
        }
    }
    writeDrawing(drawing, pieces, random, forAssimilate ? 0.3 : 0.8, 0.4);
    return drawing;
}

// ---- Running and comparing ------------------------------------------------------------

struct PathState {
    bool live = false;
    std::vector<ArtboardSegPoint> segPoints;
    bool closed = false;
    bool selected = false;
    friend bool operator==(const PathState&, const PathState&) = default;
};

std::ostream& operator<<(std::ostream& os, const PathState& p) {
    if (!p.live)
        return os << "gone";
    os << (p.closed ? "closed" : "open") << (p.selected ? ", selected" : ", not selected") << ":";
    for (const auto& s : p.segPoints)
        os << " " << testing::PrintToString(s);
    return os;
}

struct Outcome {
    std::map<std::string, PathState> paths;
    std::vector<std::string> alerts;
    std::vector<std::string> progress;
};

enum class Loop { reference, indexed };
enum class Command { brasmolinde, assimilate };

Outcome run(const RandomDrawing& d, Command command, Loop loop, const std::string& cancelAt = "") {
    Drawing drawing(d.svg, 0);
    drawing.select(d.selected);
    Outcome outcome;
    {
        UserSuiteInstalled suite;
        ProgressLog progress(drawing.host());
        progress.cancelAt(cancelAt);
        const Parameters& p = d.parameters;
        if (command == Command::brasmolinde) {
            (loop == Loop::reference ? referenceJoinSelectedPaths : joinSelectedPaths)(
                p.joinDistance, p.joinAngle, p.smoothAngle, p.straightTolerance);
        } else {
            (loop == Loop::reference ? referenceAssimilatePaths : assimilatePaths)(
                p.joinDistance, p.joinAngle, p.smoothAngle, p.straightTolerance);
        }
        outcome.progress = progress.lines();
    }
    for (const auto& id : d.ids) {
        PathState& state = outcome.paths[id];
        state.live = drawing.isLive(id);
        if (state.live) {
            state.segPoints = drawing.segPoints(id);
            state.closed = drawing.isClosed(id);
            state.selected = drawing.isSelected(id);
        }
    }
    outcome.alerts = drawing.alerts();
    EXPECT_TRUE(drawing.host().misbehaviours().empty()) << d.describe();
    return outcome;
}

// Empty when the artwork (and, when asked, the progress display) came out the same.
std::string differences(const Outcome& reference, const Outcome& indexed, bool compareProgress) {
    std::ostringstream text;
    for (const auto& [id, state] : reference.paths) {
        const PathState& other = indexed.paths.at(id);
        if (!(state == other))
            text << id << ":\n  reference: " << state << "\n  indexed:   " << other << "\n";
    }
    if (reference.alerts != indexed.alerts)
        text << "alerts: " << testing::PrintToString(reference.alerts) << " vs "
             << testing::PrintToString(indexed.alerts) << "\n";
    if (compareProgress && reference.progress != indexed.progress)
        text << "progress: " << testing::PrintToString(reference.progress) << " vs "
             << testing::PrintToString(indexed.progress) << "\n";
    return text.str();
}

// Random drawings of small strokes full of near misses; long strokes; many ends meeting at
// one point.
struct Kind {
    const char* name;
    RandomDrawing (*make)(uint64_t seed, bool forAssimilate);
    uint64_t drawings;
};
constexpr Kind kKinds[] = {
    {"small strokes", randomDrawing, 400},
    {"long strokes", longStrokeDrawing, 24},
    {"crowded ends", crowdedDrawing, 200},
};

} // namespace

TEST(JoinLoopsAgainstTryingEveryEntry, BrasmolindeLeavesTheSameArtworkAndProgress) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        int joined = 0; // a check that the drawings are worth comparing
        for (uint64_t seed = 1; seed <= kind.drawings; ++seed) {
            const RandomDrawing d = kind.make(seed, false);
            const Outcome reference = run(d, Command::brasmolinde, Loop::reference);
            const Outcome indexed = run(d, Command::brasmolinde, Loop::indexed);
            const std::string found = differences(reference, indexed, true);
            ASSERT_EQ(found, "") << d.describe();
            for (const auto& [id, state] : reference.paths)
                joined += state.live ? 0 : 1;

            // The per-path cancel test is unchanged: a cancel at any progress update stops
            // both at the same place.
            std::vector<std::string> updates;
            for (const auto& line : reference.progress)
                if (line.starts_with("update "))
                    updates.push_back(line);
            if (updates.size() < 2)
                continue;
            const std::string cancelAt = updates[seed % updates.size()];
            const std::string cancelled =
                differences(run(d, Command::brasmolinde, Loop::reference, cancelAt),
                            run(d, Command::brasmolinde, Loop::indexed, cancelAt), true);
            ASSERT_EQ(cancelled, "") << "cancelled at \"" << cancelAt << "\"\n" << d.describe();
        }
        EXPECT_GT(joined, int(kind.drawings));
    }
}

TEST(JoinLoopsAgainstTryingEveryEntry, AssimilateLeavesTheSameArtwork) {
    // The progress display differs by design: only the entries within reach are shown.
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        int joined = 0;
        for (uint64_t seed = 1; seed <= kind.drawings; ++seed) {
            const RandomDrawing d = kind.make(seed, true);
            const Outcome reference = run(d, Command::assimilate, Loop::reference);
            const Outcome indexed = run(d, Command::assimilate, Loop::indexed);
            ASSERT_EQ(differences(reference, indexed, false), "") << d.describe();
            for (const auto& [id, state] : reference.paths)
                joined += state.live ? 0 : 1;
        }
        EXPECT_GT(joined, int(kind.drawings) / 2);
    }
}

TEST(JoinLoopsAgainstTryingEveryEntry, LongStrokesMeetThePointLimit) {
    // A check that the long strokes reach the limit of joinPathPair, with its alerts.
    int alerted = 0;
    for (uint64_t seed = 8; seed <= 24; seed += 8) {
        const RandomDrawing d = longStrokeDrawing(seed, false);
        alerted += run(d, Command::brasmolinde, Loop::indexed).alerts.empty() ? 0 : 1;
    }
    EXPECT_GT(alerted, 0);
}
