/*
 * Keeps each suite table under its name and version, with a count of acquisitions not yet
 * released. acquire raises the count and release lowers it, refusing to go below zero. outstanding
 * and outstandingList report what remains.
 */
#include "host/suites/SuiteRegistry.h"

namespace host {

void SuiteRegistry::add(const std::string& name, int32_t version, const void* table) {
    // Adding an existing name and version replaces only the table, so its acquisition count
    // survives.
    suites_[{name, version}].table = table;
}

const void* SuiteRegistry::acquire(const std::string& name, int32_t version) {
    auto it = suites_.find({name, version});
    if (it == suites_.end())
        return nullptr;
    ++it->second.acquired;
    return it->second.table;
}

bool SuiteRegistry::release(const std::string& name, int32_t version) {
    auto it = suites_.find({name, version});
    // Releasing more often than acquiring returns false and leaves the count at 0.
    if (it == suites_.end() || it->second.acquired == 0)
        return false;
    --it->second.acquired;
    return true;
}

void SuiteRegistry::withhold(const std::string& name, int32_t version) {
    // The count is erased with the entry, so a later release of this suite returns false.
    suites_.erase({name, version});
}

int SuiteRegistry::outstanding(const std::string& name, int32_t version) const {
    auto it = suites_.find({name, version});
    return it == suites_.end() ? 0 : it->second.acquired;
}

std::vector<SuiteRegistry::Outstanding> SuiteRegistry::outstandingList() const {
    std::vector<Outstanding> out;
    for (const auto& [key, entry] : suites_)
        if (entry.acquired > 0)
            out.push_back({key.first, key.second, entry.acquired});
    return out;
}

} // namespace host
