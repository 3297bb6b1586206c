#pragma once
// The system's web browser as the plug-ins reach it ("AI URL Suite"): the host records
// every address handed to it, in order, and lets its owner show it.
#include "host/suites/SuiteRegistry.h"

#include <functional>
#include <string>
#include <vector>

namespace host {

class Browser {
  public:
    void registerSuites(SuiteRegistry& registry);
    // Records the address and runs onOpen.
    void open(const std::string& address);
    const std::vector<std::string>& opened() const { return opened_; }
    // Runs for every address as it is handed over (the program shows it).
    std::function<void(const std::string&)> onOpen;

  private:
    std::vector<std::string> opened_;
};

// The program's hand-off: prints "browser: ADDRESS" on standard error and, when a display
// is present (DISPLAY or WAYLAND_DISPLAY set), opens an http or https address with
// xdg-open, spawned without a shell and not waited for.
void handOffToDesktop(const std::string& address);

} // namespace host
