// Reads bytes as SVG path data. Data that reads, with coordinates that fit single
// precision, must write and read again into as many subpaths.
#include "host/svg/PathData.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {
bool fitsFloat(host::Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= FLT_MAX && std::fabs(p.y) <= FLT_MAX;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const host::PathDataParse parsed = host::parsePathData(text);
    if (parsed.error) {
        if (parsed.error->offset > size || !parsed.subpaths.empty())
            std::abort();
        return 0;
    }
    std::string written;
    for (const host::Subpath& s : parsed.subpaths) {
        for (const host::PathNode& n : s.nodes)
            if (!fitsFloat(n.anchor) || !fitsFloat(n.in) || !fitsFloat(n.out))
                return 0;
        host::appendPathData(written, s.nodes, s.closed);
    }
    const host::PathDataParse again = host::parsePathData(written);
    if (again.error || again.subpaths.size() != parsed.subpaths.size()) {
        std::fprintf(stderr, "written path data does not read back: %s\n", written.c_str());
        std::abort();
    }
    return 0;
}
