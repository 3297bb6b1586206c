#pragma once
// Writing a drawing of fragments as plain SVG, the way a drawing program exports one.
#include "bench/Drawing.h"

#include <string>

namespace bench {

// An XML declaration; a comment holding the command that made the file and another
// holding the description, when there is one; the root with its namespace and a viewBox
// around everything drawn; a <desc> with the description and the drawing's summary; one
// top-level <g> per layer that has fragments, each fragment a <path> with an id, its
// path data (coordinates to 0.01 pt) and a stroke style without fill. Text that a comment
// cannot hold ("--") is broken up there.
std::string fragmentSvg(const Drawing& drawing, const std::string& command, const std::string& description);

} // namespace bench
