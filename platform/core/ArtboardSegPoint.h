#pragma once
// One seg point of a path, in artboard coordinates.
#include "platform/core/ArtboardPoint.h"

namespace hdi::core {

struct ArtboardSegPoint {
    ArtboardPoint anchor;
    ArtboardPoint in;  // control point of the curve that arrives at the anchor
    ArtboardPoint out; // control point of the curve that leaves the anchor
    bool corner = false;

    friend bool operator==(const ArtboardSegPoint&, const ArtboardSegPoint&) = default;
};

} // namespace hdi::core
