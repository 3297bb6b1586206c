#include "plugin/engine/JoinLoops.h"

#include "platform/core/Art.h"
#include "platform/core/Document.h"
#include "platform/core/PathAccessor.h"
#include "plugin/engine/CandidateCollection.h"
#include "plugin/engine/CandidateLists.h"
#include "plugin/engine/EndIndex.h"
#include "plugin/engine/JoinProgress.h"
#include "plugin/engine/PathClosing.h"
#include "plugin/engine/PathJoining.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

constexpr const char* kJoinProgressText = "Brasmolinding paths...";
constexpr const char* kAssimilateProgressText = "Assimilating paths...";

// Candidate entries are live paths (the collection took paths only, and a disposed
// path's entry is null), so their accessor needs no test of the art's type.
bool isClosedPath(AIArtHandle path) {
    return hdi::core::PathAccessor(path).isPathClosed();
}

int curveCount(AIArtHandle path) {
    return hdi::core::PathAccessor(path).pathCurveCount();
}

bool endAnchors(AIArtHandle path, PathEnds& ends) {
    return hdi::core::PathAccessor(path).pathEndAnchors(ends.first, ends.last);
}

// The ends of every entry of the list that holds a path with ends, read once.
EndIndex indexEntries(double joinDistance, const std::vector<AIArtHandle>& list) {
    std::vector<PathEnds> ends(list.size());
    std::vector<uint8_t> held(list.size(), 0);
    for (size_t j = 0; j < list.size(); ++j)
        held[j] = list[j] && endAnchors(list[j], ends[j]) ? 1 : 0;
    return EndIndex(joinDistance, std::move(ends), std::move(held));
}

// The entries from `from` on whose paths have an end within reach of one of the path's
// own ends, in list order. No other entry can be joined onto the path as it stands
// (matchNearestEnds): trying one changes nothing.
EndIndex::Walk partnersInReach(const EndIndex& index, const PathEnds& ends, size_t from = 0) {
    return index.walkNear(ends.first, ends.last, from);
}

// Once the current path has taken entry j on, the next walk looks around the far end of
// j's path: its cell is fetched while the host joins the two.
void prefetchBeyond(const EndIndex& index, size_t j) {
    index.prefetchNear(index.ends(j).first);
    index.prefetchNear(index.ends(j).last);
}

void finishPath(AIArtHandle path, double joinDistance, double joinAngle, double smoothAngle) {
    hdi::core::Art(path).selectArt();
    closeIfEndsMeet(path, joinDistance, joinAngle, smoothAngle);
}

// Where a disposed partner is forgotten: its own entry when no path stands twice in the
// lists (as the collection makes them), else the first entry of it in each list.
AIArtHandle* entryToForget(std::vector<AIArtHandle>& list, size_t j, bool listedOnce) {
    return listedOnce ? &list[j] : nullptr;
}

} // namespace

