#pragma once
// One long stroke for the benchmarks: an open spiral of smooth cubic curves whose turns
// lie far enough apart that only the two ends of each cut meet.
#include "bench/Chain.h"

#include <cstddef>
#include <string>
#include <vector>

namespace bench {

// A spiral of about length pt on the layer spiralLayers()[0], its turns 6 pt apart.
Chain spiralChain(double length);
std::vector<std::string> spiralLayers();

} // namespace bench
