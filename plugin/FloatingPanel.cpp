// The floating panel: two command buttons and the four parameter fields with their
// captions, built once after start-up.
#include "base/TextHelpers.h"
#include "plugin/Plugin.h"
#include "plugin/qbGlobals.h"

namespace panel {

namespace {
// The heading label spans panelWidth - 16 = 224 from x = 8, leaving 8 points on each side.
constexpr double panelWidth = 240;
constexpr double panelHeight = 120;
// The degree sign is U+00B0.
constexpr const char* kFromTangent = "\xC2\xB0 from tangent";
// Replaced by showParameterFields before the panel can be seen.
constexpr const char* kStartText = "0";
} // namespace

void Plugin::buildFloatingPanel() {
    using namespace hdi::core;
    // The panel takes the plug-in's current name as its title.
    floatingPanel.assign(Panel(corePlugin->name(), Size(panelWidth, panelHeight), 0, false,
                               ImageIDs(16700, 0, 16701, 16704, 0, 16705)));

    // Each widget: build, settings, callbacks, into the panel, into the group.
    joinButton.assign(Button(Point(8, 6), corePlugin->name(), 100));
    // Click and double click run the same command handler.
    joinButton.setType(kNormalButtonType);
    joinButton.setEnabled(true);
    joinButton.setClickCallback(HDI_CORE_CALLBACK(panel::Plugin, this, onJoinButton));
    joinButton.setDoubleClickCallback(HDI_CORE_CALLBACK(panel::Plugin, this, onJoinButton));
    floatingPanel.addWidget(joinButton);
    widgetGroup.addWidget(joinButton);

    // The join button covers x 8 to 108 and this one 128 to 228, leaving a 20-point gap and 12
    // points at the right edge of the 240-wide panel.
    assimilateButton.assign(Button(Point(128, 6), "Assimilate", 100));
    assimilateButton.setType(kNormalButtonType);
    assimilateButton.setEnabled(true);
    assimilateButton.setClickCallback(HDI_CORE_CALLBACK(panel::Plugin, this, onAssimilateButton));
    assimilateButton.setDoubleClickCallback(HDI_CORE_CALLBACK(panel::Plugin, this, onAssimilateButton));
    floatingPanel.addWidget(assimilateButton);
    widgetGroup.addWidget(assimilateButton);

    headingLabel.assign(Label(Point(8, 31), "selected paths whose endpoints are within:", panelWidth - 16));
    floatingPanel.addWidget(headingLabel);
    widgetGroup.addWidget(headingLabel);

    // Each field's changing callback filters the text on every keystroke, and its commit callback
    // fills or corrects it when editing ends. kStartText stands only until showParameterFields
    // below.
    distanceField.assign(TextField(Point(8, 48), kStartText, 37));
    distanceField.setAlignment(kCenterAlignment);
    distanceField.setChangingCallback(HDI_CORE_CALLBACK(panel::Plugin, this, filterDistanceText));
    distanceField.setCommitCallback(HDI_CORE_CALLBACK(panel::Plugin, this, commitDistance));
    floatingPanel.addWidget(distanceField);
    widgetGroup.addWidget(distanceField);

    // In each row the labels sit 3 points lower than their field (48/51, 68/71, 88/91). This label
    // starts at 48, just past the distance field's right edge at 8 + 37 = 45.
    distanceUnitLabel.assign(Label(Point(48, 51), "pts. apart", 70));
    // A click on a unit label moves the focus to the field beside it.
    distanceUnitLabel.setClickCallback(HDI_CORE_CALLBACK(panel::Plugin, this, focusDistanceField));
    floatingPanel.addWidget(distanceUnitLabel);
    widgetGroup.addWidget(distanceUnitLabel);

    angleField.assign(TextField(Point(113, 48), kStartText, 40));
    angleField.setAlignment(kCenterAlignment);
    angleField.setChangingCallback(HDI_CORE_CALLBACK(panel::Plugin, this, filterAngleText));
    angleField.setCommitCallback(HDI_CORE_CALLBACK(panel::Plugin, this, commitAngle));
    floatingPanel.addWidget(angleField);
    widgetGroup.addWidget(angleField);

    angleUnitLabel.assign(Label(Point(156, 51), kFromTangent, 80));
    angleUnitLabel.setClickCallback(HDI_CORE_CALLBACK(panel::Plugin, this, focusAngleField));
    floatingPanel.addWidget(angleUnitLabel);
    widgetGroup.addWidget(angleUnitLabel);

    // Right-aligned and 98 wide from x = 8, the caption ends at 106, just left of the field at
    // 113.
    smoothLabel.assign(Label(Point(8, 71), "Smooth curves", 98));
    smoothLabel.setAlignment(kRightAlignment);
    smoothLabel.setClickCallback(HDI_CORE_CALLBACK(panel::Plugin, this, focusSmoothField));
    floatingPanel.addWidget(smoothLabel);
    widgetGroup.addWidget(smoothLabel);

    smoothField.assign(TextField(Point(113, 68), kStartText, 40));
    smoothField.setAlignment(kCenterAlignment);
    smoothField.setChangingCallback(HDI_CORE_CALLBACK(panel::Plugin, this, filterSmoothText));
    smoothField.setCommitCallback(HDI_CORE_CALLBACK(panel::Plugin, this, commitSmooth));
    floatingPanel.addWidget(smoothField);
    widgetGroup.addWidget(smoothField);

    // The panel alone holds the last three labels.
    {
        Label smoothUnitLabel(Point(156, 71), kFromTangent, 80);
        // The smooth field is reached from both its caption and its unit label.
        smoothUnitLabel.setClickCallback(HDI_CORE_CALLBACK(panel::Plugin, this, focusSmoothField));
        floatingPanel.addWidget(smoothUnitLabel);
        widgetGroup.addWidget(smoothUnitLabel);
    }
    {
        Label straightLabel(Point(8, 91), "Merge straights", 98);
        straightLabel.setAlignment(kRightAlignment);
        straightLabel.setClickCallback(HDI_CORE_CALLBACK(panel::Plugin, this, focusStraightField));
        floatingPanel.addWidget(straightLabel);
        widgetGroup.addWidget(straightLabel);
    }

    straightField.assign(TextField(Point(113, 88), kStartText, 40));
    straightField.setAlignment(kCenterAlignment);
    straightField.setChangingCallback(HDI_CORE_CALLBACK(panel::Plugin, this, filterStraightText));
    straightField.setCommitCallback(HDI_CORE_CALLBACK(panel::Plugin, this, commitStraight));
    floatingPanel.addWidget(straightField);
    widgetGroup.addWidget(straightField);

    {
        Label straightUnitLabel(Point(156, 91), kFromTangent, 80);
        straightUnitLabel.setClickCallback(HDI_CORE_CALLBACK(panel::Plugin, this, focusStraightField));
        floatingPanel.addWidget(straightUnitLabel);
        widgetGroup.addWidget(straightUnitLabel);
    }

    // Tab moves only among the four fields, top to bottom; buttons and labels are not in the
    // order.
    TabOrder tabs = floatingPanel.tabOrder();
    tabs.appendWidget(distanceField);
    tabs.appendWidget(angleField);
    tabs.appendWidget(smoothField);
    tabs.appendWidget(straightField);

    // This runs from onPostStartup, after onStartup's readPrefs, so the fields show the loaded
    // values.
    showParameterFields();
    // Nothing works without a document; the document notifier enables the group.
    widgetGroup.setEnabled(false);
}

void Plugin::showParameterFields() {
    // Sets only the field texts, not the saved texts the filters fall back to.
    distanceField.setText(formatNumber(gGlobals.joinDistance, -1));
    angleField.setText(formatNumber(gGlobals.joinAngle, -1));
    smoothField.setText(formatNumber(gGlobals.smoothAngle, -1));
    straightField.setText(formatNumber(gGlobals.straightTolerance, -1));
}

// Each focus helper is bound to the click callbacks of its field's labels.
void Plugin::focusDistanceField() {
    distanceField.focus();
}
void Plugin::focusAngleField() {
    angleField.focus();
}
void Plugin::focusSmoothField() {
    smoothField.focus();
}
void Plugin::focusStraightField() {
    straightField.focus();
}

} // namespace panel
