/*
 * Turns SVG path data into subpaths of seg points, and writes seg points back out as path data.
 * PathDataReader moves a cursor through the text and hands each argument group to a PathBuilder.
 * The builder tracks the current point, the start of the subpath and whether the last subpath is
 * still open. Any grammar fault is thrown as a Failure and caught only in parsePathData, which
 * returns the offset and message in place of subpaths. appendPathData writes each curve as L or C,
 * and narrows every coordinate to float.
 */
#include "host/svg/PathData.h"

#include <charconv>
#include <cmath>
#include <numbers>

namespace host {

namespace {
Vec2 operator+(Vec2 p, Vec2 q) {
    return {p.x + q.x, p.y + q.y};
}
Vec2 operator-(Vec2 p, Vec2 q) {
    return {p.x - q.x, p.y - q.y};
}
Vec2 operator*(double k, Vec2 p) {
    return {k * p.x, k * p.y};
}

// The signed angle from u to v in radians.
double angleBetween(Vec2 u, Vec2 v) {
    // The cross product is the sine part and the dot product the cosine part, so atan2 gives a
    // signed angle in [-pi, pi]. For example, u=(1,0) and v=(0,1) give atan2(1, 0) = pi/2.
    return std::atan2(u.x * v.y - u.y * v.x, u.x * v.x + u.y * v.y);
}

// An arc of exactly 90 degrees is one cubic; rounding must not make it two.
constexpr double kQuarterTurnSlack = 1e-9;
// cos and sin below this are rounding noise of a multiple of 90 degrees; snapping them
// keeps axis-aligned arcs from writing coordinates like 6.1e-17.
constexpr double kTrigNoise = 1e-15;

// Example: cos(pi/2) comes out near 6.1e-17 and becomes 0, and a value within 1e-15 of -1 becomes
// exactly -1.
double snapped(double v) {
    if (std::fabs(v) < kTrigNoise)
        return 0;
    if (std::fabs(std::fabs(v) - 1) < kTrigNoise)
        return v < 0 ? -1 : 1;
    return v;
}
} // namespace

// The first node of each subpath has retracted handles, and start_ records where close returns to.
void PathBuilder::moveTo(Vec2 p) {
    subpaths_.push_back({});
    subpaths_.back().nodes.push_back({p, p, p});
    current_ = start_ = p;
    open_ = true;
}

void PathBuilder::startIfClosed() {
    // A drawing command after Z begins a new subpath at the closed one's start.
    if (!open_)
        moveTo(current_);
}

void PathBuilder::lineTo(Vec2 p) {
    startIfClosed();
    subpaths_.back().nodes.push_back({p, p, p});
    current_ = p;
}

// The leaving handle c1 is stored on the previous node's out and the arriving handle c2 on the new
// node's in. The new node's out stays retracted until a later cubic sets it.
void PathBuilder::cubicTo(Vec2 c1, Vec2 c2, Vec2 p) {
    startIfClosed();
    auto& nodes = subpaths_.back().nodes;
    nodes.back().out = c1;
    nodes.push_back({p, c2, p});
    current_ = p;
}

// Exact degree elevation puts each cubic handle two thirds of the way from its end toward c.
// Example: p0=(0,0), c=(3,3), p=(6,0) give c1=(2,2) and c2=(4,2).
void PathBuilder::quadTo(Vec2 c, Vec2 p) {
    const Vec2 p0 = current_;
    cubicTo(p0 + (2.0 / 3.0) * (c - p0), p + (2.0 / 3.0) * (c - p), p);
}

void PathBuilder::arcTo(double rx, double ry, double rotation, bool largeArc, bool sweep, Vec2 p) {
    startIfClosed();
    const Vec2 p0 = current_;
    // The arc's implementation notes: coinciding ends omit the arc, a zero radius makes it
    // a line, radii too small to reach are scaled up.
    if (p0 == p)
        return;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    if (rx == 0 || ry == 0) {
        lineTo(p);
        return;
    }
    // fmod keeps the sign, so -450 degrees becomes -90 degrees before the conversion to radians.
    const double phi = std::fmod(rotation, 360.0) * std::numbers::pi / 180.0;
    const double cosPhi = snapped(std::cos(phi));
    const double sinPhi = snapped(std::sin(phi));
    // The half chord is rotated into the ellipse's own axes as (x1, y1), which is the first step
    // of the endpoint-to-center conversion.
    const double dx2 = (p0.x - p.x) / 2;
    const double dy2 = (p0.y - p.y) / 2;
    const double x1 = cosPhi * dx2 + sinPhi * dy2;
    const double y1 = -sinPhi * dx2 + cosPhi * dy2;
    // A lambda above 1 means the radii cannot span the chord. Scaling both radii by sqrt(lambda)
    // makes the chord fit exactly: den then equals rx2*ry2, coef is 0, and the center falls on the
    // chord's midpoint.
    const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double rx2 = rx * rx, ry2 = ry * ry;
    const double den = rx2 * y1 * y1 + ry2 * x1 * x1;
    // fmax absorbs slightly negative rounding. den cannot be 0 here, because x1 = y1 = 0 only when
    // p0 == p, which returned earlier.
    double coef = std::sqrt(std::fmax(0.0, (rx2 * ry2 - den) / den));
    // Of the two ellipses through both ends, equal flags choose the center on the negative side.
    if (largeArc == sweep)
        coef = -coef;
    const double cxp = coef * rx * y1 / ry;
    const double cyp = -coef * ry * x1 / rx;
    const Vec2 center{cosPhi * cxp - sinPhi * cyp + (p0.x + p.x) / 2,
                      sinPhi * cxp + cosPhi * cyp + (p0.y + p.y) / 2};
    // u and v are the directions from the center to the start and to the end, on the unit circle.
    const Vec2 u{(x1 - cxp) / rx, (y1 - cyp) / ry};
    const Vec2 v{(-x1 - cxp) / rx, (-y1 - cyp) / ry};
    const double theta = angleBetween({1, 0}, u);
    double sweepAngle = angleBetween(u, v);
    // The sweep's sign is made to agree with the flag. For example, sweep=1 with an angle of -pi/2
    // becomes 3pi/2.
    if (!sweep && sweepAngle > 0)
        sweepAngle -= 2 * std::numbers::pi;
    else if (sweep && sweepAngle < 0)
        sweepAngle += 2 * std::numbers::pi;
    if (!std::isfinite(theta) || !std::isfinite(sweepAngle) || !std::isfinite(center.x) ||
        !std::isfinite(center.y) || !std::isfinite(rx) || !std::isfinite(ry)) {
        // Only radii near the limits of a double get here; the chord stands in.
        lineTo(p);
        return;
    }
    // Each piece covers at most a quarter turn. A sweep of 3pi/2 gives 3 pieces, and pi/2 plus
    // rounding noise still gives 1 piece because of the slack.
    const int pieces = std::max(
        1, static_cast<int>(std::ceil(std::fabs(sweepAngle) / (std::numbers::pi / 2) - kQuarterTurnSlack)));
    const double step = sweepAngle / pieces;
    // The handle length for a piece of angle step on the unit circle is about 0.5523 for a quarter
    // turn. Scaling it by the ellipse's derivative below sets the handles.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    auto point = [&](double t) {
        const double c = snapped(std::cos(t)), s = snapped(std::sin(t));
        return Vec2{center.x + rx * cosPhi * c - ry * sinPhi * s,
                    center.y + rx * sinPhi * c + ry * cosPhi * s};
    };
    auto derivative = [&](double t) {
        const double c = snapped(std::cos(t)), s = snapped(std::sin(t));
        return Vec2{-rx * cosPhi * s - ry * sinPhi * c, -rx * sinPhi * s + ry * cosPhi * c};
    };
    for (int i = 0; i < pieces; ++i) {
        const double t1 = theta + i * step;
        const double t2 = t1 + step;
        // The last piece ends exactly on p, so that trigonometric rounding cannot drift from the
        // given end.
        const Vec2 end = i == pieces - 1 ? p : point(t2);
        cubicTo(point(t1) + k * derivative(t1), point(t2) - k * derivative(t2), end);
    }
}

