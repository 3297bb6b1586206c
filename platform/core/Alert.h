#pragma once
#include <string>

namespace hdi::core {

// The title of every alert of the framework.
inline constexpr const char* kAlertTitle = "Adobe Illustrator";

// Shows a modal alert with the UTF-8 message and one OK button; returns when the user
// closes it. Nothing is shown when the host has no alert service.
void showAlert(const std::string& message);

} // namespace hdi::core
