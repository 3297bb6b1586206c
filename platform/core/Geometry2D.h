#pragma once
// Positions and sizes of windows and widgets, in the window's content area with the
// origin at the top left and y growing downward.
#include <cstdint>

namespace hdi::core {

struct Point {
    Point() = default;
    Point(double x_, double y_) : x(x_), y(y_) {}
    double x = 0, y = 0;
};

struct Size {
    Size() = default;
    Size(double w, double h) : width(w), height(h) {}
    double width = 0, height = 0;
};

// A place and size: the frame of a widget.
struct Rect {
    Rect() = default;
    Rect(const Point& o, const Size& s) : origin(o), size(s) {}
    Rect(double x, double y, double width, double height) : origin(x, y), size(width, height) {}
    Point origin;
    Size size;
    // The top right corner: x is the right edge.
    Point topRight() const { return Point(origin.x + size.width, origin.y); }
};

// Resource numbers of a window's icons for the light and the dark host theme at normal,
// one and a half and double resolution; 0 means no image.
struct ImageIDs {
    ImageIDs() = default;
    ImageIDs(int16_t light1x, int16_t light15x, int16_t light2x, int16_t dark1x, int16_t dark15x,
             int16_t dark2x)
        : light{light1x, light15x, light2x}, dark{dark1x, dark15x, dark2x} {}
    int16_t light[3] = {0, 0, 0};
    int16_t dark[3] = {0, 0, 0};
};

// Resource numbers of a picture label's pictures: as it normally shows, while the pointer
// rests on it, and the same two in the host's dark theme.
struct ImageWithRolloverIDs {
    ImageWithRolloverIDs() = default;
    ImageWithRolloverIDs(int16_t normal_, int16_t rollover_, int16_t darkNormal_, int16_t darkRollover_)
        : normal(normal_), rollover(rollover_), darkNormal(darkNormal_), darkRollover(darkRollover_) {}
    int16_t normal = 0, rollover = 0, darkNormal = 0, darkRollover = 0;
};

} // namespace hdi::core
