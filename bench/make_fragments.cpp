// make_fragments: writes drawings of open fragments for the join commands to put back
// together, for benchmarks and samples.
#include "bench/Drawing.h"
#include "bench/FanLines.h"
#include "bench/FragmentSvg.h"
#include "bench/RandomChains.h"
#include "bench/RandomStrokes.h"
#include "bench/ShapeOutlines.h"
#include "bench/SpiralOutline.h"
#include "bench/SvgOutlines.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

// Printed for --help or -h given alone, and after any UsageError.
constexpr const char* kUsage =
    "usage: make_fragments N SEED OUT.svg [OPTIONS]\n"
    "\n"
    "Writes a drawing of N open fragments: outlines of lines and curves cut with small gaps,\n"
    "most across smooth stretches and some at corners of up to 90 degrees, a third of the\n"
    "fragments reversed, all shuffled. The same arguments give the same file.\n"
    "\n"
    "options (each may also be written with one dash, as the file's own comment records it):\n"
    "  --gap G         the largest gap in pt (default 0.4): gaps range from G/4 to G and the ends\n"
    "                  of different gaps lie at least 4G apart, so a join distance a little above\n"
    "                  G (0.5 for 0.4) joins exactly the pairs that belong together\n"
    "  --shapes        cut a flower, a star, three rings, a wave and a zigzag instead of random\n"
    "                  outlines in a grid\n"
    "  --spiral        cut one long open spiral instead (about 6 pt a fragment), half of the\n"
    "                  fragments reversed: one stroke of N pieces\n"
    "  --strokes       cut random strokes of straight segments in a grid at every vertex\n"
    "                  instead: N lines of two anchors, turns of up to 30 degrees at the gaps\n"
    "  --fan           draw N lines from one point out to a circle of radius N/2 pt instead,\n"
    "                  outer ends at least 3 pt apart, shuffled: no gaps\n"
    "  --from SVG      cut the outlines of the paths of this drawing instead\n"
    "  --ids A,B,...   with --from: only the paths with these ids, a layer for each\n"
    "  --scale S       with --from: scale the outlines by S (default 1)\n"
    "  --desc TEXT     a description (a credit, say) for the file's <desc> and a comment\n";

// pt of spiral for each fragment: room for the cutter's clearance between gaps.
constexpr double kSpiralFragmentLength = 6;

// Kept apart from other errors so that main prints the usage text and exits with 2 for bad
// arguments.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Defaults apply when an option is absent; count, seed and out have none that matter, because
// parse requires all three.
struct Options {
    size_t count = 0;
    uint64_t seed = 0;
    std::filesystem::path out;
    double gap = 0.4;
    bool shapes = false;
    bool spiral = false;
    bool strokes = false;
    bool fan = false;
    std::optional<std::filesystem::path> from;
    std::vector<std::string> ids;
    double scale = 1;
    std::string description;
};

// from_chars must consume the whole text, so "12x" and " 12" are rejected; for unsigned types, a
// leading minus fails too.
template <class T> T number(const std::string& text, const char* what) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw UsageError(std::string("bad ") + what + ": " + text);
    return value;
}

double positive(const std::string& text, const char* what) {
    const double value = number<double>(text, what);
    // from_chars accepts inf and nan for doubles, hence the isfinite check as well as the sign
    // check.
    if (!std::isfinite(value) || value <= 0)
        throw UsageError(std::string(what) + " must be above 0: " + text);
    return value;
}

