#pragma once
// SVG path data: the reader of the whole grammar (M L H V C S Q T A Z, absolute and
// relative, implicit repeats) into subpaths of cubic seg points, the builder that shapes
// share with it, and the writer of seg points back to path data.
#include "host/svg/SvgText.h"
#include "host/svg/Transform.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// One seg point in double precision: the anchor, the control point of the curve that
// arrives at it (in) and of the curve that leaves it (out). A line's handles are
// retracted: equal to their anchors.
struct PathNode {
    Vec2 anchor, in, out;
    bool operator==(const PathNode&) const = default;
};

struct Subpath {
    std::vector<PathNode> nodes;
    bool closed = false;
};

// Builds subpaths from drawing commands. Quadratics become their exact cubics and arcs
// cubics of at most 90 degrees each. A closed subpath whose last anchor coincides with
// its first keeps one seg point there, so the closing curve is not a zero-length one.
class PathBuilder {
  public:
    void moveTo(Vec2 p);
    void lineTo(Vec2 p);
    void cubicTo(Vec2 c1, Vec2 c2, Vec2 p);
    void quadTo(Vec2 c, Vec2 p);
    // SVG's endpoint arc: radii, x-axis rotation in degrees, the two flags, the end.
    void arcTo(double rx, double ry, double rotation, bool largeArc, bool sweep, Vec2 p);
    void close();

    Vec2 current() const { return current_; }
    std::vector<Subpath> take() { return std::move(subpaths_); }

  private:
    void startIfClosed();

    std::vector<Subpath> subpaths_;
    Vec2 current_;
    Vec2 start_;
    bool open_ = false;
};

struct PathDataParse {
    std::vector<Subpath> subpaths;   // empty for empty path data
    std::optional<ParseError> error; // where the data breaks the grammar; no subpaths then
};

// Reads path data as a whole: a fault anywhere rejects it, with the offset of the
// character where the grammar broke.
PathDataParse parsePathData(std::string_view text);

// Appends one subpath as path data ("M x y C ... L ... Z"), each coordinate narrowed to
// single precision and written with the fewest digits that read back to the same float.
// A curve whose handles are both retracted is written as a line; a closed subpath's
// closing curve is left to Z when it is a line. Coordinates must be finite floats.
void appendPathData(std::string& out, std::span<const PathNode> nodes, bool closed);

// The shortest text that reads back to the same float ("-0" written as "0").
void appendNumber(std::string& out, float value);

} // namespace host
