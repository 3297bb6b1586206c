// A drawing that holds every kind of art a join must leave alone (hidden, locked,
// referenced, under a flattening transform), lines, a link and millimetre units: the join
// takes what a person would expect, and the result, rendered with rsvg-convert, looks like
// the drawing apart from the junctions.
#include "support/HostProgram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <png.h>

namespace {

using testhost::readBytes;
using testhost::writeBytes;

struct Image {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

Image render(const std::filesystem::path& svg) {
    const std::filesystem::path png = svg.string() + ".png";
    const std::string command =
        "rsvg-convert -o " + testhost::shellQuoted(png.string()) + " " + testhost::shellQuoted(svg.string());
    EXPECT_EQ(std::system(command.c_str()), 0) << "rsvg-convert (librsvg2-bin) must be installed";
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Image out;
    if (!png_image_begin_read_from_file(&image, png.c_str())) {
        ADD_FAILURE() << "cannot read " << png;
        return out;
    }
    image.format = PNG_FORMAT_RGBA;
    out.width = image.width;
    out.height = image.height;
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr))
        ADD_FAILURE() << "cannot decode " << png;
    return out;
}

struct Junction {
    double x, y; // user units
};

// 100 mm square, 1 user unit = 1 mm. Every gap is 0.4 mm, about 1.13 pt.
constexpr const char* kDrawing =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"
     xmlns:sodipodi="http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd"
     width="100mm" height="100mm" viewBox="0 0 100 100">
  <g id="art" fill="red" stroke="black" stroke-width="1">
    <polyline id="l1" points="50.4,10 90,10 90,30" fill="none"/>
    <line id="l2" x1="10" y1="10" x2="50" y2="10"/>
    <path id="hidden" d="M50.4 30.4 L90 30.4" display="none"/>
    <path id="locked" d="M10 40 L50 40" sodipodi:insensitive="true"/>
    <path id="m" d="M50.4 40 L90 40" stroke="blue"/>
    <path id="r" d="M10 50 L50 50" fill="none"/>
    <path id="s" d="M50.4 50 L90 50" fill="none"/>
    <use xlink:href="#r" y="5" stroke="green"/>
    <g transform="scale(0)"><path d="M0 0 L10 0"/><path d="M10.4 0 L20 0"/></g>
    <a href="https://example.com/"><path id="a1" d="M10 70 L50 70" fill="none"/></a>
    <path id="a2" d="M50.4 70 L90 70 L90 90" fill="none"/>
  </g>
</svg>
)svg";

TEST(RenderedDrawing, JoinsWhatAPersonWouldAndLooksTheSameApartFromTheJunctions) {
    const auto dir = testhost::freshDirectory("rendered");
    writeBytes(dir / "in.svg", kDrawing);
    const auto r =
        testhost::runHostProgram({"join", (dir / "in.svg").string(), "-o", (dir / "out.svg").string(),
                                  "--distance", "1.2", "--angle", "180", "--smooth", "0"},
                                 dir, dir / "profile");
    ASSERT_EQ(r.status, 0) << r.err;
    // Open paths: l1 l2 hidden locked m s a1 a2 (r is referenced, the flattened ones can't be
    // edited); two pairs join.
    EXPECT_NE(r.out.find("open paths 8 -> 6"), std::string::npos) << r.out;
    const std::string out = readBytes(dir / "out.svg");
    for (const char* kept :
         {R"(<path id="hidden" d="M50.4 30.4 L90 30.4" display="none"/>)",
          R"(<path id="locked" d="M10 40 L50 40" sodipodi:insensitive="true"/>)",
          R"(<path id="m" d="M50.4 40 L90 40" stroke="blue"/>)",
          R"(<path id="r" d="M10 50 L50 50" fill="none"/>)",
          R"(<path id="s" d="M50.4 50 L90 50" fill="none"/>)",
          R"svg(<g transform="scale(0)"><path d="M0 0 L10 0"/><path d="M10.4 0 L20 0"/></g>)svg"})
        EXPECT_NE(out.find(kept), std::string::npos) << "untouched: " << kept << "\n" << out;
    // The path met last takes its partner: the line l2 takes l1 (and, filled as a path is,
    // would show a red triangle), a2 takes a1.
    EXPECT_EQ(out.find("id=\"l1\""), std::string::npos) << out;
    EXPECT_EQ(out.find("id=\"a1\""), std::string::npos) << out;
    EXPECT_NE(out.find("fill=\"none\""), std::string::npos) << "the joined line stays unfilled\n" << out;

    const Image before = render(dir / "in.svg");
    const Image after = render(dir / "out.svg");
    ASSERT_EQ(before.width, after.width);
    ASSERT_EQ(before.height, after.height);
    ASSERT_GT(before.width, 0u);
    const Junction junctions[] = {{50.2, 10}, {50.2, 70}};
    const double pixelsPerUnit = before.width / 100.0;
    // Around a junction the stroke closes the gap (a 1 mm stroke, a 0.4 mm gap).
    const double radius = 2 * pixelsPerUnit;
    size_t differing = 0;
    for (uint32_t y = 0; y < before.height; ++y)
        for (uint32_t x = 0; x < before.width; ++x) {
            bool nearJunction = false;
            for (const Junction& j : junctions)
                nearJunction = nearJunction || std::hypot(x + 0.5 - j.x * pixelsPerUnit,
                                                          y + 0.5 - j.y * pixelsPerUnit) <= radius;
            if (nearJunction)
                continue;
            const size_t at = (size_t(y) * before.width + x) * 4;
            for (size_t c = 0; c < 4; ++c)
                if (std::abs(int(before.rgba[at + c]) - int(after.rgba[at + c])) > 32) {
                    if (++differing <= 5)
                        ADD_FAILURE() << "pixel " << x << "," << y << " differs away from the junctions";
                    break;
                }
        }
    EXPECT_EQ(differing, 0u);
}

} // namespace
