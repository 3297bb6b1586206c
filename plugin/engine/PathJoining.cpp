#include "plugin/engine/PathJoining.h"

#include "platform/core/Alert.h"
#include "platform/core/Angle.h"
#include "platform/core/Bezier.h"
#include "plugin/engine/CandidateLists.h"
#include "plugin/engine/EndMatching.h"
#include "plugin/engine/SegPointMerging.h"
#include "plugin/engine/SegPointSmoothing.h"

#include <algorithm>
#include <optional>
#include <span>

using hdi::core::Angle;
using hdi::core::AngleUnit;
using hdi::core::ArtboardSegPoint;
using hdi::core::Bezier;
using hdi::core::PathAccessor;

namespace {
// Whether A's last curve and B's first are straight segments that continue each other:
// ends within joinDistance on both axes (strict) and chords pointing the same way.
bool straightsContinue(const std::optional<Bezier>& lastOfA, const std::optional<Bezier>& firstOfB,
                       double joinDistance, double straightTolerance) {
    if (!lastOfA || !firstOfB || lastOfA->isCurved() || firstOfB->isCurved())
        return false;
    if (!lastOfA->endPoint().closeTo(firstOfB->startPoint(), joinDistance))
        return false;
    const Angle chordA = lastOfA->p0.angleTo(lastOfA->p3);
    const Angle chordB = firstOfB->p0.angleTo(firstOfB->p3);
    return chordA.equalsWithin(chordB, Angle(straightTolerance, AngleUnit::degrees));
}

// The curve between two seg points read in path order, as PathAccessor::pathCurveAt gives
// it; a path of one seg point has a curve only when closed, from that seg point back to it.
std::optional<Bezier> curveOf(const std::vector<ArtboardSegPoint>& two, const PathAccessor& path) {
    const ArtboardSegPoint& start = two.front();
    const ArtboardSegPoint& end = two.back();
    if (two.size() < 2 && !path.isPathClosed())
        return std::nullopt;
    return Bezier(start.anchor, start.out, end.in, end.anchor);
}

// Both paths as the joiner needs them: art that is a path.
bool arePaths(AIArtHandle pathA, AIArtHandle pathB) {
    return hdi::core::Art(pathA).artType() == hdi::core::ArtType::path &&
           hdi::core::Art(pathB).artType() == hdi::core::ArtType::path;
}
} // namespace

bool tryJoinPair(const AIArtHandle& pathA, AIArtHandle& pathB, double joinDistance, double joinAngle,
                 double smoothAngle, double straightTolerance) {
    if (!arePaths(pathA, pathB))
        return false; // no ends to match (matchNearestEnds: none)
    PathEnds endsA, endsB;
    if (!PathAccessor(pathA).pathEndAnchors(endsA.first, endsA.last) ||
        !PathAccessor(pathB).pathEndAnchors(endsB.first, endsB.last))
        return false;
    PairJoiner joiner(joinDistance, joinAngle, smoothAngle, straightTolerance);
    return joiner.tryJoin(pathA, endsA, pathB, endsB, nullptr);
}

bool joinPathPair(AIArtHandle pathA, AIArtHandle& pathB, double smoothAngle, double joinDistance,
                  double straightTolerance) {
    if (!arePaths(pathA, pathB))
        return false; // no seg points to join
    PairJoiner joiner(joinDistance, 0, smoothAngle, straightTolerance);
    return joiner.join(pathA, pathB, nullptr);
}

PairJoiner::PairJoiner(double joinDistance, double joinAngle, double smoothAngle, double straightTolerance)
    : joinDistance_(joinDistance), joinAngle_(joinAngle), smoothAngle_(smoothAngle),
      straightTolerance_(straightTolerance) {}

bool PairJoiner::tryJoin(AIArtHandle pathA, PathEnds& endsA, AIArtHandle& pathB, PathEnds& endsB,
                         AIArtHandle* entryOfB) {
    const EndPairCode code = matchNearestEnds(pathA, pathB, endsA, endsB, joinDistance_, joinAngle_);
    if (code == EndPairCode::none)
        return false;
    PathAccessor a(pathA), b(pathB);
    const bool turnA = code == EndPairCode::firstFirst || code == EndPairCode::firstLast;
    const bool turnB = code == EndPairCode::firstLast || code == EndPairCode::lastLast;
    if (turnA && a.reversePath())
        endsA.turnRound();
    if (turnB && b.reversePath())
        endsB.turnRound();
    return join(pathA, pathB, entryOfB, &endsA);
}

bool PairJoiner::join(AIArtHandle pathA, AIArtHandle& pathB, AIArtHandle* entryOfB, PathEnds* endsA) {
    if (pathA == pathB)
        return false;
    PathAccessor a(pathA), b(pathB);
    const int16_t countA = a.pathSegmentCount();
    const int16_t countB = b.pathSegmentCount();

    // A's last curve and last seg point, and B's first, from two seg points of each. A path
    // without seg points has no end to join at.
    const auto tailOfA = std::min<int16_t>(countA, 2), headOfB = std::min<int16_t>(countB, 2);
    if (!a.readPathSegments(static_cast<int16_t>(countA - tailOfA), tailOfA, countA, lastOfA_) ||
        !b.readPathSegments(0, headOfB, countB, segB_))
        return false;
    const bool mergeStraights =
        straightsContinue(curveOf(lastOfA_, a), curveOf(segB_, b), joinDistance_, straightTolerance_);

    // B's seg points from `from` on go after A's first `keptOfA`.
    auto lastA = lastOfA_.back();
    auto firstB = segB_.front();
    const bool merging = lastA.anchor.distanceTo(firstB.anchor) <= joinDistance_;
    const size_t keptOfA = static_cast<size_t>(countA) - (merging ? 1 : 0);
    const size_t from = merging && mergeStraights ? 1 : 0;

    // The limit is known from the counts: a refused pair costs no read of B's seg points.
    const size_t total = keptOfA + (static_cast<size_t>(countB) - from);
    if (total > static_cast<size_t>(kMaxJoinedSegPoints)) {
        hdi::core::showAlert(kTooManyPointsMessage);
        return false;
    }
    if (countB > headOfB && !b.readPathSegments(0, countB, countB, segB_))
        return false;
    if (merging) {
        lastA.out = firstB.out;
        firstB.in = lastA.in;
        auto merged = mergeSegPoints(lastA, firstB);
        smoothSegPoint(merged, smoothAngle_);
        segB_.front() = merged;
    }

    const auto tail = std::span<const ArtboardSegPoint>(segB_).subspan(from);
    const bool written = a.setPathTail(static_cast<int16_t>(keptOfA), countA, tail);
    if (endsA) {
        // A's first anchor stays where it was unless the tail replaced it; the last is the
        // tail's, as the host keeps it.
        if (written && keptOfA > 0 && !tail.empty())
            endsA->last = PathAccessor::asKept(tail.back().anchor);
        else
            a.pathEndAnchors(endsA->first, endsA->last);
    }

    const AIArtHandle disposed = pathB;
    hdi::core::Art(pathB).disposeHostArt();
    if (entryOfB)
        *entryOfB = nullptr;
    else
        forgetDisposedPath(disposed);
    pathB = nullptr;
    return true;
}
