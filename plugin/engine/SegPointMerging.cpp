/*
 * Merges two seg points that meet at a junction into one at the midpoint of their anchors.
 */
#include "plugin/engine/SegPointMerging.h"

using hdi::core::ArtboardPoint;
using hdi::core::ArtboardSegPoint;

ArtboardPoint midpoint(const ArtboardPoint& p, const ArtboardPoint& q) {
    return p.plus(q).dividedBy(2);
}

ArtboardSegPoint mergeSegPoints(const ArtboardSegPoint& a, const ArtboardSegPoint& b) {
    ArtboardSegPoint merged;
    merged.anchor = midpoint(a.anchor, b.anchor);
    // Equality is exact: a handle retracted on only one of the two seg points keeps b's in or a's
    // out handle as it stands.
    const bool inRetracted = a.in.equals(a.anchor) && b.in.equals(b.anchor);
    const bool outRetracted = a.out.equals(a.anchor) && b.out.equals(b.anchor);
    merged.in = inRetracted ? merged.anchor : b.in;
    merged.out = outRetracted ? merged.anchor : a.out;
    merged.corner = false;
    return merged;
}
