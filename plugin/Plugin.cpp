#include "plugin/Plugin.h"

#include "base/UserSuite.h"
#include "plugin/qbGlobals.h"
#include "platform/core/Dispatcher.h"
#include "platform/core/Document.h"
#include "platform/core/HostApp.h"
#include "platform/core/Notifier.h"
#include "platform/core/Suites.h"
#include "platform/sdk/AIUser.h"

panel::Plugin* pluginInstance = nullptr;

namespace panel {

namespace {
constexpr const char* kPluginName = "Brasmolinde";
constexpr double panelWidth = 240;
constexpr double panelHeight = 120;
} // namespace

Plugin::Plugin(hdi::core::Plugin* plugin) : corePlugin(plugin) {
    corePlugin->setName(kPluginName);
    {
        qbGlobals fresh;
        gGlobals.assign(fresh);
    }
    gGlobals.trackLaunch(kPluginName);
    if (switchedOff())
        return;
}

Plugin::~Plugin() { corePlugin = nullptr; }

bool Plugin::switchedOff() const { return !gGlobals.pluginEnabled; }

void Plugin::onStartup() {
    if (switchedOff())
        return;
    windowMenuItem.assign(hdi::core::MenuItem(hdi::core::kToolPalettesMenuGroupCode, kPluginName,
                                              HDI_CORE_CALLBACK(panel::Plugin, this, togglePanel)));
    joinMenuItem.assign(hdi::core::MenuItem(hdi::core::kObjectsPathsPopupMenuGroupCode, kPluginName,
                                            HDI_CORE_CALLBACK(panel::Plugin, this, onJoinMenu)));
    assimilateMenuItem.assign(hdi::core::MenuItem(hdi::core::kObjectsPathsPopupMenuGroupCode, "Assimilate",
                                                  HDI_CORE_CALLBACK(panel::Plugin, this, onAssimilateMenu)));
    corePlugin->setMenuUpdateCallback(HDI_CORE_CALLBACK(panel::Plugin, this, updateMenuItems));
    {
        hdi::core::Notifier documentChanged(hdi::core::kDocumentChangedNotifierType,
                                            HDI_CORE_CALLBACK(panel::Plugin, this, onDocumentChanged));
        hdi::core::registerNotifier(corePlugin->dispatcher(), documentChanged);
    }
}

void Plugin::onPostStartup() {
    if (switchedOff())
        return;
    floatingPanel.assign(hdi::core::Panel(kPluginName, hdi::core::Size(panelWidth, panelHeight), 0, false,
                                          hdi::core::ImageIDs(16700, 0, 16701, 16704, 0, 16705)));
    widgetGroup.setEnabled(false);
}

void Plugin::onPreShutdown() {
    if (switchedOff())
        return;
}

void Plugin::onShutdown() {
    if (switchedOff())
        return;
    floatingPanel.releasePlatformPanel();
    windowMenuItem.removeFromHost();
    joinMenuItem.removeFromHost();
    assimilateMenuItem.removeFromHost();
    if (userSuite) {
        hdi::core::basicSuite->ReleaseSuite(kAIUserSuite, kAIUserSuiteVersion);
        userSuite = nullptr;
    }
}

void Plugin::onDocumentChanged() { widgetGroup.setEnabled(hdi::core::hostAppAccessor().openDocumentCount() != 0); }

void Plugin::updateMenuItems() {
    windowMenuItem.setChecked(floatingPanel.isVisible());
    if (hdi::core::hostAppAccessor().openDocumentCount() != 0) {
        joinMenuItem.setEnabled(hdi::core::documentHasSelectedArt(hdi::core::currentDocumentAccessor().get()));
        assimilateMenuItem.setEnabled(hdi::core::documentHasSelectedArt(hdi::core::currentDocumentAccessor().get()));
    } else {
        joinMenuItem.setEnabled(false);
        assimilateMenuItem.setEnabled(false);
    }
}

void Plugin::togglePanel() { floatingPanel.setVisible(!floatingPanel.isVisible()); }

void Plugin::onJoinMenu() {}
void Plugin::onAssimilateMenu() {}

} // namespace panel
