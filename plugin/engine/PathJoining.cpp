#include "plugin/engine/PathJoining.h"

#include "platform/core/Alert.h"
#include "platform/core/Angle.h"
#include "platform/core/Bezier.h"
#include "plugin/engine/CandidateLists.h"
#include "plugin/engine/EndMatching.h"
#include "plugin/engine/SegPointMerging.h"
#include "plugin/engine/SegPointSmoothing.h"

#include <optional>
#include <span>

using hdi::core::Angle;
using hdi::core::AngleUnit;
using hdi::core::Bezier;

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
} // namespace

bool tryJoinPair(const AIArtHandle& pathA, AIArtHandle& pathB, double joinDistance, double joinAngle,
                 double smoothAngle, double straightTolerance) {
    PathEnds endsA, endsB;
    if (!hdi::core::Art(pathA).pathAccessor().pathEndAnchors(endsA.first, endsA.last) ||
        !hdi::core::Art(pathB).pathAccessor().pathEndAnchors(endsB.first, endsB.last))
        return false; // no ends to match (matchNearestEnds: none)
    PairJoiner joiner(joinDistance, joinAngle, smoothAngle, straightTolerance);
    return joiner.tryJoin(pathA, endsA, pathB, endsB, nullptr);
}

bool joinPathPair(AIArtHandle pathA, AIArtHandle& pathB, double smoothAngle, double joinDistance,
                  double straightTolerance) {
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
    auto a = hdi::core::Art(pathA).pathAccessor();
    auto b = hdi::core::Art(pathB).pathAccessor();
    const bool turnA = code == EndPairCode::firstFirst || code == EndPairCode::firstLast;
    const bool turnB = code == EndPairCode::firstLast || code == EndPairCode::lastLast;
    if (turnA && a.reversePath())
        endsA.turnRound();
    if (turnB && b.reversePath())
        endsB.turnRound();
    if (!join(pathA, pathB, entryOfB))
        return false;
    // A changed: its ends are read again.
    a.pathEndAnchors(endsA.first, endsA.last);
    return true;
}

bool PairJoiner::join(AIArtHandle pathA, AIArtHandle& pathB, AIArtHandle* entryOfB) {
    if (pathA == pathB)
        return false;
    hdi::core::Art artB(pathB);
    auto a = hdi::core::Art(pathA).pathAccessor();
    auto b = artB.pathAccessor();

    const int16_t countA = a.pathSegmentCount();
    const int16_t countB = b.pathSegmentCount();
    const bool mergeStraights = straightsContinue(a.pathCurveAt(static_cast<int16_t>(countA - 2)),
                                                  b.pathCurveAt(0), joinDistance_, straightTolerance_);

    // A path without seg points has no end to join at (also art that is no path).
    if (!a.readPathSegments(static_cast<int16_t>(countA - 1), 1, lastOfA_) ||
        !b.readPathSegments(0, 1, segB_))
        return false;

    // B's seg points from `from` on go after A's first `keptOfA`.
    auto lastA = lastOfA_.front();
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
    if (countB > 1 && !b.readPathSegments(0, countB, segB_))
        return false;
    if (merging) {
        lastA.out = firstB.out;
        firstB.in = lastA.in;
        auto merged = mergeSegPoints(lastA, firstB);
        smoothSegPoint(merged, smoothAngle_);
        segB_.front() = merged;
    }

    if (keptOfA < static_cast<size_t>(countA))
        a.deletePathSegments(static_cast<int16_t>(keptOfA), 1);
    a.setPathSegmentCount(static_cast<int16_t>(total));
    a.writePathSegments(static_cast<int16_t>(keptOfA),
                        std::span<const hdi::core::ArtboardSegPoint>(segB_).subspan(from));

    const AIArtHandle disposed = pathB;
    artB.disposeHostArt();
    if (entryOfB)
        *entryOfB = nullptr;
    else
        forgetDisposedPath(disposed);
    pathB = nullptr;
    return true;
}
