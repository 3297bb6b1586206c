/*
 * Acquires each host suite once into the caller's slot and records it, so releaseAllSuites can
 * hand every table back and clear the slots.
 */
#include "platform/core/Suites.h"

#include <vector>

namespace hdi::core {

SPBasicSuite* basicSuite = nullptr;

namespace {
struct Acquired {
    const char* name;
    int32_t version;
    const void** slot;
};
std::vector<Acquired>& acquiredSuites() {
    static std::vector<Acquired> list;
    return list;
}
} // namespace

const void* detail::acquireCached(const char* name, int32_t version, const void** slot) {
    if (*slot)
        return *slot;
    const void* table = nullptr;
    // A failure leaves the slot null, so the next call tries again.
    if (!basicSuite || basicSuite->AcquireSuite(name, version, &table) != kSPNoError || !table)
        throw SuiteMissing(name);
    *slot = table;
    acquiredSuites().push_back({name, version, slot});
    return table;
}

void releaseAllSuites() {
    auto& list = acquiredSuites();
    // Released newest first, and each slot is cleared so a later suite<S>() acquires anew.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (basicSuite)
            basicSuite->ReleaseSuite(it->name, it->version);
        *it->slot = nullptr;
    }
    list.clear();
}

} // namespace hdi::core
