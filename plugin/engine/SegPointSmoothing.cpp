/*
 * Aligns a seg point's handles on one line when the path bends only slightly at its anchor.
 */
#include "plugin/engine/SegPointSmoothing.h"

using hdi::core::Angle;

void smoothSegPoint(hdi::core::ArtboardSegPoint& s, double smoothAngle) {
    if (s.in.equals(s.anchor) || s.anchor.equals(s.out))
        return;
    const Angle arriving = s.in.angleTo(s.anchor).normalizedPositive();
    const Angle leaving = s.anchor.angleTo(s.out).normalizedPositive();
    // Halved twice: the smoothing angle is compared with a quarter of the turn.
    const Angle bend = arriving.absoluteDifference(leaving).dividedBy(2).dividedBy(2);
    if (bend.degrees() > smoothAngle)
        return;
    const Angle direction = s.in.angleTo(s.out);
    const double inLength = s.anchor.distanceTo(s.in);
    const double outLength = s.anchor.distanceTo(s.out);
    s.in = s.anchor.pointAt(-inLength, direction);
    s.out = s.anchor.pointAt(outLength, direction);
    s.corner = false;
}
