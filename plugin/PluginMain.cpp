// The module's one entry: every host message arrives here.
#include "base/UserSuite.h"
#include "platform/core/Dispatcher.h"
#include "platform/core/Plugin.h"
#include "platform/core/Suites.h"
#include "platform/sdk/AINotifier.h"
#include "platform/sdk/AIUser.h"
#include "platform/sdk/SPPlugins.h"
#include "plugin/Plugin.h"

#include <string>

namespace {
// The code reported when the set-up hook fails.
constexpr int32_t kSetupFailedCode = 1398097477;

// The framework's pointer to the plug-ins suite; borrowed for the name query at start-up.
const SPPluginsSuite* pluginsSuite = nullptr;

// Returns the host's name for this module as a copy, or an empty string when the suite cannot be
// acquired or gives no name. The call's error code is not checked. The suite is acquired and
// released here only when pluginsSuite is null on entry; a pointer already set is used and left in
// place. The copy does not depend on the host's buffer, which the suite keeps valid only while the
// module is loaded and until the next rename.
std::string pluginNameFromHost(SPPluginRef self) {
    bool borrowed = false;
    if (!pluginsSuite) {
        const void* table = nullptr;
        hdi::core::basicSuite->AcquireSuite(kSPPluginsSuite, kSPPluginsSuiteVersion, &table);
        pluginsSuite = static_cast<const SPPluginsSuite*>(table);
        borrowed = true;
    }
    const char* name = nullptr;
    if (pluginsSuite)
        pluginsSuite->GetPluginName(self, &name);
    std::string copy = name ? name : "";
    // The release happens only when this call did the acquiring and the acquisition gave a table.
    // The pointer is reset either way, so a later call acquires afresh.
    if (borrowed) {
        if (pluginsSuite)
            hdi::core::basicSuite->ReleaseSuite(kSPPluginsSuite, kSPPluginsSuiteVersion);
        pluginsSuite = nullptr;
    }
    return copy;
}
} // namespace

// The user suite is acquired only if not yet held and is kept only on kSPNoError. Then the product
// object is created and the four lifecycle hooks are bound to it.
bool setupClientPlugin(hdi::core::Plugin* plugin) {
    if (!userSuite) {
        const void* table = nullptr;
        if (hdi::core::basicSuite->AcquireSuite(kAIUserSuite, kAIUserSuiteVersion, &table) == kSPNoError)
            userSuite = static_cast<const AIUserSuite*>(table);
    }
    pluginInstance = new panel::Plugin(plugin);
    plugin->setStartupCallback(HDI_CORE_CALLBACK(panel::Plugin, pluginInstance, onStartup));
    plugin->setPostStartupCallback(HDI_CORE_CALLBACK(panel::Plugin, pluginInstance, onPostStartup));
    plugin->setPreShutdownCallback(HDI_CORE_CALLBACK(panel::Plugin, pluginInstance, onPreShutdown));
    plugin->setShutdownCallback(HDI_CORE_CALLBACK(panel::Plugin, pluginInstance, onShutdown));
    return true;
}

// This runs after pluginShutdown, so onShutdown has already run by the time the product object is
// deleted.
void teardownClientPlugin(hdi::core::Plugin*) {
    delete pluginInstance;
    pluginInstance = nullptr;
    // A switched-off plug-in's shutdown callback leaves the suite acquired; let it go here.
    if (userSuite) {
        hdi::core::basicSuite->ReleaseSuite(kAIUserSuite, kAIUserSuiteVersion);
        userSuite = nullptr;
    }
}

namespace {
// The caller is compared first because only a notifier caller's message is read as an
// AINotifierMessage. A null type in the message gives false.
bool isNotification(const std::string& caller, void* message, const char* type) {
    if (caller != kAINotifierCaller)
        return false;
    const char* sent = static_cast<AINotifierMessage*>(message)->type;
    return sent && std::string(sent) == type;
}
} // namespace

extern "C" __attribute__((visibility("default"))) SPErr PluginMain(const char* caller, const char* selector,
                                                                   void* message) {
    // A message with any null argument is ignored and reported as success.
    if (!caller || !selector || !message)
        return kSPNoError;
    try {
        auto* header = static_cast<SPMessageData*>(message);
        // The basic suite pointer is refreshed from every message, before any suite is acquired
        // below.
        hdi::core::basicSuite = header->basic;
        const std::string callerText = caller;
        const std::string selectorText = selector;

        // Until the core object exists, only the interface start-up message is handled and every
        // other message is dropped with success. That message builds the objects here and then
        // also reaches the start-up dispatch below.
        if (!hdi::core::Plugin::instance) {
            if (callerText != kSPInterfaceCaller || selectorText != kSPStartupSelector)
                return kSPNoError;
            std::string name = pluginNameFromHost(header->self);
            hdi::core::Plugin::instance = hdi::core::pluginConstruct(header->self, name);
            // Records the handle and id of the thread that delivered start-up in the shared
            // globals, when UI globals exist.
            if (hdi::pui::BasePlugin::uiGlobals()) {
                hdi::aip::BasePlugin::sharedGlobals()->threadHandle = hdi::core::currentThreadHandle();
                hdi::aip::BasePlugin::sharedGlobals()->threadId = hdi::core::currentThreadId();
            }
            if (!setupClientPlugin(hdi::core::Plugin::instance))
                hdi::core::reportGeneralPluginError(kSetupFailedCode);
        }

        hdi::core::Plugin* plugin = hdi::core::Plugin::instance;
        if (callerText == kSPAccessCaller) {
            // nothing
        } else if (callerText == kSPInterfaceCaller) {
            if (selectorText == kSPStartupSelector) {
                hdi::core::pluginStartup(plugin);
            } else if (selectorText == kSPShutdownSelector) {
                // The core shuts down first, then the product object is torn down and the core
                // object deleted. Clearing instance means a later start-up message builds
                // everything afresh.
                hdi::core::pluginShutdown(plugin);
                teardownClientPlugin(plugin);
                delete plugin;
                hdi::core::Plugin::instance = nullptr;
            }
        } else if (isNotification(callerText, message, kAIApplicationStartedNotifier)) {
            hdi::core::pluginPostStartup(plugin);
        } else if (isNotification(callerText, message, kAIApplicationShutdownNotifier)) {
            hdi::core::pluginPreShutdown(plugin);
        } else if (auto type = hdi::core::lookUpMessageType(callerText, selectorText)) {
            hdi::core::dispatchTypedMessage(plugin->dispatcher(), *type, message);
        } else {
            hdi::core::dispatchCustomMessage(plugin->dispatcher(), callerText, selectorText, message);
        }
    } catch (...) {
        // The host always hears 0; whatever the interrupted call built stays as it was.
    }
    // Every path returns kSPNoError, including one that ends in a caught exception.
    return kSPNoError;
}
