#pragma once
// A fan of straight lines from one point: every inner end of the drawing lies in one
// place, the case where a join has the most candidate ends at a single spot.
#include "bench/Drawing.h"
#include "bench/Random.h"

#include <cstddef>

namespace bench {

// count lines on the layer "fan", each drawn from the centre out to a circle of radius
// count / 2 pt (at least 10 pt) on which their outer ends are evenly spread, at least 3 pt
// apart; shuffled. Its summary says only that, nothing of what a join makes of it.
Drawing fanLines(size_t count, Random& random);

} // namespace bench
