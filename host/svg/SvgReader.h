#pragma once
// Reading an SVG drawing into the host's document model.
#include "host/document/Document.h"

#include <memory>
#include <string>

namespace host {

// Each top-level <g> of the root is a layer, first in the file first; content outside
// them goes to one implicit layer after those. Paths, lines, polylines, polygons,
// rectangles, circles and ellipses become paths (a <path> of several subpaths a compound
// path), <g> below the top a group, everything else other art. An element is SVG's when its
// prefix is bound to SVG's namespace where it stands, or when it is in no namespace (as in a
// drawing that declares none); elements of other vocabularies are not art, nor what they
// hold. Coordinates are the root's user units with y negated. Throws InputError naming file
// (the name given), line and column when the text is not well-formed XML, not SVG, or breaks
// the grammar of path data, point lists or transforms; naming only file when the drawing is
// compressed (gzip, bzip2, xz, zstd or zip). Takes time and memory in proportion to source.
std::unique_ptr<Document> readSvg(std::string source, const std::string& file);

} // namespace host
