#pragma once
// Registration of the host's suites that are plain tables over the host's state.
#include "host/suites/SuiteRegistry.h"

#include <cstddef>

namespace host {

// "AI Unicode String Suite", "AI User Suite", "AI Runtime Suite".
void registerStringSuites(SuiteRegistry& registry);
// Host strings not yet disposed, for leak checks.
size_t liveHostStrings();

} // namespace host
