/*
 * Checks at launch whether the host's major version is the one the plug-in was built for. On a
 * mismatch it warns once, recording that in a host integer preference, and reads from the same
 * preference whether the plug-in stays off.
 */
#include "base/qbBaseGlobals.h"

#include "base/MakerSite.h"
#include "base/TextHelpers.h"
#include "platform/core/Alert.h"
#include "platform/core/HostApp.h"
#include "platform/core/HostPreferences.h"

namespace {
constexpr const char* kLaunchSuffix = "launchedThisVersion";
// A stored value of 2 keeps the plug-in off; this code itself writes only 1.
constexpr int32_t kLaunchKeepOff = 2;

std::string warningTemplate() {
    return "The $PluginName plugin was built for Adobe Illustrator version $targetVer; you are running "
           "version "
           "$appVer. You may remove it from the plugins folder if it fails to function properly. It is "
           "recommended that you download the correct version of this plugin at:\n" +
           qb::makerSite() + "/downloads/plugins.";
}
} // namespace

void qbBaseGlobals::assign(const qbBaseGlobals& other) {
    pluginEnabled = other.pluginEnabled;
}

void qbBaseGlobals::trackLaunch(const std::string& pluginName) {
    pluginEnabled = true;
    int32_t hostVersion = hdi::core::hostAppAccessor().hostMajorVersion();
    // On a matching host no preference is read, and the plug-in stays enabled.
    if (hostVersion == kBuiltForHostVersion)
        return;

    // Precision -1 becomes 65535 as uint16_t, which formatNumber caps at 4 decimal places.
    std::string prefix = "Qb" + pluginName + "-" + formatNumber(kBuiltForHostVersion, -1);
    int32_t stored = 0;
    hdi::core::readHostIntegerPreference(hdi::core::hostPreferenceAccessor(), prefix, kLaunchSuffix, stored);

    if (stored == 0) {
        std::string message = replaceAll(warningTemplate(), "$PluginName", pluginName);
        message = replaceAll(message, "$targetVer", formatNumber(kBuiltForHostVersion, -1));
        message = replaceAll(message, "$appVer", formatNumber(double(hostVersion), -1));
        hdi::core::showAlert(message);
        // Writing 1 keeps the warning from repeating on later launches, and leaves the plug-in
        // enabled.
        hdi::core::writeHostIntegerPreference(hdi::core::hostPreferenceAccessor(), prefix, kLaunchSuffix, 1);
    }
    if (stored == kLaunchKeepOff)
        pluginEnabled = false;
}
