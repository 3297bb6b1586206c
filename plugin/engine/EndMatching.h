#pragma once
// Which end of path A meets which end of path B, and how sharply the joined path would
// turn there.
#include "platform/core/Angle.h"
#include "platform/core/Art.h"
#include "plugin/engine/PathEnds.h"

#include <cstdint>

// The pair of ends that meet, named by A's end and then B's. tryJoinPair reverses A for
// firstFirst, A and then B for firstLast, and B for lastLast, so that A's last anchor
// meets B's first.
enum class EndPairCode : int16_t { none = 0, firstFirst = 1, lastFirst = 2, firstLast = 3, lastLast = 4 };

// The nearest pair of ends (ties go to the lower code) when it lies within joinDistance
// points and its junction angle is within joinAngle degrees, both inclusive; none
// otherwise, and none when either art is no path with seg points. Only the nearest pair
// is judged.
EndPairCode matchNearestEnds(AIArtHandle pathA, AIArtHandle pathB, double joinDistance, double joinAngle);
// The same for paths whose end anchors the caller already holds (exactly as
// pathEndAnchors gives them): only the junction angle is read from the host, and only
// when the nearest ends lie within joinDistance and joinAngle lets not every turn through.
EndPairCode matchNearestEnds(AIArtHandle pathA, AIArtHandle pathB, const PathEnds& endsA,
                             const PathEnds& endsB, double joinDistance, double joinAngle);

// How far the joined path turns, in whole degrees 0 .. 180 (truncated toward zero), when
// it arrives along A at the matched end and leaves along B. 0 for EndPairCode::none; 180
// when the turn cannot be computed (coordinates that are not finite).
double junctionAngle(AIArtHandle pathA, AIArtHandle pathB, EndPairCode code);

// The directions of travel at the path's first and last anchor, from its first anchor
// toward its last. Neither is set for a null handle or a path without curves.
void pathEndTangents(AIArtHandle path, hdi::core::Angle& start, hdi::core::Angle& end);
