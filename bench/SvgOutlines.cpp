/*
 * Reads the paths of an SVG file through host::DocumentStore and turns each live path's segments
 * into a Chain of lines and curves. Chains are grouped into layers named by the path's id, or by
 * its compound path's id. Once all chains are read, it checks that every layer got at least one.
 * It then shifts and scales all points so that the smallest x and y land on the margin.
 */
#include "bench/SvgOutlines.h"

#include "host/document/DocumentStore.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace bench {

namespace {

constexpr double kMargin = 10; // pt

// The reader keeps y growing upward; drawings here grow downward, as in the file.
Vec fromHost(host::Point p) {
    return {p.h, -static_cast<double>(p.v)};
}

// Each piece runs from one anchor to the next, using the first anchor's out handle and the
// second's in handle. A closed path adds a piece from the last anchor back to the first, and a
// path of fewer than two points yields none.
std::vector<Piece> piecesOf(const std::vector<host::SegPoint>& segments, bool closed) {
    std::vector<Piece> pieces;
    const size_t n = segments.size();
    for (size_t k = 0; k < (closed ? n : n - 1) && n > 1; ++k) {
        const host::SegPoint& a = segments[k];
        const host::SegPoint& b = segments[(k + 1) % n];
        const Vec p0 = fromHost(a.anchor), p1 = fromHost(a.out), p2 = fromHost(b.in), p3 = fromHost(b.anchor);
        // Handles that lie on their anchors mean a straight segment.
        const bool line = a.out == a.anchor && b.in == b.anchor;
        pieces.push_back(line ? Piece::makeLine(p0, p3) : Piece::makeCurve(p0, p1, p2, p3));
    }
    return pieces;
}

} // namespace

SvgOutlines readSvgOutlines(const std::filesystem::path& file, const std::vector<std::string>& ids,
                            double scale) {
    host::DocumentStore store;
    const host::Document& document = store.open(file);

    SvgOutlines result;
    result.layers = ids;
    for (host::ArtId i = 0; i < document.artCount(); ++i) {
        const host::Art& art = document.art(i);
        if (art.disposed || art.kind != host::ArtKind::path)
            continue;
        std::string name = art.id;
        // A path inside a compound path takes the compound path's id, so all of its subpaths share
        // one layer.
        if (art.parent != host::kNoArt && document.art(art.parent).kind == host::ArtKind::compoundPath)
            name = document.art(art.parent).id;
        auto layer = std::find(result.layers.begin(), result.layers.end(), name);
        // Without listed ids, every named path is taken, and its name becomes a new layer the
        // first time it is met.
        if (name.empty() || (!ids.empty() && layer == result.layers.end()))
            continue;
        if (layer == result.layers.end())
            layer = result.layers.insert(layer, name);
        Chain chain;
        chain.pieces = piecesOf(art.segments, art.closed);
        chain.closed = art.closed;
        chain.layer = static_cast<size_t>(layer - result.layers.begin());
        chain.colour = chain.layer;
        chain.name = name;
        if (!chain.pieces.empty())
            result.chains.push_back(std::move(chain));
    }
    // A layer whose paths all gave no pieces makes this throw, whether its id was listed or met
    // while reading.
    for (size_t layer = 0; layer < result.layers.size(); ++layer) {
        const bool found = std::any_of(result.chains.begin(), result.chains.end(),
                                       [&](const Chain& c) { return c.layer == layer; });
        if (!found)
            throw std::runtime_error(file.string() + ": no path with the id " + result.layers[layer]);
    }

    // The minimum includes handles, so after placing, no control point lies above or to the left
    // of the margin.
    double minX = std::numeric_limits<double>::infinity(), minY = minX;
    for (const Chain& c : result.chains) {
        for (const Piece& p : c.pieces) {
            for (const Vec& v : {p.p0, p.p1, p.p2, p.p3}) {
                minX = std::min(minX, v.x);
                minY = std::min(minY, v.y);
            }
        }
    }
    // For example, with minX 100 and scale 2, x 110 becomes (110 - 100) * 2 + 10 = 30.
    const auto place = [&](Vec v) {
        return Vec{(v.x - minX) * scale + kMargin, (v.y - minY) * scale + kMargin};
    };
    for (Chain& c : result.chains) {
        for (Piece& p : c.pieces)
            p = {place(p.p0), place(p.p1), place(p.p2), place(p.p3), p.line};
    }
    return result;
}

} // namespace bench
