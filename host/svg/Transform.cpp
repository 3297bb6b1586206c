/*
 * Builds affine transforms from the text of SVG's transform attribute. parseTransformList reads
 * function names and their numbers with the shared SVG text scanners, checks each argument count
 * against the functions table, and turns each function into a Transform through the named
 * constructors. It composes the functions left to right with operator*. On the first grammar error
 * the result falls back to the identity, with the offset and message of the error. inverse gives
 * the reverse mapping, or nothing for singular or overflowing matrices.
 */
#include "host/svg/Transform.h"

#include <cmath>
#include <numbers>
#include <string>

namespace host {

namespace {
// cos and sin of an angle in degrees, exact at multiples of 90.
std::pair<double, double> cosSin(double degrees) {
    // std::fmod keeps the sign of degrees, so turns lies in (-360, 360) and each quarter turn has
    // a positive and a negative spelling: 450 gives 90 and {0, 1}, and -90 gives {0, -1}; -360
    // gives -0, which still equals 0.
    const double turns = std::fmod(degrees, 360.0);
    if (turns == 0)
        return {1, 0};
    if (turns == 90 || turns == -270)
        return {0, 1};
    if (turns == 180 || turns == -180)
        return {-1, 0};
    if (turns == 270 || turns == -90)
        return {0, -1};
    // Any other angle goes through the library functions in radians, with their rounding.
    const double r = turns * std::numbers::pi / 180.0;
    return {std::cos(r), std::sin(r)};
}

struct Function {
    std::string_view name;
    int minArgs;
    int maxArgs; // rotate takes 1 or 3, checked apart
};
constexpr Function functions[] = {{"matrix", 6, 6}, {"translate", 1, 2}, {"scale", 1, 2},
                                  {"rotate", 1, 3}, {"skewX", 1, 1},     {"skewY", 1, 1}};

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
} // namespace

Transform Transform::rotate(double degrees) {
    auto [c, s] = cosSin(degrees);
    // The columns are (cos, sin) and (-sin, cos), so rotate(90) maps (1, 0) to (0, 1).
    return {c, s, -s, c, 0, 0};
}

Transform Transform::skewX(double degrees) {
    auto [c, s] = cosSin(degrees);
    // The shear factor is the tangent, taken as sin over cos from cosSin.
    return {1, 0, s / c, 1, 0, 0};
}

Transform Transform::skewY(double degrees) {
    auto [c, s] = cosSin(degrees);
    return {1, s / c, 0, 1, 0, 0};
}

std::optional<Transform> Transform::inverse() const {
    // The inverse of the 2x2 part is its adjugate over det, and the translation is carried back
    // through it; for scale(2, 4) det is 8 and the inverse is scale(0.5, 0.25).
    const double det = a * d - b * c;
    if (det == 0 || !std::isfinite(det))
        return std::nullopt;
    Transform inv{d / det, -b / det, -c / det, a / det, (c * f - d * e) / det, (b * e - a * f) / det};
    // A tiny but nonzero det can still push an entry past the double range, so each one is
    // checked.
    for (double v : {inv.a, inv.b, inv.c, inv.d, inv.e, inv.f})
        if (!std::isfinite(v))
            return std::nullopt;
    return inv;
}

Transform operator*(const Transform& l, const Transform& r) {
    // The 3x3 product with the implicit bottom row; translate(10, 0) * scale(2, 2) has a = d = 2
    // and e = 10, mapping (1, 0) to (12, 0).
    return {l.a * r.a + l.c * r.b, l.b * r.a + l.d * r.b,       l.a * r.c + l.c * r.d,
            l.b * r.c + l.d * r.d, l.a * r.e + l.c * r.f + l.e, l.b * r.e + l.d * r.f + l.f};
}

TransformParse parseTransformList(std::string_view text) {
    TransformParse result;
    // Every error resets the transform to the identity, so a caller that ignores error still gets
    // a defined value.
    auto fail = [&](size_t offset, std::string message) {
        result.transform = Transform{};
        result.error = ParseError{offset, std::move(message)};
        return result;
    };
    size_t pos = skipSpace(text, 0);
    size_t end = text.size();
    // Trailing space is trimmed only so that a padded "none" is recognized; the loop below passes
    // over it on its own.
    while (end > pos && isSvgSpace(text[end - 1]))
        --end;
    if (text.substr(pos, end - pos) == "none")
        return result;
    bool first = true;
    while (true) {
        // Functions may be separated by a comma, by space or by nothing; a comma with nothing
        // after it is an error.
        const bool comma = !first && skipCommaSpace(text, pos);
        pos = skipSpace(text, pos);
        if (pos == text.size()) {
            if (comma)
                return fail(pos, "expected a transform function after ','");
            break;
        }
        first = false;
        const size_t nameBegin = pos;
        while (pos < text.size() && isLetter(text[pos]))
            ++pos;
        const std::string_view name = text.substr(nameBegin, pos - nameBegin);
        const Function* function = nullptr;
        // Matching is exact and case-sensitive, so "Rotate" fails here.
        for (const Function& f : functions)
            if (f.name == name)
                function = &f;
        if (!function)
            return fail(nameBegin, "expected matrix, translate, scale, rotate, skewX or skewY");
        pos = skipSpace(text, pos);
        if (pos == text.size() || text[pos] != '(')
            return fail(pos, "expected '(' after " + std::string(name));
        pos = skipSpace(text, pos + 1);
        double args[6] = {};
        int count = 0;
        // The first number needs no separator. Later ones need a comma or space unless the text
        // there starts a number.
        while (true) {
            if (count > 0) {
                const bool separated = skipCommaSpace(text, pos);
                if (!separated && pos < text.size() && text[pos] == ')')
                    break;
                if (!separated && !startsNumber(text, pos))
                    return fail(pos, "expected a number or ')'");
            }
            // The check comes before the read, so args never takes a seventh value.
            if (count == 6)
                return fail(pos, std::string(name) + " takes at most " + std::to_string(function->maxArgs) +
                                     " numbers");
            const NumberScan scan = scanNumber(text, pos, args[count]);
            if (scan == NumberScan::outOfRange)
                return fail(pos, "number out of range");
            if (scan != NumberScan::ok)
                return fail(pos, "expected a number");
            ++count;
        }
        // The inner loop leaves only at ')', so this steps past it.
        ++pos; // ')'
        // rotate's table range of 1 to 3 would let 2 through, so 2 is rejected apart.
        if (count < function->minArgs || count > function->maxArgs || (name == "rotate" && count == 2))
            return fail(nameBegin, std::string(name) + " takes " +
                                       (name == "matrix"         ? "6 numbers"
                                        : name == "rotate"       ? "1 or 3 numbers"
                                        : function->maxArgs == 2 ? "1 or 2 numbers"
                                                                 : "1 number") +
                                       ", not " + std::to_string(count));
        Transform t;
        if (name == "matrix")
            t = {args[0], args[1], args[2], args[3], args[4], args[5]};
        else if (name == "translate")
            t = Transform::translate(args[0], count == 2 ? args[1] : 0);
        else if (name == "scale")
            t = Transform::scale(args[0], count == 2 ? args[1] : args[0]);
        else if (name == "rotate")
            t = count == 3 ? Transform::translate(args[1], args[2]) * Transform::rotate(args[0]) *
                                 Transform::translate(-args[1], -args[2])
                           : Transform::rotate(args[0]);
        else if (name == "skewX")
            t = Transform::skewX(args[0]);
        else
            t = Transform::skewY(args[0]);
        // Multiplying on the right makes each later function act first on points: "translate(10
        // 20) rotate(90)" maps (1, 0) to (0, 1) and then to (10, 21).
        result.transform = result.transform * t;
    }
    return result;
}

} // namespace host
