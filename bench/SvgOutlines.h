#pragma once
// Outlines taken from an existing SVG drawing, read with the host's own reader.
#include "bench/Chain.h"

#include <filesystem>
#include <string>
#include <vector>

namespace bench {

struct SvgOutlines {
    std::vector<Chain> chains;       // one per subpath, in file order
    std::vector<std::string> layers; // one per id, in the order asked for (or met)
};

// Every subpath of the paths whose element id (or whose compound path's id) is listed, or
// of every path with an id when none is listed, scaled about the drawing's origin and
// moved so that the outlines start 10 pt from the top left. Each id becomes a layer of
// that name, its chains named after it. Throws host::InputError when the file cannot be
// read and std::runtime_error for a listed id that names no path.
SvgOutlines readSvgOutlines(const std::filesystem::path& file, const std::vector<std::string>& ids,
                            double scale);

} // namespace bench
