#pragma once
// Writing a document back to SVG, changing only what changed since it was read.
#include "host/document/Document.h"

#include <string>

namespace host {

// The document's source with each changed path's geometry written as the d of its own
// element, in that element's user space (a changed <line>, <polyline>, <polygon>, <rect>,
// <circle> or <ellipse> becomes a <path> with its other attributes kept), and the
// element of each disposed art object removed with the indentation before it. Every
// other byte is written as it was read. Throws std::runtime_error, writing nothing, when a
// changed path cannot be expressed in its element's user space (a singular transform, or
// coordinates there beyond single precision).
std::string writeSvg(const Document& document);

} // namespace host
