#pragma once
// A test host that runs the plug-in's own code linked into the test, not a loaded module.
#include "support/TestHost.h"

extern "C" SPErr PluginMain(const char* caller, const char* selector, void* message);

namespace testhost {

inline Options inProcess() {
    Options o;
    o.inProcessEntry = PluginMain;
    return o;
}

} // namespace testhost
