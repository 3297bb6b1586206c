#pragma once
// Cutting outlines into open fragments with small gaps, the way a drawing falls apart
// after a careless trace or export: most cuts inside a smooth stretch, where the tangents
// at both sides of the gap agree, some at a real corner.
#include "bench/Chain.h"
#include "bench/Random.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace bench {

struct CutSettings {
    // Gap between the two ends at a cut, in points; each gap is drawn from [minGap, maxGap].
    double minGap = 0.1;
    double maxGap = 0.4;
    // Share of cuts moved to a corner when one lies near the chosen place.
    double cornerShare = 0.4;
    // A vertex is a corner to cut at when the path turns there by at least the first and
    // at most the second, in degrees (inclusive); sharper corners are never cut, so every
    // gap passes a join angle of 90 degrees.
    double minCornerTurn = 15;
    double maxCornerTurn = 90;
    // Share of fragments written in the opposite direction.
    double reverseShare = 0.3;
    // Smallest distance, in points, between an end and any end of another gap, so that
    // a join distance a little above maxGap finds only the intended partner.
    double clearance = 1.6;

    // Gaps from a quarter of maxGap up to maxGap, ends of other gaps at least four gaps away.
    static CutSettings forGap(double maxGap);
};

struct Fragment {
    std::vector<Piece> pieces;
    bool closed = false; // an outline left whole
    size_t layer = 0;
    size_t colour = 0;
    size_t shade = 0; // alternates along the outline so that its fragments can be told apart
    std::string id;   // set by the caller
};

class ChainCutter {
  public:
    ChainCutter(const CutSettings& settings, Random& random) : settings_(settings), random_(random) {}

    // Cuts the chain into count fragments (a closed chain needs count cuts, an open one
    // count - 1) in order along it. Where no place near a planned cut keeps its ends
    // clear of every other end, that cut is left out, so fewer come back; a closed chain
    // with no cut comes back whole and closed. Every end made is remembered, so later
    // chains keep clear of it too.
    std::vector<Fragment> cut(const Chain& chain, size_t count);
    // Remembers an open chain's two free ends ahead of its cutting, so that cuts of
    // chains cut before it keep clear of them too.
    void reserveEnds(const Chain& chain);

  private:
    struct Place {
        size_t piece = 0;
        double t = 0;
    };
    struct Cut {
        Place in;      // where the fragment before the gap ends
        Place out;     // where the fragment after it starts
        double at = 0; // position along the chain, for ordering
    };

    bool tryCut(const Chain& chain, double at, double cornerRange, Cut& cut);
    bool tryCornerCut(const Chain& chain, size_t vertex, double gap, Cut& cut);
    bool trySmoothCut(const Chain& chain, size_t piece, double t, double gap, Cut& cut);
    // Checks the cut's distance from the chain's other cuts, the gap and the turn across
    // it, then that both ends are clear of all others; remembers them.
    bool accept(const Chain& chain, const Cut& cut);
    Fragment extract(const Chain& chain, Place from, Place to) const;

    bool isClear(Vec p) const;
    void remember(Vec p);
    uint64_t cellOf(Vec p, int64_t dx = 0, int64_t dy = 0) const;

    CutSettings settings_;
    Random& random_;
    std::vector<double> starts_; // arc length at each piece's start, and the total last
    std::vector<double> cutsAt_; // positions of the chain's cuts so far
    double separation_ = 0;      // the least distance along the chain between two of its cuts
    std::unordered_map<uint64_t, std::vector<Vec>> ends_;
};

} // namespace bench
