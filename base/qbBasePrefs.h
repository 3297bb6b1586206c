#pragma once
// The maker's base preferences: the per-user preferences folder and file, the update-check
// settings kept in it, and the welcome message of a first launch. The product derives its
// own preferences from it and adds its keys through the virtual read and write.
#include "platform/core/Checkbox.h"
#include "platform/core/InternetGET.h"
#include "platform/core/Label.h"
#include "platform/core/ModalDialog.h"
#include "platform/core/Preferences.h"
#include "platform/core/TextField.h"

#include <cstdint>
#include <memory>
#include <string>

namespace qb {

class qbBasePrefs {
  public:
    // Everything unbound and empty; initDefaults gives the update-check values their first
    // values, loadPrefs binds the document.
    qbBasePrefs() = default;
    qbBasePrefs(const qbBasePrefs&) = delete;
    qbBasePrefs& operator=(const qbBasePrefs&) = delete;

    virtual ~qbBasePrefs();
    // The update-check values before anything is read: every 30 days, due today.
    virtual void initDefaults();
    // Finds or makes the preferences folder and file and binds the document to it; on a
    // first launch welcomes the user; then reads every value and saves at once. A folder or
    // file that fails is reported in an alert and leaves the document unbound for the run.
    virtual void loadPrefs();
    // After start-up: the dialogs that the preferences own.
    virtual void prepareDialogs();
    // Before shutdown: saves, then lets the dialogs go.
    virtual void preShutdown();
    // Binds the handles by get-or-create and copies the stored values into the members.
    // With no document every handle stays unbound and the members take empty values.
    virtual void readPrefs();
    // Stores the members through the handles and writes the file; false when nothing was
    // written (no document, or the file could not be replaced).
    virtual bool writePrefs();
    // writePrefs as the most derived class does it.
    virtual bool savePrefs();
    virtual void showWelcome();

    // The update check. Starts a request for the latest version and returns at once; the
    // reply is handled on the main thread later. While a request is pending nothing new is
    // started: a check asked for by the user during an automatic one makes that one the
    // user's.
    void checkForUpdate(bool manual);
    // Keeps the interval within 1..180 days, sets the next check that many days after
    // today, clears the due flag and saves.
    void scheduleNextCheck();
    // Requests the update archive at downloadURL and then hands that address to the
    // browser, whether the request answered or failed (at once when no request can be made).
    void downloadUpdate();
    // What follows every closing of the update dialog.
    void afterUpdateDialog();
    void onVersionResponse();
    void onVersionError();
    void onDownloadResponse();
    void onDownloadError();

    // The update dialog, built once after start-up; its callbacks.
    void buildUpdateDialog();
    void onAutoCheckToggled();
    void filterDaysText();
    void onDaysCommitted();
    void onNotNow();
    void onGetUpdate();

    // The preferences file did not exist when loadPrefs looked for it.
    bool newPrefsFile = false;
    // The automatic update check was considered once since the host started.
    bool checkedThisSession = false;
    hdi::core::StringPref nextCheckDatePref; // "vCheckDue"
    hdi::core::NumberPref checkIntervalPref; // "vCheckFreq"
    hdi::core::BoolPref autoCheckPref;       // "autoVCheck"
    hdi::core::Preferences preferences;
    // The file's path once loadPrefs has built it (UTF-8, joined with backslashes); where
    // loadPrefs stopped when it failed.
    std::string prefsPath;
    // Days between automatic update checks, as stored: bounds are the update check's concern.
    int32_t checkIntervalDays = 0;
    // Today is on or after nextCheckDate.
    bool checkDue = false;
    bool autoCheckEnabled = false;
    // The next automatic check, "Y-m-d".
    std::string nextCheckDate;
    hdi::core::ModalDialog updateDialog;
    // The days field's last text that the filter accepted.
    std::string daysText;
    hdi::core::TextField daysField;
    hdi::core::Label messageLabel;
    hdi::core::Checkbox autoCheckBox;
    // The update archive's address and its file name without ".zip", set by "Get Update".
    std::string downloadURL;
    std::string archiveName;
    // The one request in flight: a version request or an archive download.
    std::unique_ptr<hdi::core::InternetGET> pendingRequest;
    // The running version request was asked for by the user.
    bool manualCheck = false;

  private:
    // Steps 1 to 5 of "Not Now", shared with "Get Update".
    void takeDialogSettings();
};

} // namespace qb
