#include "plugin/engine/CandidateLists.h"

#include <algorithm>

std::vector<AIArtHandle> selectedOpenPaths;
std::vector<AIArtHandle> unselectedOpenPaths;

namespace {
void nullFirstEntry(std::vector<AIArtHandle>& list, AIArtHandle path) {
    const auto entry = std::find(list.begin(), list.end(), path);
    if (entry != list.end())
        *entry = nullptr;
}
} // namespace

void forgetDisposedPath(AIArtHandle path) {
    nullFirstEntry(selectedOpenPaths, path);
    nullFirstEntry(unselectedOpenPaths, path);
}
