/*
 * Builds this plug-in's item in a menu group shared by name and a modal About dialog, and handles
 * the dialog's clicks. The static buildAboutMenu and buildAboutDialog pass on to the object
 * aboutInstance points at, and do nothing while it is null. buildMenu reuses the first host menu
 * group whose header text is kGroupName, or makes one, then adds an item that calls showAbout.
 * buildDialog must run before showAbout, which refreshes the user line and shows the dialog. Its
 * buttons open maker pages, show the acknowledgement alert, start a manual update check through
 * prefs, or dismiss the dialog.
 */
#include "base/About.h"

#include "base/MakerSite.h"
#include "base/TextHelpers.h"
#include "base/qbBasePrefs.h"
#include "platform/core/Alert.h"
#include "platform/core/FrameworkCredit.h"
#include "platform/core/HostApp.h"
#include "platform/core/Plugin.h"

#include <memory>

// The one object the static builders act on; while it is null, both builders do nothing.
qb::About* aboutInstance = nullptr;

namespace qb {

namespace {
// The header text matched against the host's menu groups, so every plug-in using the same text
// joins one group.
constexpr const char* kGroupName = "About Quorbel Plugins";
constexpr const char* kVersion = "16.2.3";
// One picture for all four image states, so the banner looks the same whatever state the label is
// in.
constexpr int16_t kBannerPicture = 16500;

// The plug-in's name as the plug-in object gave it to the framework.
std::string pluginName() {
    // With no plug-in object yet the name is empty, so the item reads "..." and the dialog title
    // "About ".
    hdi::core::Plugin* plugin = hdi::core::Plugin::instance;
    return plugin ? plugin->name() : std::string();
}
} // namespace

// Every newline becomes "; ", including any inside the credit sentence. For example, credit "C"
// and site "S" give "C\n(S)", then "C; (S)".
std::string acknowledgementText() {
    std::string credit =
        std::string(hdi::core::kFrameworkCreditSentence) + "\n(" + hdi::core::kFrameworkMakerSite + ")";
    return replaceAll(credit, "\n", "; ");
}

void About::buildAboutMenu() {
    if (aboutInstance)
        aboutInstance->buildMenu();
}

void About::buildAboutDialog() {
    if (aboutInstance)
        aboutInstance->buildDialog();
}

void About::buildMenu() {
    using hdi::core::MenuGroup;
    const std::string name = kGroupName;
    auto& host = hdi::core::hostAppAccessor();
    // The count is read once, and groups are then fetched by index.
    const int32_t count = host.hostMenuGroupCount();
    for (int32_t i = 0; i < count; ++i) {
        // An index for which the host gives no group is passed over.
        std::unique_ptr<MenuGroup> group(host.hostMenuGroupAt(i));
        // Groups without a header item are skipped before their header text is read.
        if (!group || group->hasNoHeaderItem())
            continue;
        if (group->headerText() == name) {
            // Rebuilt from the found group's host handle and header item, so the item joins the
            // existing group instead of a new one.
            aboutGroup.assign(MenuGroup(group->hostGroup(), group->headerItem()));
            break;
        }
    }
    // No group matched, or the host listed none: this plug-in makes the group under the host's
    // About group code.
    if (aboutGroup.isEmpty())
        aboutGroup.assign(MenuGroup(hdi::core::kAboutMenuGroupCode, name, true, false, false, false));
    // For a plug-in named "P" the item reads "P...". Its callback is bound to this object.
    aboutItem.assign(
        hdi::core::MenuItem(aboutGroup, pluginName() + "...", HDI_CORE_CALLBACK(qb::About, this, showAbout)));
}

void About::buildDialog() {
    using namespace hdi::core;
    // Made 300 by 264, then enlarged to 300 by 288 after the widgets are placed.
    aboutDialog.assign(ModalDialog("About " + pluginName(), Size(300, 264)));

    // Never seen (right of the dialog, no width): it gives the dialog its Escape key.
    Button cancel(Point(310, 0), "", 0);
    // The cancel type is what ties Escape to this button. Its callback is the same closeDialog the
    // OK button uses.
    cancel.setType(kCancelButtonType);
    cancel.setClickCallback(HDI_CORE_CALLBACK(qb::About, this, closeDialog));
    aboutDialog.addWidget(cancel);

    // The banner spans the full width and the top 104 pixels; clicking it opens the home page.
    Label banner(Rect(0, 0, 300, 104),
                 ImageWithRolloverIDs(kBannerPicture, kBannerPicture, kBannerPicture, kBannerPicture));
    banner.setClickCallback(HDI_CORE_CALLBACK(qb::About, this, openHomePage));
    aboutDialog.addWidget(banner);

    versionText = std::string("Version ") + kVersion;
    copyrightText = QB_COPYRIGHT;
    Label version(Point(20, 116), versionText, 270);
    version.setEnabled(true);
    version.setBold(false);
    versionLabel.assign(version);
    aboutDialog.addWidget(versionLabel);

    Label copyright(Point(20, 130), copyrightText, 270);
    copyright.setEnabled(true);
    copyright.setBold(false);
    copyrightLabel.assign(copyright);
    aboutDialog.addWidget(copyrightLabel);

    // Empty until showAbout fills it from the host's registration data at each showing.
    userText = "";
    Label user(Point(20, 154), userText, 270);
    user.setBold(false);
    userLabel.assign(user);
    aboutDialog.addWidget(userLabel);

    // Not kept in a member, because nothing changes this button after it is built.
    Button check(Point(20, 196), "Check for updates", 155);
    check.setType(kNormalButtonType);
    check.setClickCallback(HDI_CORE_CALLBACK(qb::About, this, onCheckForUpdates));
    aboutDialog.addWidget(check);

    Button documentation(Point(20, 224), "Documentation", 155);
    documentation.setType(kNormalButtonType);
    documentation.setTooltip("Open online documentation in your browser");
    documentation.setClickCallback(HDI_CORE_CALLBACK(qb::About, this, openDocumentation));
    documentationButton.assign(documentation);
    aboutDialog.addWidget(documentationButton);

    Button support(Point(185, 224), "Support", 95);
    support.setType(kNormalButtonType);
    support.setTooltip("Open online support in your browser");
    support.setClickCallback(HDI_CORE_CALLBACK(qb::About, this, openSupport));
    supportButton.assign(support);
    aboutDialog.addWidget(supportButton);

    Button acknowledgements(Point(20, 252), "Acknowledgements", 155);
    acknowledgements.setType(kNormalButtonType);
    acknowledgements.setClickCallback(HDI_CORE_CALLBACK(qb::About, this, showAcknowledgements));
    acknowledgementsButton.assign(acknowledgements);
    aboutDialog.addWidget(acknowledgementsButton);

    Button ok(Point(185, 252), "OK", 95);
    // The default type makes Return press OK.
    ok.setType(kDefaultButtonType);
    ok.setClickCallback(HDI_CORE_CALLBACK(qb::About, this, closeDialog));
    aboutDialog.addWidget(ok);

    // The last button row sits at y 252, below the 264 the dialog was created with, so the height
    // grows here.
    aboutDialog.setSize(Size(300, 288));
}

void About::showAbout() {
    auto& host = hdi::core::hostAppAccessor();
    // For example, user "U" and organization "O" give "U - O"; an empty organization leaves just
    // "U".
    userText = host.hostUserName();
    const std::string organization = host.hostUserOrganization();
    if (!organization.empty())
        userText += " - " + organization;
    userLabel.setText(userText);
    aboutDialog.showModal();
}

void About::openHomePage() {
    hdi::core::hostAppAccessor().openURLInBrowser(makerSite() + "/");
}

void About::showAcknowledgements() {
    hdi::core::showAlert(acknowledgementText());
    // After the alert, focus goes to the host window rather than back to the button.
    acknowledgementsButton.focusHostWindow();
}

void About::openDocumentation() {
    hdi::core::hostAppAccessor().openURLInBrowser(makerSite() + "/documentation/brasmolinde-docs/");
    // Unlike the banner, these page buttons also close the dialog.
    aboutDialog.dismiss();
}

void About::openSupport() {
    hdi::core::hostAppAccessor().openURLInBrowser(makerSite() + "/support/");
    aboutDialog.dismiss();
}

void About::closeDialog() {
    aboutDialog.dismiss();
}

void About::onCheckForUpdates() {
    // The dialog closes before the check starts. The answer comes later through the check's own
    // callbacks and update dialog, and manual=true makes even an up-to-date answer show.
    aboutDialog.dismiss();
    // The test plug-ins of the maker carry no preferences: the button then only closes.
    if (prefs)
        prefs->checkForUpdate(true);
}

} // namespace qb
