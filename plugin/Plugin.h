#pragma once
// The product's plug-in object: its menu items, the floating panel and the lifecycle
// that brings them up and down.
#include "platform/core/MenuItem.h"
#include "platform/core/Panel.h"
#include "platform/core/Plugin.h"
#include "platform/core/WidgetGroup.h"

#include <string>

namespace panel {

class Plugin {
public:
    explicit Plugin(hdi::core::Plugin* plugin);
    ~Plugin();
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    void onStartup();
    void onPostStartup();
    void onPreShutdown();
    void onShutdown();

    void updateMenuItems();
    void onDocumentChanged();
    void togglePanel();

    void onJoinMenu();
    void onAssimilateMenu();

    // For the host's view of the plug-in in tests.
    const hdi::core::Panel& panel() const { return floatingPanel; }
    const hdi::core::WidgetGroup& widgets() const { return widgetGroup; }

private:
    bool switchedOff() const;

    hdi::core::Plugin* corePlugin;
    hdi::core::MenuItem windowMenuItem;
    hdi::core::MenuItem joinMenuItem;
    hdi::core::MenuItem assimilateMenuItem;
    hdi::core::Panel floatingPanel;
    hdi::core::WidgetGroup widgetGroup;
    std::string savedAngleText, savedDistanceText, savedSmoothText, savedStraightText;
};

} // namespace panel

// The one product plug-in object; set by the set-up hook, cleared by the tear-down hook.
extern panel::Plugin* pluginInstance;