// Example: M0 0 L10 0 L10 10 L0 0 Z has four nodes, and the last equals the first. The first node
// takes the last node's in handle, the last node is dropped, and three nodes remain.
void PathBuilder::close() {
    if (!open_)
        return;
    Subpath& s = subpaths_.back();
    s.closed = true;
    if (s.nodes.size() > 1 && s.nodes.back().anchor == s.nodes.front().anchor) {
        s.nodes.front().in = s.nodes.back().in;
        s.nodes.pop_back();
    }
    current_ = start_;
    open_ = false;
}

namespace {
struct Failure {
    size_t offset;
    const char* message;
};

class PathDataReader {
  public:
    explicit PathDataReader(std::string_view text) : text_(text) {}

    // Any leading white space is skipped first. Empty or all-space data gives no subpaths and no
    // error, while anything else must open with a moveto.
    std::vector<Subpath> read() {
        pos_ = skipSpace(text_, 0);
        if (pos_ == text_.size())
            return {};
        if (text_[pos_] != 'M' && text_[pos_] != 'm')
            throw Failure{pos_, "path data must begin with a moveto (M or m)"};
        // command is the one whose implicit repeats apply. afterArguments says whether bare
        // numbers may continue it; it is false before the first group and after Z.
        char command = 0;
        bool afterArguments = false;
        while (true) {
            pos_ = skipSpace(text_, pos_);
            if (pos_ == text_.size())
                break;
            const char c = text_[pos_];
            if (isCommand(c)) {
                command = c;
                ++pos_;
                // Z takes no arguments. Setting previous_ to 'Z' keeps a following S or T from
                // reflecting a control point from before the close.
                if (c == 'Z' || c == 'z') {
                    builder_.close();
                    previous_ = 'Z';
                    afterArguments = false;
                    continue;
                }
                // Every command other than Z needs at least one argument group straight after its
                // letter.
                pos_ = skipSpace(text_, pos_);
                if (!startsNumber(text_, pos_))
                    throw Failure{pos_, "expected a number"};
                arguments(command);
                // Further argument groups of a moveto are linetos.
                if (command == 'M')
                    command = 'L';
                else if (command == 'm')
                    command = 'l';
                afterArguments = true;
                continue;
            }
            if (!afterArguments)
                throw Failure{pos_, startsNumber(text_, pos_) ? "Z takes no numbers" : "expected a command"};
            // A comma between argument groups must be followed by a number, so "L1 2,,3 4" is
            // rejected.
            if (c == ',') {
                pos_ = skipSpace(text_, pos_ + 1);
                if (!startsNumber(text_, pos_))
                    throw Failure{pos_, "expected a number after ','"};
            } else if (!startsNumber(text_, pos_)) {
                throw Failure{pos_, "expected a command or a number"};
            }
            arguments(command);
        }
        return builder_.take();
    }

