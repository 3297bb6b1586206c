#pragma once
// The maker's About box, the same in every plug-in of the maker: an item named after the
// plug-in in the submenu "About Quorbel Plugins" that the maker's plug-ins share under the
// host's About group, and a modal dialog with the maker's banner, the version, the
// copyright line, the user the host is registered to, and buttons for the manual update
// check, the documentation and support pages and the framework's acknowledgement.
#include "platform/core/Button.h"
#include "platform/core/Label.h"
#include "platform/core/MenuGroup.h"
#include "platform/core/MenuItem.h"
#include "platform/core/ModalDialog.h"

#include <string>

namespace qb {

class qbBasePrefs;

class About {
  public:
    // Every string empty and every handle empty: nothing exists in the host yet.
    About() = default;
    About(const About&) = delete;
    About& operator=(const About&) = delete;

    // At start-up: finds the maker's shared submenu by its header text (the first match in
    // the host's order) or makes it, and adds this plug-in's item to it. Works on the
    // object aboutInstance designates.
    static void buildAboutMenu();
    // After start-up, once: the dialog with its widgets, hidden until showAbout. Works on
    // the object aboutInstance designates.
    static void buildAboutDialog();

    // The item's callback: the user line as the host's registration data stand now, then
    // the dialog, modally.
    void showAbout();
    // The dialog's callbacks.
    void openHomePage();
    void showAcknowledgements();
    void openDocumentation();
    void openSupport();
    void closeDialog();
    void onCheckForUpdates();

    // The plug-in's preferences, for the manual update check; not owned, null until the
    // plug-in object sets it.
    qbBasePrefs* prefs = nullptr;
    std::string versionText;
    std::string copyrightText;
    // Rebuilt at every showing.
    std::string userText;
    hdi::core::MenuGroup aboutGroup;
    hdi::core::MenuItem aboutItem;
    hdi::core::Label userLabel;
    hdi::core::Label versionLabel;
    hdi::core::Label copyrightLabel;
    hdi::core::Button acknowledgementsButton;
    hdi::core::Button documentationButton;
    hdi::core::Button supportButton;
    hdi::core::ModalDialog aboutDialog;

  private:
    void buildMenu();
    void buildDialog();
};

// The acknowledgement as the alert shows it: the framework's credit sentence and, after
// "; ", its maker's address in parentheses, on one line.
std::string acknowledgementText();

} // namespace qb

// The plug-in's one About object; set and cleared by the plug-in object.
extern qb::About* aboutInstance;
