#include "plugin/engine/CandidateLists.h"

#include <algorithm>
#include <functional>

std::vector<AIArtHandle> selectedOpenPaths;
std::vector<AIArtHandle> unselectedOpenPaths;

namespace {

void nullFirstEntry(std::vector<AIArtHandle>& list, AIArtHandle path) {
    if (!path)
        return; // the first null entry is null already
    const auto entry = std::find(list.begin(), list.end(), path);
    if (entry != list.end())
        *entry = nullptr;
}

// The list's handles without its null entries, in ascending order; false when one stands
// twice.
bool sortedWithoutNull(const std::vector<AIArtHandle>& list, std::vector<AIArtHandle>& sorted) {
    constexpr std::less<AIArtHandle> before;
    sorted.clear();
    sorted.reserve(list.size());
    for (const AIArtHandle path : list)
        if (path)
            sorted.push_back(path);
    // The walk that fills the lists meets art in the host's order, which is usually the
    // order of its handles or the reverse: then the copy is put in order in one sweep.
    if (std::is_sorted(sorted.begin(), sorted.end(), std::greater<AIArtHandle>()))
        std::reverse(sorted.begin(), sorted.end());
    else if (!std::is_sorted(sorted.begin(), sorted.end(), before))
        std::sort(sorted.begin(), sorted.end(), before);
    return std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
}

} // namespace

void forgetDisposedPath(AIArtHandle path) {
    nullFirstEntry(selectedOpenPaths, path);
    nullFirstEntry(unselectedOpenPaths, path);
}

bool eachPathListedOnce() {
    std::vector<AIArtHandle> selected, unselected;
    if (!sortedWithoutNull(selectedOpenPaths, selected) ||
        !sortedWithoutNull(unselectedOpenPaths, unselected))
        return false;
    // Two sorted lists share no path when a merge of them meets no pair.
    constexpr std::less<AIArtHandle> before;
    for (auto s = selected.begin(), u = unselected.begin(); s != selected.end() && u != unselected.end();) {
        if (*s == *u)
            return false;
        if (before(*s, *u))
            ++s;
        else
            ++u;
    }
    return true;
}
