#pragma once
// Straightening the handles of a seg point where the path turns only a little.
#include "platform/core/ArtboardSegPoint.h"

// When the path turns at the anchor by at most four times smoothAngle degrees
// (inclusive), puts both handles on one line through the anchor, parallel to the chord
// from the in to the out handle, keeping their lengths, and clears the corner flag.
// A seg point with a retracted handle is never changed; the anchor never moves.
void smoothSegPoint(hdi::core::ArtboardSegPoint& segPoint, double smoothAngle);
