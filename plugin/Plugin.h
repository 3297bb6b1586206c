#pragma once
// The product's plug-in object: its menu items, the floating panel and the lifecycle
// that brings them up and down.
#include "platform/core/Button.h"
#include "platform/core/Label.h"
#include "platform/core/MenuItem.h"
#include "platform/core/Panel.h"
#include "platform/core/Plugin.h"
#include "platform/core/TextField.h"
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

    // The two commands, from their menu items and from the panel's buttons; a button
    // hands the keyboard focus back to the host's window after its command.
    void onJoinMenu();
    void onAssimilateMenu();
    void onJoinButton();
    void onAssimilateButton();
    void doJoinCommand();
    void prepareCommand();
    void doAssimilateCommand();

    // The floating panel: the fields show the live join parameters; a click on a field's
    // label focuses the field.
    void showParameterFields();
    void focusDistanceField();
    void focusAngleField();
    void focusSmoothField();
    void focusStraightField();

    // The parameter fields: the filters keep the typing to digits and "." within each
    // field's length; the commits fill an empty field and correct one out of range.
    void filterDistanceText();
    void filterAngleText();
    void filterSmoothText();
    void filterStraightText();
    void commitDistance();
    void commitAngle();
    void commitSmooth();
    void commitStraight();
    // The four fields' texts, as they stand, into the live join parameters.
    void readParameterFields();

    // For the host's view of the plug-in in tests.
    const hdi::core::Panel& panel() const { return floatingPanel; }
    const hdi::core::WidgetGroup& widgets() const { return widgetGroup; }

  private:
    bool switchedOff() const;
    void buildFloatingPanel();

    hdi::core::Plugin* corePlugin;
    hdi::core::MenuItem windowMenuItem;
    hdi::core::MenuItem joinMenuItem;
    hdi::core::MenuItem assimilateMenuItem;
    hdi::core::Panel floatingPanel;
    hdi::core::Label headingLabel;
    hdi::core::Label distanceUnitLabel;
    hdi::core::Label angleUnitLabel;
    hdi::core::Label smoothLabel;
    hdi::core::TextField smoothField;
    hdi::core::TextField straightField;
    hdi::core::TextField distanceField;
    hdi::core::TextField angleField;
    hdi::core::Button joinButton;
    hdi::core::Button assimilateButton;
    hdi::core::WidgetGroup widgetGroup;
    std::string savedAngleText, savedDistanceText, savedSmoothText, savedStraightText;
};

} // namespace panel

// The one product plug-in object; set by the set-up hook, cleared by the tear-down hook.
extern panel::Plugin* pluginInstance;
