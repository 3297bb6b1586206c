/*
 * Finds, loads and saves the plug-in's preferences file. It keeps the update-check settings (next
 * check date, interval in days, automatic check on or off) in members mirrored by three preference
 * entries. loadPrefs builds the path from the maker's app-data folder, a per-version product
 * folder and the file name, creating the product folder if needed. It then loads the file,
 * welcomes on a first run, copies the entries into members through readPrefs and saves. writePrefs
 * copies the members back and persists them to prefsPath; preShutdown saves and releases the
 * update dialog's platform dialog.
 */
#include "base/qbBasePrefs.h"

#include "base/qbBaseGlobals.h"
#include "platform/core/Alert.h"
#include "platform/core/Date.h"
#include "platform/core/Folders.h"

namespace qb {

namespace {

constexpr const char* kMakerFolder = "Quorbel";
constexpr const char* kProductWord = "Brasmolinde";
constexpr const char* kPrefsFileName = "Preferences";
// Used both to write and to read back the next check date.
constexpr const char* kDateFormat = "Y-m-d";
constexpr int32_t kDefaultCheckIntervalDays = 30;
// Read, write and search for everyone the platform lets in; the framework narrows it to
// what the system it runs on should allow.
constexpr int32_t kFolderMode = 0777;

// These key names are what the file stores; renaming one loses the stored value.
constexpr const char* kNextCheckDateKey = "vCheckDue";
constexpr const char* kCheckIntervalKey = "vCheckFreq";
constexpr const char* kAutoCheckKey = "autoVCheck";

constexpr const char* kCreateFolderFailed =
    "There was an error creating the preferences directory. Please report this as a bug.";
constexpr const char* kVerifyFolderFailed =
    "There was an error verifying the preferences location. Please report this as a bug.";
constexpr const char* kLoadFileFailed =
    "There was an error loading the preferences file. Please report this as a bug.";

std::string productFolder() {
    // For example, "<word> 16": each host version the plug-in is built for gets its own folder.
    return std::string(kProductWord) + " " + std::to_string(kBuiltForHostVersion);
}

} // namespace

qbBasePrefs::~qbBasePrefs() = default;

void qbBasePrefs::initDefaults() {
    checkIntervalDays = kDefaultCheckIntervalDays;
    const hdi::core::Date today = hdi::core::Date::today();
    nextCheckDate = today.format(kDateFormat);
    // Since nextCheckDate is today, checkDue starts true.
    checkDue = today.isOnOrAfter(hdi::core::Date(nextCheckDate));
    manualCheck = false;
    checkedThisSession = false;
}

void qbBasePrefs::loadPrefs() {
    newPrefsFile = false;
    prefsPath = hdi::core::appDataFolder(kMakerFolder, true);
    // Without the maker folder nothing is loaded, and the members keep their current values.
    if (!hdi::core::pathExists(prefsPath))
        return;

    prefsPath += "\\" + productFolder();
    // A failed creation alerts, yet the check below still runs, giving a second alert if the
    // folder is still missing.
    if (!hdi::core::pathExists(prefsPath) && !hdi::core::createDirectoryWithMode(prefsPath, kFolderMode))
        hdi::core::showAlert(kCreateFolderFailed);
    if (!hdi::core::pathExists(prefsPath)) {
        hdi::core::showAlert(kVerifyFolderFailed);
        return;
    }

    prefsPath += "\\" + std::string(kPrefsFileName);
    // Decided before loading, so a first run is known even after the file is loaded.
    newPrefsFile = !hdi::core::pathExists(prefsPath);
    if (!hdi::core::loadPreferencesFile(prefsPath, preferences)) {
        hdi::core::showAlert(kLoadFileFailed);
        return;
    }
    if (newPrefsFile)
        showWelcome();
    readPrefs();
    // Saved at once, so entries that readPrefs created with defaults reach the file.
    savePrefs();
}

void qbBasePrefs::prepareDialogs() {
    buildUpdateDialog();
}

void qbBasePrefs::preShutdown() {
    savePrefs();
    // Before the framework's user-interface layer goes.
    updateDialog.releasePlatformDialog();
}

void qbBasePrefs::readPrefs() {
    const hdi::core::Date today = hdi::core::Date::today();
    // A missing entry is created with today's date, so a first run is due at once.
    preferences.getOrCreateStringPref(kNextCheckDateKey, today.format(kDateFormat), nextCheckDatePref);
    nextCheckDate = nextCheckDatePref.value();
    preferences.getOrCreateIntPref(kCheckIntervalKey, kDefaultCheckIntervalDays, checkIntervalPref);
    // Out-of-range intervals stay as stored; the update check bounds them when it schedules.
    checkIntervalDays = static_cast<int32_t>(checkIntervalPref.intValue());
    preferences.getOrCreateBoolPref(kAutoCheckKey, true, autoCheckPref);
    autoCheckEnabled = autoCheckPref.value();
    // Due when today is on or after the stored date.
    checkDue = today.isOnOrAfter(hdi::core::Date(nextCheckDate));
}

bool qbBasePrefs::writePrefs() {
    nextCheckDatePref.setValue(nextCheckDate);
    checkIntervalPref.setIntValue(checkIntervalDays);
    autoCheckPref.setValue(autoCheckEnabled);
    // The result of persisting, which savePrefs passes on.
    return preferences.persistPreferences(prefsPath);
}

bool qbBasePrefs::savePrefs() {
    return writePrefs();
}

void qbBasePrefs::showWelcome() {
    hdi::core::showAlert(
        "Welcome to Brasmolinde! \n\nPlugin successfully installed. Click the title image in the "
        "plugin's About Box to visit the web site for support.");
}

} // namespace qb
