#include "plugin/engine/CandidateLists.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

std::vector<AIArtHandle> selectedOpenPaths;
std::vector<AIArtHandle> unselectedOpenPaths;

namespace {

// Where each path first stands in a list, so that forgetting a disposed path does not
// search a list of a hundred thousand entries once per join. Rebuilt whenever the list
// may have changed other than by forgetDisposedPath; any doubt falls back to the search.
struct FirstEntries {
    bool valid = false;
    const AIArtHandle* data = nullptr;
    size_t size = 0;
    std::unordered_map<AIArtHandle, size_t> first;
    std::unordered_set<AIArtHandle> repeated; // paths standing more than once (not in practice)

    void rebuild(const std::vector<AIArtHandle>& list) {
        first.clear();
        repeated.clear();
        first.reserve(list.size());
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] && !first.try_emplace(list[i], i).second)
                repeated.insert(list[i]);
        data = list.data();
        size = list.size();
        valid = true;
    }
};

FirstEntries selectedEntries, unselectedEntries;

void nullFirstEntry(std::vector<AIArtHandle>& list, FirstEntries& entries, AIArtHandle path) {
    if (!path)
        return; // the first null entry is null already
    if (!entries.valid || entries.data != list.data() || entries.size != list.size())
        entries.rebuild(list);
    auto found = entries.first.find(path);
    if (found != entries.first.end() && (found->second >= list.size() || list[found->second] != path)) {
        entries.rebuild(list);
        found = entries.first.find(path);
    }
    if (found == entries.first.end()) {
        if (entries.repeated.count(path)) {
            const auto entry = std::find(list.begin(), list.end(), path);
            if (entry != list.end())
                *entry = nullptr;
        }
        return;
    }
    list[found->second] = nullptr;
    entries.first.erase(found);
}

} // namespace

void candidateListsChanged() {
    selectedEntries.valid = false;
    unselectedEntries.valid = false;
}

void forgetDisposedPath(AIArtHandle path) {
    nullFirstEntry(selectedOpenPaths, selectedEntries, path);
    nullFirstEntry(unselectedOpenPaths, unselectedEntries, path);
}
