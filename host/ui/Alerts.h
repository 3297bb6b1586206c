#pragma once
// The system's message boxes: each alert is recorded in the transcript and answered by
// the automation (its one button; OK).
#include "host/suites/SuiteRegistry.h"

#include <functional>
#include <string>
#include <vector>

namespace host {

struct Alert {
    std::string title, message, button;
};

class Alerts {
  public:
    void registerSuites(SuiteRegistry& registry);
    void show(Alert alert);
    const std::vector<Alert>& transcript() const { return transcript_; }
    // Messages only, oldest first.
    std::vector<std::string> messages() const;
    void clear() { transcript_.clear(); }
    // Runs for every alert as it is shown (the program prints it).
    std::function<void(const Alert&)> onAlert;
    // The debugger output of the plug-ins.
    std::vector<std::string> debugOutput;

  private:
    std::vector<Alert> transcript_;
};

} // namespace host
