#pragma once
// The first and the last anchor of an open path, as PathAccessor::pathEndAnchors gives them.
#include "platform/core/ArtboardPoint.h"

#include <utility>

struct PathEnds {
    hdi::core::ArtboardPoint first, last;

    // After the path has been reversed.
    void turnRound() { std::swap(first, last); }
};
