// A second plug-in of the maker, for tests only: it carries the maker's About box and
// nothing else, so that tests can watch two of the maker's plug-ins share the About
// submenu. Its lifecycle follows the product's: the About object made with the plug-in
// object, its menu at start-up, its dialog after start-up, the dialog released at
// pre-shutdown, the menu entries removed and the object deleted at shutdown.
#include "base/About.h"
#include "platform/core/Dispatcher.h"
#include "platform/core/Plugin.h"
#include "platform/core/Suites.h"
#include "platform/sdk/AINotifier.h"

#include <string>

namespace {

constexpr const char* kPluginName = "Aquilant";

class AquilantPlugin {
  public:
    explicit AquilantPlugin(hdi::core::Plugin* plugin) {
        plugin->setName(kPluginName);
        aboutInstance = new qb::About();
    }
    void onStartup() { qb::About::buildAboutMenu(); }
    void onPostStartup() { qb::About::buildAboutDialog(); }
    void onPreShutdown() { aboutInstance->aboutDialog.releasePlatformDialog(); }
    void onShutdown() {
        aboutInstance->aboutGroup.removeFromHost();
        aboutInstance->aboutItem.removeFromHost();
        delete aboutInstance;
        aboutInstance = nullptr;
    }
};

AquilantPlugin* instance = nullptr;

bool isNotification(const std::string& caller, void* message, const char* type) {
    if (caller != kAINotifierCaller)
        return false;
    const char* sent = static_cast<AINotifierMessage*>(message)->type;
    return sent && std::string(sent) == type;
}

} // namespace

extern "C" __attribute__((visibility("default"))) SPErr PluginMain(const char* caller, const char* selector,
                                                                   void* message) {
    if (!caller || !selector || !message)
        return kSPNoError;
    try {
        auto* header = static_cast<SPMessageData*>(message);
        hdi::core::basicSuite = header->basic;
        const std::string callerText = caller;
        const std::string selectorText = selector;
        if (!hdi::core::Plugin::instance) {
            if (callerText != kSPInterfaceCaller || selectorText != kSPStartupSelector)
                return kSPNoError;
            hdi::core::Plugin* plugin = hdi::core::pluginConstruct(header->self, kPluginName);
            hdi::core::Plugin::instance = plugin;
            instance = new AquilantPlugin(plugin);
            plugin->setStartupCallback(HDI_CORE_CALLBACK(AquilantPlugin, instance, onStartup));
            plugin->setPostStartupCallback(HDI_CORE_CALLBACK(AquilantPlugin, instance, onPostStartup));
            plugin->setPreShutdownCallback(HDI_CORE_CALLBACK(AquilantPlugin, instance, onPreShutdown));
            plugin->setShutdownCallback(HDI_CORE_CALLBACK(AquilantPlugin, instance, onShutdown));
        }
        hdi::core::Plugin* plugin = hdi::core::Plugin::instance;
        if (callerText == kSPInterfaceCaller && selectorText == kSPStartupSelector) {
            hdi::core::pluginStartup(plugin);
        } else if (callerText == kSPInterfaceCaller && selectorText == kSPShutdownSelector) {
            hdi::core::pluginShutdown(plugin);
            delete instance;
            instance = nullptr;
            delete plugin;
            hdi::core::Plugin::instance = nullptr;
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
        // The host always hears 0.
    }
    return kSPNoError;
}
