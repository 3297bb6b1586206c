#include "plugin/engine/JoinLoops.h"

#include "base/UserSuite.h"
#include "platform/core/Art.h"
#include "platform/core/Document.h"
#include "platform/core/HostString.h"
#include "plugin/engine/CandidateCollection.h"
#include "plugin/engine/CandidateLists.h"
#include "plugin/engine/PathClosing.h"
#include "plugin/engine/PathJoining.h"

#include <cstddef>
#include <cstdint>
#include <exception>

namespace {

constexpr const char* kJoinProgressText = "Brasmolinding paths...";
constexpr const char* kAssimilateProgressText = "Assimilating paths...";

// The host's progress display and cancel. Without the user suite nothing is shown and
// nothing can be cancelled; the loops run on regardless.
bool userCancelled() {
    return userSuite && userSuite->Cancel();
}

void showProgress(size_t current, size_t maximum) {
    if (userSuite)
        userSuite->UpdateProgress(static_cast<int32_t>(current), static_cast<int32_t>(maximum));
}

void setProgressText(const char* text) {
    if (!userSuite)
        return;
    try {
        const hdi::core::HostUnicodeString hostText(hdi::core::utf8ToHostUnicodeString(text));
        userSuite->SetProgressText(hostText.get());
    } catch (const std::exception&) {
        // Without its text the display still shows the progress; the join is what matters.
    }
}

void closeProgress() {
    if (userSuite)
        userSuite->CloseProgress();
}

void emptyCandidateLists() {
    selectedOpenPaths.clear();
    unselectedOpenPaths.clear();
}

bool isClosedPath(AIArtHandle path) {
    return hdi::core::Art(path).pathAccessor().isPathClosed();
}

int curveCount(AIArtHandle path) {
    return hdi::core::Art(path).pathAccessor().pathCurveCount();
}

void finishPath(AIArtHandle path, double joinDistance, double joinAngle, double smoothAngle) {
    hdi::core::Art(path).selectArt();
    closeIfEndsMeet(path, joinDistance, joinAngle, smoothAngle);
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

    if (const auto document = hdi::core::currentDocumentAccessor())
        document->deselectAllArt();
    setProgressText(kJoinProgressText);

    for (size_t i = 0; i < n; ++i) {
        const AIArtHandle current = selectedOpenPaths[i];
        if (!current)
            continue;
        if (userCancelled())
            break;
        showProgress(i, n - 1);

        bool lastJoined = false;
        do {
            lastJoined = false;
            size_t j = i + 1;
            while (j < n) {
                AIArtHandle partner = selectedOpenPaths[j];
                // After a join the examination starts over at the first entry, so that a
                // path finished earlier that the grown current path now meets is joined in
                // this run too. The current path itself is passed over (end matching would
                // only turn it round before the pair is refused), and so is a finished path
                // that its own pass closed: closed paths are no candidates.
                if (!partner || j == i || (j < i && isClosedPath(partner))) {
                    ++j;
                    continue;
                }
                lastJoined =
                    tryJoinPair(current, partner, joinDistance, joinAngle, smoothAngle, straightTolerance);
                j = lastJoined ? 0 : j + 1;
            }
        } while (lastJoined);

        finishPath(current, joinDistance, joinAngle, smoothAngle);
    }

    closeProgress();
    emptyCandidateLists();
}

void assimilatePaths(double joinDistance, double joinAngle, double smoothAngle, double straightTolerance) {
    gatherCandidatePaths();
    const size_t s = selectedOpenPaths.size();
    const size_t u = unselectedOpenPaths.size();
    setProgressText(kAssimilateProgressText);

    for (size_t i = 0; i < s; ++i) {
        const AIArtHandle current = selectedOpenPaths[i];
        if (!current)
            continue;
        // As before the first pass: joins made in the passes below do not raise it.
        const int curvesA = curveCount(current);

        bool lastJoined = false;
        do {
            lastJoined = false;
            size_t j = 0;
            while (j < u) {
                AIArtHandle partner = unselectedOpenPaths[j];
                if (!partner) {
                    ++j;
                    continue;
                }
                if (userCancelled())
                    break;
                showProgress(j, u);
                if (curvesA + curveCount(partner) > kMaxAssimilatedCurves) {
                    ++j;
                    continue;
                }
                lastJoined =
                    tryJoinPair(current, partner, joinDistance, joinAngle, smoothAngle, straightTolerance);
                j = lastJoined ? 0 : j + 1;
            }
        } while (lastJoined);

        if (userCancelled())
            break;
        finishPath(current, joinDistance, joinAngle, smoothAngle);
    }

    closeProgress();
    emptyCandidateLists();
}
