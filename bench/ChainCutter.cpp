/*
 * Cuts one chain at a time, measuring each piece's arc length into starts_ and planning evenly
 * spaced positions, from a random offset on a closed chain. Each position gets up to kAttempts
 * jittered tries, at a nearby corner or within a smooth stretch. accept checks each candidate and
 * records its ends in ends_, a grid shared by every chain this object cuts or reserves, so later
 * cuts keep clear of them. extract then takes the pieces between neighbouring cuts, and some open
 * fragments are reversed.
 */
#include "bench/ChainCutter.h"

#include <algorithm>
#include <cmath>

namespace bench {

namespace {

// Tries near each planned cut before leaving it out.
constexpr int kAttempts = 12;
// Planned cuts move by up to this share of their spacing and look this far for a corner;
// cuts of one chain stay this far apart, so that no fragment is much shorter than the rest.
constexpr double kJitter = 0.2;
constexpr double kCornerRange = 0.35;
constexpr double kSeparation = 0.3;
constexpr int kBisections = 50;

// The parameter between far and near at which the piece is half a gap from centre,
// assuming the distance grows steadily from near to far (true over the short stretches
// trimmed here).
double parameterAtDistance(const Piece& piece, Vec centre, double half, double far, double near) {
    // far starts beyond half a gap from the centre and near within it, so each halving keeps the
    // straddling half; far may lie above or below near, so one search trims either side.
    for (int i = 0; i < kBisections; ++i) {
        const double mid = (far + near) / 2;
        if (distance(piece.at(mid), centre) > half)
            far = mid;
        else
            near = mid;
    }
    return (far + near) / 2;
}

} // namespace

// forGap(0.4) gives minGap 0.1 and clearance 1.6, the defaults.
CutSettings CutSettings::forGap(double maxGap) {
    CutSettings s;
    s.maxGap = maxGap;
    s.minGap = maxGap / 4;
    s.clearance = 4 * maxGap;
    return s;
}

std::vector<Fragment> ChainCutter::cut(const Chain& chain, size_t count) {
    const size_t n = chain.pieces.size();
    if (n == 0)
        return {};
    starts_.assign(1, 0.0);
    for (const Piece& p : chain.pieces)
        starts_.push_back(starts_.back() + p.approximateLength());
    const double total = starts_.back();
    reserveEnds(chain);

    // A closed chain of count fragments needs count cuts and an open one count - 1; count 0 gives
    // none on either.
    const size_t wanted = chain.closed ? count : (count > 0 ? count - 1 : 0);
    std::vector<Cut> cuts;
    cutsAt_.clear();
    if (wanted > 0) {
        const double spacing = total / static_cast<double>(count);
        separation_ = kSeparation * spacing;
        const double offset = chain.closed ? random_.uniform(0, total) : 0.0;
        // Example: an open chain 100 long with count 4 has spacing 25 and planned cuts at 25, 50
        // and 75; a closed one puts them at a random offset plus 0, 25, 50 and 75, wrapped.
        for (size_t j = 0; j < wanted; ++j) {
            const double base = chain.closed ? offset + static_cast<double>(j) * spacing
                                             : static_cast<double>(j + 1) * spacing;
            for (int attempt = 0; attempt < kAttempts; ++attempt) {
                double at = base + random_.uniform(-kJitter, kJitter) * spacing;
                if (chain.closed) {
                    at = std::fmod(at, total);
                    if (at < 0)
                        at += total;
                }
                Cut c;
                if (tryCut(chain, at, kCornerRange * spacing, c)) {
                    cuts.push_back(c);
                    cutsAt_.push_back(c.at);
                    break;
                }
            }
        }
        // Wrapping on a closed chain can leave cuts out of order, and fragments must be taken
        // between neighbours along the chain.
        std::sort(cuts.begin(), cuts.end(), [](const Cut& a, const Cut& b) { return a.at < b.at; });
    }

    std::vector<Fragment> fragments;
    if (cuts.empty() && chain.closed) {
        Fragment whole;
        whole.pieces = chain.pieces;
        whole.closed = true;
        fragments.push_back(std::move(whole));
    } else if (cuts.empty()) {
        fragments.push_back(extract(chain, {0, 0}, {n - 1, 1}));
    } else if (chain.closed) {
        // The last fragment runs from the last cut round to the first; with one cut it is the
        // whole loop from its out end to its in end.
        for (size_t i = 0; i < cuts.size(); ++i)
            fragments.push_back(extract(chain, cuts[i].out, cuts[(i + 1) % cuts.size()].in));
    } else {
        fragments.push_back(extract(chain, {0, 0}, cuts.front().in));
        for (size_t i = 0; i + 1 < cuts.size(); ++i)
            fragments.push_back(extract(chain, cuts[i].out, cuts[i + 1].in));
        fragments.push_back(extract(chain, cuts.back().out, {n - 1, 1}));
    }

    for (size_t i = 0; i < fragments.size(); ++i) {
        Fragment& f = fragments[i];
        f.layer = chain.layer;
        f.colour = chain.colour;
        f.shade = i % 2;
        // Both the piece order and each piece are turned, so the fragment stays contiguous in its
        // new direction.
        if (!f.closed && random_.chance(settings_.reverseShare)) {
            std::reverse(f.pieces.begin(), f.pieces.end());
            for (Piece& p : f.pieces)
                p = p.reversed();
        }
    }
    return fragments;
}

void ChainCutter::reserveEnds(const Chain& chain) {
    if (chain.closed || chain.pieces.empty())
        return;
    // The exact-match test keeps an end from being stored twice, as when addByLength reserves ends
    // before cut reserves them again.
    for (const Vec end : {chain.pieces.front().p0, chain.pieces.back().p3}) {
        auto& cell = ends_[cellOf(end)];
        const bool known =
            std::any_of(cell.begin(), cell.end(), [&](Vec q) { return q.x == end.x && q.y == end.y; });
        if (!known)
            cell.push_back(end);
    }
}

bool ChainCutter::tryCut(const Chain& chain, double at, double cornerRange, Cut& cut) {
    const size_t n = chain.pieces.size();
    const double total = starts_.back();
    // Example: with starts_ {0, 10, 30} and at 15, upper_bound over {0, 10} gives 2, so piece 1
    // and t = (15 - 10) / 20 = 0.25.
    size_t piece =
        static_cast<size_t>(std::upper_bound(starts_.begin(), starts_.end() - 1, at) - starts_.begin());
    piece = std::clamp<size_t>(piece, 1, n) - 1;
    const double len = starts_[piece + 1] - starts_[piece];
    const double t = len > 0 ? std::clamp((at - starts_[piece]) / len, 0.0, 1.0) : 0.5;
    const double gap = random_.uniform(settings_.minGap, settings_.maxGap);

    if (random_.chance(settings_.cornerShare)) {
        size_t best = n;
        double bestDistance = cornerRange;
        // An open chain's vertex 0 has no piece before it, while a closed chain's pairs with piece
        // n - 1; the nearest qualifying vertex wins, and a later one wins a tie.
        for (size_t v = chain.closed ? 0 : 1; v < n; ++v) {
            double d = std::abs(starts_[v] - at);
            if (chain.closed)
                d = std::min(d, total - d);
            if (d > bestDistance)
                continue;
            const double turn =
                turnDegrees(chain.pieces[(v + n - 1) % n].endDirection(), chain.pieces[v].startDirection());
            if (turn >= settings_.minCornerTurn && turn <= settings_.maxCornerTurn) {
                best = v;
                bestDistance = d;
            }
        }
        if (best < n && tryCornerCut(chain, best, gap, cut))
            return true;
    }
    // A corner that fails, or no corner at all, falls back to a smooth cut at the same place.
    return trySmoothCut(chain, piece, t, gap, cut);
}

bool ChainCutter::tryCornerCut(const Chain& chain, size_t vertex, double gap, Cut& cut) {
    const size_t n = chain.pieces.size();
    const size_t before = (vertex + n - 1) % n;
    const Piece& in = chain.pieces[before];
    const Piece& out = chain.pieces[vertex];
    const Vec corner = out.p0;
    const double half = gap / 2;
    // Both neighbouring pieces must reach a full gap from the corner, so the searches bracket a
    // point half a gap out on each.
    if (distance(in.p0, corner) < gap || distance(out.p3, corner) < gap)
        return false;
    // Each end sits half a gap from the corner; for straight pieces turning 90 degrees, the ends
    // are about 0.71 of the gap apart.
    cut.in = {before, parameterAtDistance(in, corner, half, 0, 1)};
    cut.out = {vertex, parameterAtDistance(out, corner, half, 1, 0)};
    cut.at = starts_[vertex];
    return accept(chain, cut);
}

bool ChainCutter::trySmoothCut(const Chain& chain, size_t piece, double t, double gap, Cut& cut) {
    const Piece& p = chain.pieces[piece];
    const Vec centre = p.at(t);
    const double half = gap / 2;
    // Requiring a full gap to both piece ends keeps both trims inside this one piece.
    if (distance(p.p0, centre) < gap || distance(p.p3, centre) < gap)
        return false;
    cut.in = {piece, parameterAtDistance(p, centre, half, 0, t)};
    cut.out = {piece, parameterAtDistance(p, centre, half, 1, t)};
    cut.at = starts_[piece] + t * (starts_[piece + 1] - starts_[piece]);
    return accept(chain, cut);
}

bool ChainCutter::accept(const Chain& chain, const Cut& cut) {
    const double total = starts_.back();
    for (const double other : cutsAt_) {
        const double apart = std::abs(other - cut.at);
        if (apart < separation_ || (chain.closed && total - apart < separation_))
            return false;
    }
    // The real gap and tangents come from the trimmed pieces, not from the drawn gap; a zero gap
    // is refused.
    const Piece before = chain.pieces[cut.in.piece].part(0, cut.in.t);
    const Piece after = chain.pieces[cut.out.piece].part(cut.out.t, 1);
    const double gap = distance(before.p3, after.p0);
    if (!(gap > 0 && gap <= settings_.maxGap))
        return false;
    if (turnDegrees(before.endDirection(), after.startDirection()) > settings_.maxCornerTurn)
        return false;
    // Ends are remembered only after every test passes, so a refused attempt leaves no trace; the
    // two new ends are not tested against each other.
    if (!isClear(before.p3) || !isClear(after.p0))
        return false;
    remember(before.p3);
    remember(after.p0);
    return true;
}

Fragment ChainCutter::extract(const Chain& chain, Place from, Place to) const {
    const size_t n = chain.pieces.size();
    // Places become one number, piece plus t, and an end at or before the start wraps by n on a
    // closed chain. Example with n = 4: {3, 0.6} to {1, 0.4} gives 3.6 to 5.4, so piece 3 from
    // 0.6, piece 0 whole, and piece 1 up to 0.4.
    const double a = static_cast<double>(from.piece) + from.t;
    double b = static_cast<double>(to.piece) + to.t;
    if (chain.closed && b <= a)
        b += static_cast<double>(n);
    Fragment f;
    for (auto k = static_cast<size_t>(std::floor(a)); static_cast<double>(k) < b; ++k) {
        const double lo = std::max(a - static_cast<double>(k), 0.0);
        const double hi = std::min(b - static_cast<double>(k), 1.0);
        if (hi - lo <= 1e-12)
            continue;
        const Piece& p = chain.pieces[k % n];
        f.pieces.push_back(lo <= 0 && hi >= 1 ? p : p.part(lo, hi));
    }
    return f;
}

bool ChainCutter::isClear(Vec p) const {
    for (int64_t dx = -1; dx <= 1; ++dx) {
        for (int64_t dy = -1; dy <= 1; ++dy) {
            // Cells are as wide as the clearance, so any end closer than that lies in this cell or
            // one of its eight neighbours.
            const auto found = ends_.find(cellOf(p, dx, dy));
            if (found == ends_.end())
                continue;
            for (const Vec& q : found->second) {
                if (distance(p, q) < settings_.clearance)
                    return false;
            }
        }
    }
    return true;
}

void ChainCutter::remember(Vec p) {
    ends_[cellOf(p)].push_back(p);
}

uint64_t ChainCutter::cellOf(Vec p, int64_t dx, int64_t dy) const {
    const auto x = static_cast<int64_t>(std::floor(p.x / settings_.clearance)) + dx;
    const auto y = static_cast<int64_t>(std::floor(p.y / settings_.clearance)) + dy;
    // x goes in the high 32 bits and y in the low; the casts keep negative cells distinct while
    // both coordinates fit in 32 bits.
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
}

} // namespace bench
