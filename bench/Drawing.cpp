/*
 * Builds a drawing by cutting chains through one shared cutter, so the ends of every chain keep
 * clear of each other. Each fragment is named after its chain, the builder tallies what a join
 * should give, and finish shuffles the result; summary turns the tallies into one sentence.
 */
#include "bench/Drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace bench {

namespace {

// Coordinates are written to two decimals, so a gap may grow by this much.
constexpr double kRounding = 0.015;

std::string format(double value) {
    char buffer[32];
    // %g keeps six significant digits and drops trailing zeros, so 0.1 prints as 0.1 and 90 as 90.
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

std::string counted(size_t count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

} // namespace

std::string Drawing::summary() const {
    if (!sentence.empty())
        return sentence;
    // The smallest multiple of 0.1 pt above every gap, after rounding.
    const double distance = std::ceil((settings.maxGap + kRounding) / 0.1) * 0.1;
    std::string s = counted(openFragments, "open fragment") + " cut from ";
    if (cutOutlines > 0)
        s += counted(cutOutlines, "closed outline") + (openChains > 0 ? " and " : "");
    // With no cut outlines the open chains are always named, even as 0 open chains.
    if (openChains > 0 || cutOutlines == 0)
        s += counted(openChains, "open chain");
    if (wholeOutlines > 0)
        s += ", and " + counted(wholeOutlines, "closed outline") + " left whole";
    s += "; gaps of " + format(settings.minGap) + " to " + format(settings.maxGap) +
         " pt, straight across or at corners of up to " + format(settings.maxCornerTurn) +
         " degrees; a join distance of " + format(distance) + " pt joins them into " +
         std::to_string(openChains) + " open and " + std::to_string(cutOutlines) + " closed paths.";
    return s;
}

DrawingBuilder::DrawingBuilder(std::vector<std::string> layers, const CutSettings& settings, Random& random)
    : random_(random), cutter_(settings, random) {
    drawing_.layers = std::move(layers);
    drawing_.settings = settings;
}

size_t DrawingBuilder::add(const Chain& chain, size_t count) {
    std::vector<Fragment> made = cutter_.cut(chain, count);
    size_t open = 0;
    for (Fragment& f : made) {
        // Numbers count per name across calls, starting at 1, so chains sharing a name never share
        // an id.
        f.id = chain.name + "-" + std::to_string(++namesUsed_[chain.name]);
        if (f.closed) {
            ++drawing_.wholeOutlines;
        } else {
            ++open;
        }
        drawing_.fragments.push_back(std::move(f));
    }
    drawing_.openFragments += open;
    // A chain is counted once, and only if it gave open fragments; a closed chain left whole
    // counts only among wholeOutlines.
    if (open > 0 && chain.closed)
        ++drawing_.cutOutlines;
    else if (open > 0)
        ++drawing_.openChains;
    return open;
}

void DrawingBuilder::addByLength(const std::vector<Chain>& chains, size_t count) {
    std::vector<double> lengths;
    for (const Chain& c : chains) {
        double len = 0;
        for (const Piece& p : c.pieces)
            len += p.approximateLength();
        lengths.push_back(len);
    }
    const double total = std::accumulate(lengths.begin(), lengths.end(), 0.0);
    std::vector<size_t> shares(chains.size(), 0);
    std::vector<std::pair<double, size_t>> remainders;
    size_t given = 0;
    // Example: count 5 with lengths 30, 20 and 10 gives exact shares 2.5, 1.67 and 0.83, which
    // floor to 2, 1 and 0; the two largest remainders go to the third and second chains, giving 2,
    // 2 and 1.
    for (size_t i = 0; i < chains.size(); ++i) {
        const double exact = total > 0 ? static_cast<double>(count) * lengths[i] / total : 0;
        shares[i] = static_cast<size_t>(std::floor(exact));
        given += shares[i];
        remainders.emplace_back(exact - std::floor(exact), i);
    }
    // Ties go to the earlier chain, so the sharing does not depend on the sort.
    std::stable_sort(remainders.begin(), remainders.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t k = 0; given < count && k < remainders.size(); ++k, ++given)
        ++shares[remainders[k].second];

    // Free ends first, so that no cut lands next to the end of a chain cut after it.
    for (const Chain& c : chains)
        cutter_.reserveEnds(c);
    // An open chain gets at least one fragment, which cut returns uncut.
    for (size_t i = 0; i < chains.size(); ++i)
        add(chains[i], chains[i].closed ? shares[i] : std::max<size_t>(shares[i], 1));
}

Drawing DrawingBuilder::finish(double strokeWidth) {
    // The shuffle keeps the file order from following the outlines.
    random_.shuffle(drawing_.fragments);
    drawing_.strokeWidth = strokeWidth;
    return std::move(drawing_);
}

} // namespace bench
