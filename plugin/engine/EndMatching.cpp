#include "plugin/engine/EndMatching.h"

#include <cmath>
#include <cstdlib>

using hdi::core::Angle;
using hdi::core::ArtboardPoint;

EndPairCode matchNearestEnds(AIArtHandle pathA, AIArtHandle pathB, double joinDistance, double joinAngle) {
    ArtboardPoint aFirst, aLast, bFirst, bLast;
    if (!hdi::core::Art(pathA).pathAccessor().pathEndAnchors(aFirst, aLast) ||
        !hdi::core::Art(pathB).pathAccessor().pathEndAnchors(bFirst, bLast))
        return EndPairCode::none;

    const double distances[4] = {aFirst.distanceTo(bFirst), aLast.distanceTo(bFirst),
                                 aFirst.distanceTo(bLast), aLast.distanceTo(bLast)};
    int nearest = 0;
    for (int i = 1; i < 4; ++i) {
        if (distances[i] < distances[nearest]) // strictly: a tie keeps the lower code
            nearest = i;
    }
    const auto code = static_cast<EndPairCode>(nearest + 1);
    if (distances[nearest] <= joinDistance && junctionAngle(pathA, pathB, code) <= joinAngle)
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
    const auto accessor = hdi::core::Art(path).pathAccessor();
    const auto first = accessor.pathCurveAt(0);
    // An index past the last curve yields the last one (the closing curve when closed).
    const auto last = accessor.pathCurveAt(accessor.pathCurveCount());
    if (!first || !last)
        return;
    start = first->tangentAt(0);
    end = last->tangentAt(1);
}
