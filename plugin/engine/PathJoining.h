#pragma once
// Joining one open path onto the end of another.
#include "platform/core/Art.h"

#include <cstdint>

// Most seg points a joined path may have (inclusive); more are refused with
// kTooManyPointsMessage.
inline constexpr int kMaxJoinedSegPoints = 32000;
inline constexpr const char* kTooManyPointsMessage =
    "Joining paths would create too many points for one path object.";

// Matches the nearest ends of A and B (matchNearestEnds), reverses A, B or both so that
// A's last anchor meets B's first, and joins B onto A (joinPathPair). False when no ends
// match or the join is refused; a reversal made before a refusal stays. On success B is
// null. A is never changed.
bool tryJoinPair(const AIArtHandle& pathA, AIArtHandle& pathB, double joinDistance, double joinAngle,
                 double smoothAngle, double straightTolerance);

// Appends B's seg points to A, merging A's last and B's first seg point at their midpoint
// when they lie within joinDistance points (inclusive), dropping that point too when the
// two straight segments meeting there point the same way within straightTolerance
// degrees, and smoothing it by smoothAngle. A keeps its handle and closed state; B is
// disposed, forgotten in the candidate lists and set to null. False, with nothing
// written, when A and B are the same path, either has no seg point, or the result would
// pass kMaxJoinedSegPoints (after the alert).
bool joinPathPair(AIArtHandle pathA, AIArtHandle& pathB, double smoothAngle, double joinDistance,
                  double straightTolerance);
