#include "plugin/engine/CandidateCollection.h"

#include "platform/core/Document.h"
#include "platform/core/Layer.h"
#include "platform/core/PathAccessor.h"
#include "plugin/engine/CandidateLists.h"

#include <algorithm>

using hdi::core::Art;
using hdi::core::ArtIterator;
using hdi::core::ArtType;

void gatherCandidatePaths() {
    selectedOpenPaths.clear();
    unselectedOpenPaths.clear();

    const auto document = hdi::core::currentDocumentAccessor();
    if (!document)
        return;
    const auto firstLayer = document->firstLayer();
    if (!firstLayer)
        return;
    for (auto layers = firstLayer->siblingIterator(); !layers.layerIteratorAtEnd();
         layers.layerIteratorNext()) {
        const hdi::core::Layer layer = layers.layerIteratorCurrent();
        if (!layer.isVisible() || layer.isLocked())
            continue;
        const auto group = layer.topGroupArt();
        if (!group || group->holdsNoArt() || group->isHidden() || group->isLocked())
            continue;
        scanArtForPaths(*group, selectedOpenPaths, unselectedOpenPaths);
    }

    std::reverse(selectedOpenPaths.begin(), selectedOpenPaths.end());
    std::reverse(unselectedOpenPaths.begin(), unselectedOpenPaths.end());
}

void scanArtForPaths(const Art& group, std::vector<AIArtHandle>& selected,
                     std::vector<AIArtHandle>& unselected) {
    const auto firstChild = group.firstChild();
    if (!firstChild)
        return;
    // Depth first with a stack of sibling walks rather than by calling itself, so that a
    // drawing nested deeper than the thread's stack allows is still walked in full.
    std::vector<ArtIterator> walks{firstChild->siblingIterator()};
    while (!walks.empty()) {
        ArtIterator& walk = walks.back();
        if (walk.artIteratorAtEnd()) {
            walks.pop_back();
            continue;
        }
        const Art art = walk.artIteratorCurrent();
        walk.artIteratorNext(); // before a push below moves the walk
        switch (art.artType()) {
        case ArtType::group:
            if (art.isLocked() || art.isHidden())
                break;
            if (const auto child = art.firstChild())
                walks.push_back(child->siblingIterator());
            break;
        case ArtType::path: {
            // Known to be a path: no second test of its type. An open path has a curve
            // when it has two seg points.
            const hdi::core::PathAccessor path(art.hostArtHandle());
            if (path.isPathClosed() || path.pathSegmentCount() < 2)
                break;
            (art.isSelected() ? selected : unselected).push_back(art.hostArtHandle());
            break;
        }
        default: // compound paths included: their member paths are never candidates
            break;
        }
    }
}
