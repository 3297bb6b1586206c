#pragma once
// Drawings of two-point fragments: random polyline strokes cut at every vertex, each
// stroke in its own cell of a grid so that only its own fragments meet.
#include "bench/Drawing.h"
#include "bench/Random.h"

#include <cstddef>

namespace bench {

// Exactly fragments straight lines (M x y L x y) over three layers, cut from strokes of 10
// to 40 segments (fewer for large gaps) that turn by at most 30 degrees at each vertex, in
// cells of 100 pt. Throws std::invalid_argument when the settings' largest gap is too
// large for a stroke to fit its cell.
Drawing randomStrokes(size_t fragments, const CutSettings& settings, Random& random);

} // namespace bench
