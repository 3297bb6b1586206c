/*
 * Reads and writes integer host preferences, each named by a prefix and a suffix, through the
 * preference suite. Neither function uses the accessor argument.
 */
#include "platform/core/HostPreferences.h"

#include "platform/core/SuiteNames.h"

namespace hdi::core {

HostPreferenceAccessor& hostPreferenceAccessor() {
    static HostPreferenceAccessor accessor;
    return accessor;
}

bool readHostIntegerPreference(HostPreferenceAccessor&, const std::string& prefix, const std::string& suffix,
                               int32_t& value) {
    int32_t read = 0;
    if (suite<AIPreferenceSuite>().GetIntegerPreference(prefix.c_str(), suffix.c_str(), &read) != kSPNoError)
        return false;
    // value is assigned only after the host succeeds, so a failed read leaves the caller's default
    // in place.
    value = read;
    return true;
}

bool writeHostIntegerPreference(HostPreferenceAccessor&, const std::string& prefix, const std::string& suffix,
                                int32_t value) {
    return suite<AIPreferenceSuite>().PutIntegerPreference(prefix.c_str(), suffix.c_str(), value) ==
           kSPNoError;
}

} // namespace hdi::core