  private:
    static bool isCommand(char c) {
        switch (c) {
        case 'M':
        case 'm':
        case 'L':
        case 'l':
        case 'H':
        case 'h':
        case 'V':
        case 'v':
        case 'C':
        case 'c':
        case 'S':
        case 's':
        case 'Q':
        case 'q':
        case 'T':
        case 't':
        case 'A':
        case 'a':
        case 'Z':
        case 'z':
            return true;
        default:
            return false;
        }
    }
    // The first argument of a group is already known to start a number. Any later argument first
    // skips the separator before it.
    double number(bool first) {
        if (!first && skipCommaSpace(text_, pos_) && !startsNumber(text_, pos_))
            throw Failure{pos_, "expected a number after ','"};
        double value = 0;
        // An out-of-range number is reported apart from a malformed one. Both carry the offset
        // where the number begins.
        const NumberScan scan = scanNumber(text_, pos_, value);
        if (scan == NumberScan::outOfRange)
            throw Failure{pos_, "number out of range"};
        if (scan != NumberScan::ok)
            throw Failure{pos_, "expected a number"};
        return value;
    }

    // A flag is exactly one character, so "a1 1 0 11 5 5" reads its two flags from "11" without a
    // separator.
    bool flag() {
        skipCommaSpace(text_, pos_);
        if (pos_ < text_.size() && (text_[pos_] == '0' || text_[pos_] == '1'))
            return text_[pos_++] == '1';
        throw Failure{pos_, "expected a flag (0 or 1)"};
    }

    // A relative point is offset from the builder's current point. For C, all three points share
    // one origin, because cubicTo runs only after all of them are read.
    Vec2 point(bool relative, bool first) {
        const double x = number(first);
        const double y = number(false);
        return relative ? Vec2{current().x + x, current().y + y} : Vec2{x, y};
    }

    Vec2 current() const { return builder_.current(); }

    // This mirrors control through about. Example: control (1,1) about (2,2) gives (3,3).
    static Vec2 reflect(Vec2 control, Vec2 about) {
        return {2 * about.x - control.x, 2 * about.y - control.y};
    }