void joinSelectedPaths(double joinDistance, double joinAngle, double smoothAngle, double straightTolerance) {
    gatherCandidatePaths();
    const size_t n = selectedOpenPaths.size();
    if (n == 0)
        return;
    if (n == 1) {
        selectedOpenPaths.clear();
        return;
    }

    const JoinLoopScope scope;
    if (const auto document = hdi::core::currentDocumentAccessor())
        document->deselectAllArt();
    setProgressText(kJoinProgressText);

    // Holds the entries a pass may try: the paths still waiting for their own pass, and the
    // finished ones that stayed open. A path's ends change only while it is the current
    // path (a partner is at most turned round, which keeps its two ends); it leaves the
    // index for its pass and comes back, at its new ends, when it is finished and open.
    // The current path itself and closed paths are never tried.
    EndIndex index = indexEntries(joinDistance, selectedOpenPaths);
    const bool listedOnce = eachPathListedOnce();
    PairJoiner joiner(joinDistance, joinAngle, smoothAngle, straightTolerance);

    for (size_t i = 0; i < n; ++i) {
        const AIArtHandle current = selectedOpenPaths[i];
        if (!current)
            continue;
        if (userCancelled())
            break;
        showProgress(i, n - 1);
        PathEnds ends;
        const bool hasEnds = index.contains(i) ? (ends = index.ends(i), true) : endAnchors(current, ends);
        index.remove(i);

        // The first examination starts after the current entry; after a join it starts
        // over at the first entry, so that a path finished earlier that the grown current
        // path now meets is joined in this run too. It is over when it has gone through
        // the list without a join. Only the entries within reach are tried: between two
        // joins the current path's ends stay where they are (a refused pair turns it round
        // at most), so the entries within reach stay the same.
        size_t from = i + 1;
        while (hasEnds) {
            bool joined = false;
            auto inReach = partnersInReach(index, ends, from);
            for (size_t j; inReach.next(j);) {
                AIArtHandle partner = selectedOpenPaths[j];
                if (!partner)
                    continue;
                prefetchBeyond(index, j);
                if (joiner.tryJoin(current, ends, partner, index.ends(j),
                                   entryToForget(selectedOpenPaths, j, listedOnce))) {
                    index.discard(j);
                    joined = true;
                    break;
                }
            }
            if (!joined)
                break;
            from = 0;
        }

        finishPath(current, joinDistance, joinAngle, smoothAngle);
        if (hasEnds && !isClosedPath(current))
            index.insert(i, ends);
    }
}

void assimilatePaths(double joinDistance, double joinAngle, double smoothAngle, double straightTolerance) {
    gatherCandidatePaths();
    const size_t s = selectedOpenPaths.size();
    const size_t u = unselectedOpenPaths.size();
    const JoinLoopScope scope;
    setProgressText(kAssimilateProgressText);

    // Unselected paths are only ever partners: one is at most turned round, which keeps
    // its two ends and its curve count, until it is joined on and leaves the index.
    EndIndex index = indexEntries(joinDistance, unselectedOpenPaths);
    const bool listedOnce = eachPathListedOnce();
    PairJoiner joiner(joinDistance, joinAngle, smoothAngle, straightTolerance);
    std::vector<int> partnerCurves(u, -1); // read when first needed

    for (size_t i = 0; i < s; ++i) {
        const AIArtHandle current = selectedOpenPaths[i];
        if (!current)
            continue;
        // As before the first pass: joins made in the passes below do not raise it.
        const int curvesA = curveCount(current);
        PathEnds ends;
        const bool hasEnds = endAnchors(current, ends);

        // A pass examines the unselected entries within reach of the current path, in
        // list order, and starts over at the first of them after every join; the entries
        // out of reach could not be joined and are passed over like empty ones. A pass
        // left (at the end or by a cancel) right after a join runs again.
        bool lastJoined = false;
        do {
            lastJoined = false;
            bool cancelled = false;
            bool startOver = hasEnds;
            while (startOver && !cancelled) {
                startOver = false;
                auto inReach = partnersInReach(index, ends);
                for (size_t j; inReach.next(j);) {
                    AIArtHandle partner = unselectedOpenPaths[j];
                    if (!partner)
                        continue;
                    if (userCancelled()) {
                        cancelled = true;
                        break;
                    }
                    showProgress(j, u);
                    if (partnerCurves[j] < 0)
                        partnerCurves[j] = curveCount(partner);
                    if (curvesA + partnerCurves[j] > kMaxAssimilatedCurves)
                        continue;
                    prefetchBeyond(index, j);
                    lastJoined = joiner.tryJoin(current, ends, partner, index.ends(j),
                                                entryToForget(unselectedOpenPaths, j, listedOnce));
                    if (lastJoined) {
                        index.discard(j);
                        startOver = true;
                        break;
                    }
                }
            }
        } while (lastJoined);

        if (userCancelled())
            break;
        finishPath(current, joinDistance, joinAngle, smoothAngle);
    }
}
