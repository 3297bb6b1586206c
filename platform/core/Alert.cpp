/*
 * Shows an alert through the host's alert suite, with the OK text the host gives, or "OK" when it
 * gives none.
 */
#include "platform/core/Alert.h"

#include "platform/core/SuiteNames.h"

namespace hdi::core {

void showAlert(const std::string& message) {
    const auto& alerts = suite<OSAlertSuite>();
    const char* ok = "OK";
    alerts.GetOKButtonText(&ok);
    alerts.ShowAlert(kAlertTitle, message.c_str(), ok ? ok : "OK");
}

} // namespace hdi::core