Options parse(const std::vector<std::string>& args) {
    Options o;
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        // Anything that does not start with a dash, including a lone dash, is a positional
        // argument.
        if (name.size() < 2 || name[0] != '-') {
            positional.push_back(name);
            continue;
        }
        // A double dash is cut to one, so --gap and -gap reach the same branch.
        if (name.rfind("--", 0) == 0)
            name.erase(0, 1);
        // Takes the next argument as the option's value and moves i past it, so a value starting
        // with a dash is not read as an option.
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size())
                throw UsageError("missing value after " + args[i]);
            return args[++i];
        };
        if (name == "-gap") {
            o.gap = positive(value(), "gap");
        } else if (name == "-shapes") {
            o.shapes = true;
        } else if (name == "-spiral") {
            o.spiral = true;
        } else if (name == "-strokes") {
            o.strokes = true;
        } else if (name == "-fan") {
            o.fan = true;
        } else if (name == "-from") {
            o.from = value();
        } else if (name == "-ids") {
            const std::string& list = value();
            // Splits on commas and skips empty items, so "a,,b," gives a and b, and an empty list
            // gives none.
            for (size_t start = 0; start <= list.size();) {
                const size_t comma = std::min(list.find(',', start), list.size());
                if (comma > start)
                    o.ids.push_back(list.substr(start, comma - start));
                start = comma + 1;
            }
        } else if (name == "-scale") {
            o.scale = positive(value(), "scale");
        } else if (name == "-desc") {
            o.description = value();
        } else {
            throw UsageError("unknown option: " + args[i]);
        }
    }
    if (positional.size() != 3)
        throw UsageError("expected N, SEED and OUT.svg");
    o.count = number<size_t>(positional[0], "N");
    if (o.count == 0)
        throw UsageError("N must be at least 1");
    o.seed = number<uint64_t>(positional[1], "SEED");
    o.out = positional[2];
    // At most one drawing kind may be chosen; with none, the random grid of chains is made.
    if (int(o.strokes) + int(o.fan) + int(o.shapes) + int(o.spiral) + int(o.from.has_value()) > 1)
        throw UsageError("--strokes, --fan, --shapes, --spiral and --from exclude each other");
    // Checked by value, so --scale 1 without --from is accepted.
    if (!o.from && (!o.ids.empty() || o.scale != 1))
        throw UsageError("--ids and --scale go with --from");
    return o;
}

// The command as typed, long options with one dash so that a comment can hold it.
std::string commandLine(const std::vector<std::string>& args) {
    std::string line = "make_fragments";
    for (std::string arg : args) {
        // The size check leaves a bare -- unchanged.
        if (arg.rfind("--", 0) == 0 && arg.size() > 2)
            arg.erase(0, 1);
        // Arguments made only of these characters need no shell quoting. Any other argument, and
        // the empty one, is wrapped in single quotes, with each quote inside written as '\''.
        const bool plain =
            !arg.empty() && arg.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                  "0123456789_./,:=+-@") == std::string::npos;
        if (plain) {
            line += " " + arg;
            continue;
        }
        line += " '";
        for (char c : arg)
            line += c == '\'' ? std::string("'\\''") : std::string(1, c);
        line += "'";
    }
    return line;
}

void writeFile(const std::filesystem::path& file, const std::string& text) {
    // Writes beside the target and renames only after the stream has closed without error, so a
    // failed write leaves any existing file in place.
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out)
            throw std::runtime_error(file.string() + ": cannot be written");
    }
    std::filesystem::rename(temporary, file);
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Help is shown only when it is the sole argument; anywhere else, -h and --help are unknown
    // options.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    try {
        const Options o = parse(args);
        // Every generator below draws from this one seeded source, which is what makes the same
        // arguments give the same file.
        bench::Random random(o.seed);
        bench::CutSettings settings = bench::CutSettings::forGap(o.gap);
        bench::Drawing drawing;
        if (o.spiral) {
            // The spiral changes the cut settings so that half its fragments are reversed, and it
            // asks for 6 pt of spiral per fragment.
            settings.reverseShare = 0.5;
            bench::DrawingBuilder builder(bench::spiralLayers(), settings, random);
            builder.add(bench::spiralChain(kSpiralFragmentLength * static_cast<double>(o.count)), o.count);
            drawing = builder.finish(1);
        } else if (o.strokes) {
            drawing = bench::randomStrokes(o.count, settings, random);
        } else if (o.fan) {
            drawing = bench::fanLines(o.count, random);
        } else if (o.shapes) {
            bench::DrawingBuilder builder(bench::shapeLayers(), settings, random);
            builder.addByLength(bench::shapeChains(), o.count);
            drawing = builder.finish(1.5);
        } else if (o.from) {
            bench::SvgOutlines outlines = bench::readSvgOutlines(*o.from, o.ids, o.scale);
            bench::DrawingBuilder builder(outlines.layers, settings, random);
            builder.addByLength(outlines.chains, o.count);
            drawing = builder.finish(1);
        } else {
            drawing = bench::randomDrawing(o.count, settings, random);
        }
        // The file is written before the summary is printed, so a write failure reaches the
        // generic handler with exit code 1 and no summary.
        writeFile(o.out, bench::fragmentSvg(drawing, commandLine(args), o.description));
        std::cout << o.out.string() << ": " << drawing.summary() << "\n";
        return 0;
    } catch (const UsageError& e) {
        // Bad arguments exit with 2 and the usage text; any other failure exits with 1 and only
        // its message.
        std::cerr << "make_fragments: " << e.what() << "\n\n" << kUsage;
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "make_fragments: " << e.what() << "\n";
        return 1;
    }
}
