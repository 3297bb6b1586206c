#pragma once
// Joining one open path onto the end of another.
#include "platform/core/Art.h"
#include "platform/core/ArtboardSegPoint.h"
#include "plugin/engine/PathEnds.h"

#include <cstdint>
#include <vector>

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

// tryJoinPair and joinPathPair for a loop that tries many pairs with the same parameters:
// it keeps its seg-point buffer from one attempt to the next, takes the end anchors the
// loop already holds instead of asking the host for them, and forgets a disposed partner
// through its candidate entry instead of searching the lists.
class PairJoiner {
  public:
    PairJoiner(double joinDistance, double joinAngle, double smoothAngle, double straightTolerance);

    // tryJoinPair(A, B) for A and B that are live paths (candidate entries are). endsA
    // and endsB must be the paths' end anchors as pathEndAnchors gives them; they follow
    // the paths as these turn round, and on success endsA holds A's new ends. entryOfB is
    // B's entry in a candidate list, which must be the only one of B in both lists: it
    // becomes null when B is disposed (null: the first entry of B in each list does, as
    // joinPathPair says).
    bool tryJoin(AIArtHandle pathA, PathEnds& endsA, AIArtHandle& pathB, PathEnds& endsB,
                 AIArtHandle* entryOfB);

    // joinPathPair(A, B) for live paths, forgetting B as tryJoin does; on success endsA,
    // when given, becomes A's new ends. Only A's tail is rewritten: its last seg point
    // gives way to the merged one and B's seg points follow.
    bool join(AIArtHandle pathA, AIArtHandle& pathB, AIArtHandle* entryOfB, PathEnds* endsA = nullptr);

  private:
    double joinDistance_, joinAngle_, smoothAngle_, straightTolerance_;
    std::vector<hdi::core::ArtboardSegPoint> lastOfA_, segB_;
};
