#pragma once
// A drawing a person recognises, for the sample: a flower with its centre, stem and
// leaf, a five-pointed star and three rings on the layer "shapes", a wave and a zigzag
// on the layer "lines"; about 800 by 550 pt.
#include "bench/Chain.h"

#include <string>
#include <vector>

namespace bench {

// The outlines, whole; layers index shapeLayers().
std::vector<Chain> shapeChains();
std::vector<std::string> shapeLayers();

} // namespace bench
