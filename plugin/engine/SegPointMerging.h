#pragma once
// Two seg points that meet at a junction become one.
#include "platform/core/ArtboardPoint.h"
#include "platform/core/ArtboardSegPoint.h"

// (p + q) / 2.
hdi::core::ArtboardPoint midpoint(const hdi::core::ArtboardPoint& p, const hdi::core::ArtboardPoint& q);

// A seg point at the midpoint of the two anchors, with b's in and a's out handle where
// they stand; a handle that is retracted on both seg points is retracted onto the new
// anchor. Never a corner. All comparisons are exact.
hdi::core::ArtboardSegPoint mergeSegPoints(const hdi::core::ArtboardSegPoint& a,
                                           const hdi::core::ArtboardSegPoint& b);
