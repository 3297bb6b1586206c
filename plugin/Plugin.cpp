/*
 * Drives the product object through the host's lifecycle. The constructor resets the shared
 * globals and creates the About and preferences objects. onStartup loads preferences and adds the
 * menu items and document notifier, onPostStartup builds dialogs and the floating panel, and
 * onPreShutdown and onShutdown take them down again. Every hook returns at once when the plug-in
 * is switched off, so none touches the objects the constructor then skipped.
 */
#include "plugin/Plugin.h"

#include "base/About.h"
#include "base/UserSuite.h"
#include "platform/core/Dispatcher.h"
#include "platform/core/Document.h"
#include "platform/core/HostApp.h"
#include "platform/core/Notifier.h"
#include "platform/core/Suites.h"
#include "platform/sdk/AIUser.h"
#include "plugin/qbGlobals.h"
#include "plugin/qbPrefs.h"

panel::Plugin* pluginInstance = nullptr;

namespace panel {

namespace {
constexpr const char* kPluginName = "Brasmolinde";
} // namespace

// A default-built qbGlobals replaces the shared globals before anything reads them. The switch is
// tested only after trackLaunch, so a switched-off plug-in still records its launch.
Plugin::Plugin(hdi::core::Plugin* plugin) : corePlugin(plugin) {
    corePlugin->setName(kPluginName);
    {
        qbGlobals fresh;
        gGlobals.assign(fresh);
    }
    gGlobals.trackLaunch(kPluginName);
    if (switchedOff())
        return;
    aboutInstance = new qb::About();
    prefsInstance = new qb::qbPrefs();
    prefsInstance->initDefaults();
    // The About object gets the preferences pointer, so the preferences must be created first.
    aboutInstance->prefs = prefsInstance;
}

// The core plug-in object is not owned here: PluginMain deletes it after this object. The About
// and preferences objects go in onShutdown.
Plugin::~Plugin() {
    corePlugin = nullptr;
}

bool Plugin::switchedOff() const {
    return !gGlobals.pluginEnabled;
}

void Plugin::onStartup() {
    if (switchedOff())
        return;
    // Failures are reported in alerts inside; the plug-in works on without a file.
    prefsInstance->loadPrefs();
    qb::About::buildAboutMenu();
    windowMenuItem.assign(hdi::core::MenuItem(hdi::core::kToolPalettesMenuGroupCode, kPluginName,
                                              HDI_CORE_CALLBACK(panel::Plugin, this, togglePanel)));
    joinMenuItem.assign(hdi::core::MenuItem(hdi::core::kObjectsPathsPopupMenuGroupCode, kPluginName,
                                            HDI_CORE_CALLBACK(panel::Plugin, this, onJoinMenu)));
    assimilateMenuItem.assign(hdi::core::MenuItem(hdi::core::kObjectsPathsPopupMenuGroupCode, "Assimilate",
                                                  HDI_CORE_CALLBACK(panel::Plugin, this, onAssimilateMenu)));
    corePlugin->setMenuUpdateCallback(HDI_CORE_CALLBACK(panel::Plugin, this, updateMenuItems));
    // Also when loading failed: the live values then take the empty values, not stale ones.
    prefsInstance->readPrefs();
    {
        hdi::core::Notifier documentChanged(hdi::core::kDocumentChangedNotifierType,
                                            HDI_CORE_CALLBACK(panel::Plugin, this, onDocumentChanged));
        hdi::core::registerNotifier(corePlugin->dispatcher(), documentChanged);
    }
}

void Plugin::onPostStartup() {
    if (switchedOff())
        return;
    qb::About::buildAboutDialog();
    prefsInstance->prepareDialogs();
    buildFloatingPanel();
}

void Plugin::onPreShutdown() {
    if (switchedOff())
        return;
    // Every modal dialog goes here, before the framework's user-interface layer does.
    aboutInstance->aboutDialog.releasePlatformDialog();
    prefsInstance->preShutdown();
}

void Plugin::onShutdown() {
    if (switchedOff())
        return;
    floatingPanel.releasePlatformPanel();
    windowMenuItem.removeFromHost();
    joinMenuItem.removeFromHost();
    assimilateMenuItem.removeFromHost();
    aboutInstance->aboutGroup.removeFromHost();
    aboutInstance->aboutItem.removeFromHost();
    delete aboutInstance;
    aboutInstance = nullptr;
    delete prefsInstance;
    prefsInstance = nullptr;
    // The pointer is nulled after release, so teardownClientPlugin does not release the suite a
    // second time.
    if (userSuite) {
        hdi::core::basicSuite->ReleaseSuite(kAIUserSuite, kAIUserSuiteVersion);
        userSuite = nullptr;
    }
}

void Plugin::onDocumentChanged() {
    widgetGroup.setEnabled(hdi::core::hostAppAccessor().openDocumentCount() != 0);
}

void Plugin::updateMenuItems() {
    windowMenuItem.setChecked(floatingPanel.isVisible());
    // The open-document count is tested first, so the current document is asked for only when one
    // exists. Both items are enabled exactly when that document has selected art.
    if (hdi::core::hostAppAccessor().openDocumentCount() != 0) {
        joinMenuItem.setEnabled(
            hdi::core::documentHasSelectedArt(hdi::core::currentDocumentAccessor().get()));
        assimilateMenuItem.setEnabled(
            hdi::core::documentHasSelectedArt(hdi::core::currentDocumentAccessor().get()));
    } else {
        joinMenuItem.setEnabled(false);
        assimilateMenuItem.setEnabled(false);
    }
}

void Plugin::togglePanel() {
    floatingPanel.setVisible(!floatingPanel.isVisible());
}

} // namespace panel
