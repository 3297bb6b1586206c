// The update dialog: the result of a version check, and the automatic check's setting
// (on or off, every how many days) that its two buttons take over.
#include "base/MakerSite.h"
#include "base/TextHelpers.h"
#include "base/qbBaseGlobals.h"
#include "base/qbBasePrefs.h"
#include "platform/core/Alert.h"
#include "platform/core/Button.h"
#include "platform/core/HostApp.h"

#include <cmath>

namespace qb {

namespace {
// Above this, takeDialogSettings warns; the two warning texts name the same number.
constexpr int32_t kRecommendedInterval = 30; // days
constexpr const char* kLongIntervalText =
    "Update checks to this version of Brasmolinde are recommended at least every 30 days.";
constexpr const char* kSwitchOffText =
    "Are you sure you want to disable this? Update checks to this version of "
    "Brasmolinde are recommended at least every 30 days.";

// Truncated toward zero; what does not fit in 32 bits (or is no number) is the lowest value.
int32_t wholeDays(double value) {
    // Written as a negated test so NaN fails too, since every comparison with NaN is false. For
    // example, -2147483648.9 passes and truncates to INT32_MIN, while 2147483648.0 fails.
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return INT32_MIN;
    return static_cast<int32_t>(value);
}
} // namespace

void qbBasePrefs::buildUpdateDialog() {
    using namespace hdi::core;
    updateDialog.assign(ModalDialog("Update Brasmolinde", Size(320, 200)));

    Label message(Point(20, 20), "An update to Brasmolinde plugin is available.", 270);
    // A height of 96 lets the message run over several lines, ending at y 116 above the checkbox
    // row at 132.
    message.setHeight(96);
    message.setBold(false);
    updateDialog.addWidget(message);
    messageLabel.assign(message);

    // The state as it stands at build time; onVersionResponse sets it again before each showing.
    Checkbox box(Point(20, 132), "Check for updates every", 165, autoCheckEnabled ? 1 : 0);
    box.setClickCallback(HDI_CORE_CALLBACK(qb::qbBasePrefs, this, onAutoCheckToggled));
    updateDialog.addWidget(box);
    autoCheckBox.assign(box);

    // Precision 0 gives a whole number in the host's format. daysText holds the last accepted
    // text, which filterDaysText puts back.
    daysText = formatNumber(checkIntervalDays, 0);
    TextField field(Point(184, 130), daysText, 40);
    field.setAlignment(kCenterAlignment);
    // The field can be edited only while the automatic check is on, matching onAutoCheckToggled.
    field.setEnabled(autoCheckEnabled);
    field.setCommitCallback(HDI_CORE_CALLBACK(qb::qbBasePrefs, this, onDaysCommitted));
    field.setChangingCallback(HDI_CORE_CALLBACK(qb::qbBasePrefs, this, filterDaysText));
    updateDialog.addWidget(field);
    daysField.assign(field);

    // Placed 4 pixels right of the field's right edge, so it follows the field's x of 184 and
    // width of 40.
    Label days(Point(daysField.frame().topRight().x + 4, 132), "days", 36);
    updateDialog.addWidget(days);

    Button notNow(Point(20, 164), "Not Now", 135);
    notNow.setClickCallback(HDI_CORE_CALLBACK(qb::qbBasePrefs, this, onNotNow));
    notNow.setType(kCancelButtonType);
    updateDialog.addWidget(notNow);

    Button getUpdate(Point(165, 164), "Get Update", 135);
    getUpdate.setClickCallback(HDI_CORE_CALLBACK(qb::qbBasePrefs, this, onGetUpdate));
    getUpdate.setType(kDefaultButtonType);
    updateDialog.addWidget(getUpdate);
}

void qbBasePrefs::onAutoCheckToggled() {
    // Only state 1 counts as on.
    autoCheckEnabled = autoCheckBox.state() == 1;
    if (autoCheckEnabled) {
        daysField.setEnabled(true);
        daysField.focus();
    } else {
        daysField.setEnabled(false);
        daysField.focusHostWindow();
        // The warning appears only on switching off. Nothing is saved until a button takes the
        // settings.
        hdi::core::showAlert(kSwitchOffText);
    }
}

// Only the character just typed decides: a pasted text passes when what was typed last
// passes.
void qbBasePrefs::filterDaysText() {
    const std::string typed = daysField.lastTypedText();
    const auto first = typed.empty() ? 0 : static_cast<unsigned char>(typed[0]);
    // Accepted when nothing was typed, a digit was typed, or the first byte is 0x7F or 0xEF. Any
    // other keystroke is undone by restoring daysText.
    if (typed.empty() || (first >= '0' && first <= '9') || first == 0x7F || first == 0xEF)
        daysText = daysField.text();
    else
        daysField.setText(daysText);
}

void qbBasePrefs::onDaysCommitted() {
    // Committing only moves focus off the field; its value is read when a button is clicked.
    daysField.focusHostWindow();
}

void qbBasePrefs::takeDialogSettings() {
    // Text that is no number gives 0. For example, "365" warns, becomes 365, and is clamped to 180
    // by scheduleNextCheck; "12.7" gives 12; "" gives 0, clamped to 1.
    const double days = parseHostNumber(daysField.text());
    if (days > kRecommendedInterval)
        hdi::core::showAlert(kLongIntervalText);
    checkIntervalDays = wholeDays(days);
    // Clamps the interval, sets the next check date and saves.
    scheduleNextCheck();
    // Read after scheduleNextCheck has saved, so both buttons save again to store the box's state.
    autoCheckEnabled = autoCheckBox.state() == 1;
}

void qbBasePrefs::onNotNow() {
    takeDialogSettings();
    // The box's state reaches the file too.
    writePrefs();
    savePrefs();
    updateDialog.dismiss();
}

void qbBasePrefs::onGetUpdate() {
    // Read first: Alt held at the click picks the "winbeta" folder instead of "win".
    const bool beta = (hdi::core::hostAppAccessor().heldModifierKeys() & hdi::core::kAltModifierKey) != 0;
    takeDialogSettings();
    updateDialog.dismiss();
    savePrefs();
    // For example, a host major version of 17 running 64-bit gives a name ending "16-17x64" and an
    // address ".../win/<name>.zip".
    archiveName = "Brasmolinde" + std::to_string(kBuiltForHostVersion) + "-" +
                  formatNumber(hdi::core::hostAppAccessor().hostMajorVersion(), 0) + "x" +
                  formatNumber(hdi::core::hostAppAccessor().hostBitness(), 0);
    downloadURL = makerSite() + "/software/plugins/win" + (beta ? "beta" : "") + "/" + archiveName + ".zip";
    // The browser gets the address either once the fetch answers or fails, or at once when the
    // fetch does not start.
    downloadUpdate();
}

} // namespace qb
