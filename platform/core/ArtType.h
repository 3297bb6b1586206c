#pragma once
// The framework's codes for the kinds of art.
#include <cstdint>

namespace hdi::core {

enum class ArtType : int16_t {
    unknown = 0, // empty wrapper, or art the host cannot tell
    group = 100,
    path = 110,
    compoundPath = 120,
    other = 190 // text, images, references and the like
};

} // namespace hdi::core