    // One group of arguments of the command, and the segment it draws.
    void arguments(char command) {
        // Every command letter at or above 'a' is lowercase, and subtracting 'a' - 'A' maps it to
        // the uppercase kind.
        const bool relative = command >= 'a';
        const char kind = relative ? char(command - 'a' + 'A') : command;
        switch (kind) {
        case 'M':
            builder_.moveTo(point(relative, true));
            previous_ = 'M';
            break;
        case 'L':
            builder_.lineTo(point(relative, true));
            previous_ = 'L';
            break;
        case 'H': {
            const double x = number(true);
            builder_.lineTo({relative ? current().x + x : x, current().y});
            previous_ = 'L';
            break;
        }
        case 'V': {
            const double y = number(true);
            builder_.lineTo({current().x, relative ? current().y + y : y});
            previous_ = 'L';
            break;
        }
        case 'C': {
            const Vec2 c1 = point(relative, true);
            const Vec2 c2 = point(relative, false);
            const Vec2 p = point(relative, false);
            builder_.cubicTo(c1, c2, p);
            lastControl_ = c2;
            previous_ = 'C';
            break;
        }
        case 'S': {
            // S reflects the last second control only after C or S. Otherwise its first control is
            // the current point.
            const Vec2 c1 = previous_ == 'C' ? reflect(lastControl_, current()) : current();
            const Vec2 c2 = point(relative, true);
            const Vec2 p = point(relative, false);
            builder_.cubicTo(c1, c2, p);
            lastControl_ = c2;
            previous_ = 'C';
            break;
        }
        case 'Q': {
            const Vec2 c = point(relative, true);
            const Vec2 p = point(relative, false);
            builder_.quadTo(c, p);
            // T stores its implied control, so each T in a chain of Ts reflects the one before it.
            lastControl_ = c;
            previous_ = 'Q';
            break;
        }
        case 'T': {
            const Vec2 c = previous_ == 'Q' ? reflect(lastControl_, current()) : current();
            const Vec2 p = point(relative, true);
            builder_.quadTo(c, p);
            lastControl_ = c;
            previous_ = 'Q';
            break;
        }
        case 'A': {
            const double rx = number(true);
            const double ry = number(false);
            const double rotation = number(false);
            const bool largeArc = flag();
            const bool sweep = flag();
            const Vec2 p = point(relative, false);
            builder_.arcTo(rx, ry, rotation, largeArc, sweep, p);
            previous_ = 'A';
            break;
        }
        default:
            break;
        }
    }

    std::string_view text_;
    size_t pos_ = 0;
    PathBuilder builder_;
    Vec2 lastControl_;
    // The kind of the last segment: 'C' (C or S) and 'Q' (Q or T) let S and T reflect.
    char previous_ = 0;
};
} // namespace

// When a Failure is thrown, read never returns, so the result holds no subpaths, only the offset
// and message.
PathDataParse parsePathData(std::string_view text) {
    PathDataParse result;
    try {
        result.subpaths = PathDataReader(text).read();
    } catch (const Failure& f) {
        result.subpaths.clear();
        result.error = ParseError{f.offset, f.message};
    }
    return result;
}

void appendNumber(std::string& out, float value) {
    // -0 compares equal to 0, and assigning 0 replaces it with +0.
    if (value == 0)
        value = 0; // no "-0"
    char buffer[32];
    // to_chars without a format writes the shortest text that reads back to the same float. If it
    // fails, nothing is appended.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec == std::errc())
        out.append(buffer, end);
}

void appendPathData(std::string& out, std::span<const PathNode> nodes, bool closed) {
    if (nodes.empty())
        return;
    auto point = [&](Vec2 p) {
        appendNumber(out, static_cast<float>(p.x));
        out += ' ';
        appendNumber(out, static_cast<float>(p.y));
    };
    auto curve = [&](const PathNode& from, const PathNode& to) {
        // Both handles retracted means a straight segment, so L is written with just the end
        // anchor.
        if (from.out == from.anchor && to.in == to.anchor) {
            out += " L";
            point(to.anchor);
            return;
        }
        out += " C";
        point(from.out);
        out += ' ';
        point(to.in);
        out += ' ';
        point(to.anchor);
    };
    // A space separates this subpath from text already in out, unless out is empty or already ends
    // in a space.
    if (!out.empty() && out.back() != ' ')
        out += ' ';
    out += 'M';
    point(nodes[0].anchor);
    for (size_t i = 1; i < nodes.size(); ++i)
        curve(nodes[i - 1], nodes[i]);
    if (closed) {
        const PathNode& last = nodes.back();
        const PathNode& first = nodes.front();
        // The closing segment is written only when it is a curve, since Z draws the straight one.
        // A lone node with extended handles curves back onto itself.
        if (nodes.size() > 1 && !(last.out == last.anchor && first.in == first.anchor))
            curve(last, first);
        else if (nodes.size() == 1 && !(first.out == first.anchor && first.in == first.anchor))
            curve(first, first);
        out += " Z";
    }
}

} // namespace host
