#pragma once
#include <cstdint>

namespace hdi::core {

// How a label or a field places its text; the framework's codes.
enum TextAlignment : int32_t {
    kLeftAlignment = 10,
    kCenterAlignment = 20,
    kRightAlignment = 30,
};

} // namespace hdi::core
