#pragma once
// The maker's base preferences: the per-user preferences folder and file, the update-check
// settings kept in it, and the welcome message of a first launch. The product derives its
// own preferences from it and adds its keys through the virtual read and write.
#include "platform/core/Preferences.h"

#include <cstdint>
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
    // The update dialog's members and the pending version request stand here, in this order,
    // once the update check is built.
    // The running version request was asked for by the user.
    bool manualCheck = false;
};

} // namespace qb
