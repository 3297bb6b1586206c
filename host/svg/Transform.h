#pragma once
// Affine transforms of SVG user space and the reader of the transform attribute
// (matrix, translate, scale, rotate, skewX, skewY).
#include "host/svg/SvgText.h"

#include <optional>
#include <string_view>

namespace host {

struct Vec2 {
    double x = 0;
    double y = 0;
    bool operator==(const Vec2&) const = default;
};

// The matrix [a c e; b d f; 0 0 1]: x' = a·x + c·y + e, y' = b·x + d·y + f.
struct Transform {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    static Transform translate(double tx, double ty) { return {1, 0, 0, 1, tx, ty}; }
    static Transform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Multiples of 90 degrees are exact, so a rotated rectangle keeps exact coordinates.
    static Transform rotate(double degrees);
    static Transform skewX(double degrees);
    static Transform skewY(double degrees);

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && e == 0 && f == 0; }
    // Empty when the transform is singular or its inverse is not finite.
    std::optional<Transform> inverse() const;
    bool operator==(const Transform&) const = default;
};

// lhs applied after rhs: (lhs * rhs).apply(p) == lhs.apply(rhs.apply(p)).
Transform operator*(const Transform& lhs, const Transform& rhs);

struct TransformParse {
    Transform transform;
    std::optional<ParseError> error; // where the text breaks the grammar
};

// Reads a transform list ("translate(10 20) rotate(45)"); the functions compose left to
// right as nested coordinate systems. Empty text and "none" give the identity.
TransformParse parseTransformList(std::string_view text);

} // namespace host
