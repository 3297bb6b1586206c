#pragma once
// Drawings of any size for benchmarks: random closed outlines and open chains, each in
// its own cell of a grid so that only its own fragments meet.
#include "bench/Drawing.h"
#include "bench/Random.h"

#include <cstddef>

namespace bench {

// Exactly fragments open fragments over three layers: star-shaped closed outlines cut into
// 1 to 8 fragments and meandering open chains cut into 2 to 8, of lines and curves with
// smooth and corner vertices, in cells of 100 pt.
Drawing randomDrawing(size_t fragments, const CutSettings& settings, Random& random);

} // namespace bench
