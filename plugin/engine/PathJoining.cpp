#include "plugin/engine/PathJoining.h"

#include "platform/core/Alert.h"
#include "platform/core/Angle.h"
#include "platform/core/Bezier.h"
#include "plugin/engine/CandidateLists.h"
#include "plugin/engine/EndMatching.h"
#include "plugin/engine/SegPointMerging.h"
#include "plugin/engine/SegPointSmoothing.h"

#include <optional>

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
    const EndPairCode code = matchNearestEnds(pathA, pathB, joinDistance, joinAngle);
    if (code == EndPairCode::none)
        return false;
    auto a = hdi::core::Art(pathA).pathAccessor();
    auto b = hdi::core::Art(pathB).pathAccessor();
    switch (code) {
    case EndPairCode::firstFirst:
        a.reversePath();
        break;
    case EndPairCode::firstLast:
        a.reversePath();
        b.reversePath();
        break;
    case EndPairCode::lastLast:
        b.reversePath();
        break;
    case EndPairCode::lastFirst:
    case EndPairCode::none:
        break;
    }
    return joinPathPair(pathA, pathB, smoothAngle, joinDistance, straightTolerance);
}

bool joinPathPair(AIArtHandle pathA, AIArtHandle& pathB, double smoothAngle, double joinDistance,
                  double straightTolerance) {
    if (pathA == pathB)
        return false;
    hdi::core::Art artB(pathB);
    auto a = hdi::core::Art(pathA).pathAccessor();
    auto b = artB.pathAccessor();

    const int16_t countA = a.pathSegmentCount();
    const int16_t countB = b.pathSegmentCount();
    const bool mergeStraights = straightsContinue(a.pathCurveAt(static_cast<int16_t>(countA - 2)),
                                                  b.pathCurveAt(0), joinDistance, straightTolerance);

    auto segA = a.readPathSegments(0, countA);
    auto segB = b.readPathSegments(0, countB);
    // A path without seg points has no end to join at (also art that is no path).
    if (segA.empty() || segB.empty())
        return false;

    auto lastA = segA.back();
    auto firstB = segB.front();
    if (lastA.anchor.distanceTo(firstB.anchor) <= joinDistance) {
        lastA.out = firstB.out;
        firstB.in = lastA.in;
        auto merged = mergeSegPoints(lastA, firstB);
        smoothSegPoint(merged, smoothAngle);
        segA.pop_back();
        segB.front() = merged;
        if (mergeStraights)
            segB.erase(segB.begin());
    }

    const size_t total = segA.size() + segB.size();
    if (total > static_cast<size_t>(kMaxJoinedSegPoints)) {
        hdi::core::showAlert(kTooManyPointsMessage);
        return false;
    }

    segA.insert(segA.end(), segB.begin(), segB.end());
    a.deletePathSegments(0, a.pathSegmentCount());
    a.setPathSegmentCount(static_cast<int16_t>(total));
    a.writePathSegments(0, segA);

    const AIArtHandle disposed = pathB;
    artB.disposeHostArt();
    forgetDisposedPath(disposed);
    pathB = nullptr;
    return true;
}
