#include "plugin/engine/EndMatching.h"

#include "platform/core/Bezier.h"

#include <cmath>
#include <cstdlib>

using hdi::core::Angle;
using hdi::core::ArtboardPoint;

namespace {
// junctionAngle never exceeds this, so a join angle of at least this lets every turn through.
constexpr double kWidestTurn = 180.0;
} // namespace

EndPairCode matchNearestEnds(AIArtHandle pathA, AIArtHandle pathB, double joinDistance, double joinAngle) {
    PathEnds endsA, endsB;
    if (!hdi::core::Art(pathA).pathAccessor().pathEndAnchors(endsA.first, endsA.last) ||
        !hdi::core::Art(pathB).pathAccessor().pathEndAnchors(endsB.first, endsB.last))
        return EndPairCode::none;
    return matchNearestEnds(pathA, pathB, endsA, endsB, joinDistance, joinAngle);
}

EndPairCode matchNearestEnds(AIArtHandle pathA, AIArtHandle pathB, const PathEnds& endsA,
                             const PathEnds& endsB, double joinDistance, double joinAngle) {
    const double distances[4] = {endsA.first.distanceTo(endsB.first), endsA.last.distanceTo(endsB.first),
                                 endsA.first.distanceTo(endsB.last), endsA.last.distanceTo(endsB.last)};
    int nearest = 0;
    for (int i = 1; i < 4; ++i) {
        if (distances[i] < distances[nearest]) // strictly: a tie keeps the lower code
            nearest = i;
    }
    const auto code = static_cast<EndPairCode>(nearest + 1);
    if (!(distances[nearest] <= joinDistance))
        return EndPairCode::none;
    if (joinAngle >= kWidestTurn || junctionAngle(pathA, pathB, code) <= joinAngle)
        return code;
    return EndPairCode::none;
}

double junctionAngle(AIArtHandle pathA, AIArtHandle pathB, EndPairCode code) {
    Angle aStart, aEnd, bStart, bEnd;
    pathEndTangents(pathA, aStart, aEnd);
    pathEndTangents(pathB, bStart, bEnd);

    Angle turn;
    switch (code) {
    case EndPairCode::firstFirst: // A reversed arrives along aStart + pi, B leaves along bStart
        turn = bStart;
        turn.addAssign(Angle::halfTurn());
        turn = turn.minus(aStart);
        break;
    case EndPairCode::lastFirst:
        turn = bStart.minus(aEnd);
        break;
    case EndPairCode::firstLast: // both reversed: the two half turns cancel
        turn = bEnd.minus(aStart);
        break;
    case EndPairCode::lastLast: // B reversed leaves along bEnd + pi
        turn = bEnd;
        turn.addAssign(Angle::halfTurn());
        turn = turn.minus(aEnd);
        break;
    case EndPairCode::none:
    default:
        return 0.0;
    }
    const double degrees = turn.normalizedSigned().degrees();
    if (!std::isfinite(degrees))
        return 180.0;
    const auto whole = static_cast<int16_t>(degrees); // truncates toward zero
    return static_cast<double>(std::abs(whole));
}

void pathEndTangents(AIArtHandle path, Angle& start, Angle& end) {
    if (!path)
        return;
    // The first curve and the last (pathCurveAt with the index pathCurveCount, which yields
    // the last one: the closing curve when closed), read together.
    hdi::core::Bezier first, last;
    if (!hdi::core::Art(path).pathAccessor().pathEndCurves(first, last))
        return;
    start = first.tangentAt(0);
    end = last.tangentAt(1);
}
