/*
 * Provides the platform's alert and debug-output suites on top of the Alerts record. Each alert
 * call runs inside guarded under its suite name and ends in show. show logs the alert with the
 * host, keeps it in the transcript and hands it to onAlert.
 */
#include "host/ui/Alerts.h"

#include "host/suites/Bridge.h"
#include "platform/sdk/OSAlert.h"
#include "platform/sdk/OSDebug.h"

namespace host {

namespace {
SPErr showAlert(const char* title, const char* message, const char* button) {
    return guarded("ShowAlert", mainThread, [&] {
        require(title && message && button, kSPBadParameterError, "null text");
        Host::current().alerts().show({title, message, button});
    });
}
SPErr okText(const char** text) {
    return guarded("GetOKButtonText", mainThread, [&] {
        // The button text is a string literal, so the returned pointer never dangles.
        require(text, kSPBadParameterError, "null result pointer");
        *text = "OK";
    });
}
void outputDebugText(const char* text) {
    // This call is not guarded: with no current host or a null text, the output is dropped without
    // an error.
    if (Host* h = Host::currentOrNull(); h && text)
        h->alerts().debugOutput.emplace_back(text);
}
// The registry keeps these tables by address, so they are static for the whole program.
const OSAlertSuite alertSuite{showAlert, okText};
const OSDebugSuite debugSuite{outputDebugText};
} // namespace

void Alerts::registerSuites(SuiteRegistry& registry) {
    registry.add(kOSAlertSuite, kOSAlertSuiteVersion, &alertSuite);
    registry.add(kOSDebugSuite, kOSDebugSuiteVersion, &debugSuite);
}

void Alerts::show(Alert alert) {
    Host::current().record("alert " + alert.message);
    transcript_.push_back(std::move(alert));
    // onAlert receives a reference into transcript_, which a later push_back or clear can
    // invalidate.
    if (onAlert)
        onAlert(transcript_.back());
}

std::vector<std::string> Alerts::messages() const {
    std::vector<std::string> out;
    for (const auto& a : transcript_)
        out.push_back(a.message);
    return out;
}

} // namespace host
