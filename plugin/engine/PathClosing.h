#pragma once
// Closing a path whose own two ends have come to meet.
#include "platform/core/Art.h"

// Closes the path when its first and last anchor lie within joinDistance points on both
// axes (strict; 0 asks for coinciding anchors) and it turns there by at most joinAngle
// degrees: the two end seg points become one at their midpoint, smoothed by smoothAngle.
// Does nothing for a null handle, art that is gone or no path, or a path without seg points.
void closeIfEndsMeet(AIArtHandle path, double joinDistance, double joinAngle, double smoothAngle);
