/*
 * Closes a path whose ends coincide within the join distance and turn little there, replacing its
 * first and last seg points with one merged, smoothed seg point and rewriting the path as closed.
 */
#include "plugin/engine/PathClosing.h"

#include "plugin/engine/EndMatching.h"
#include "plugin/engine/SegPointMerging.h"
#include "plugin/engine/SegPointSmoothing.h"

using hdi::core::ArtboardPoint;
using hdi::core::ArtboardSegPoint;

void closeIfEndsMeet(AIArtHandle path, double joinDistance, double joinAngle, double smoothAngle) {
    if (!path)
        return;
    const hdi::core::Art art(path);
    if (art.holdsNoArt())
        return;
    auto accessor = art.pathAccessor();
    ArtboardPoint first, last;
    if (!accessor.pathEndAnchors(first, last))
        return;
    // Both tests must pass; the turn is measured with the path as both partners, at its lastFirst
    // end pair.
    if (!first.closeTo(last, joinDistance) || junctionAngle(path, path, EndPairCode::lastFirst) > joinAngle)
        return;

    auto segs = accessor.readPathSegments(0, accessor.pathSegmentCount());
    if (segs.empty())
        return;
    const ArtboardSegPoint firstSeg = segs.front();
    const ArtboardSegPoint lastSeg = segs.back();
    ArtboardSegPoint merged;
    merged.anchor = midpoint(firstSeg.anchor, lastSeg.anchor);
    // The merged point arrives as the last seg point did and leaves as the first did, so both
    // neighbouring curves keep their handles.
    merged.in = lastSeg.in;
    merged.out = firstSeg.out;
    merged.corner = false;
    smoothSegPoint(merged, smoothAngle);
    segs.front() = merged;
    segs.pop_back();

    // The closing curve then runs from the former second-to-last seg point to the merged one.
    accessor.setPathCurveCount(0);
    accessor.writePathSegmentsAsCurves(0, segs);
    accessor.setPathClosed(true);
}
