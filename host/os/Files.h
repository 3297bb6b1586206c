#pragma once
// The system's per-user folders as the plug-ins reach them: the local application-data
// folder is the host's profile folder.
#include "host/suites/SuiteRegistry.h"

namespace host {

// "OS Files Suite".
void registerFileSuites(SuiteRegistry& registry);

} // namespace host
