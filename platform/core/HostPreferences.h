#pragma once
// Values kept in the host's own preferences.
#include <cstdint>
#include <string>

namespace hdi::core {

class HostPreferenceAccessor {};

// The accessor of the host's preference store.
HostPreferenceAccessor& hostPreferenceAccessor();

// True when a value was read into value; value is untouched otherwise.
bool readHostIntegerPreference(HostPreferenceAccessor& accessor, const std::string& prefix,
                               const std::string& suffix, int32_t& value);
// Whether the host could store the value.
bool writeHostIntegerPreference(HostPreferenceAccessor& accessor, const std::string& prefix,
                                const std::string& suffix, int32_t value);

} // namespace hdi::core
