#pragma once
// A person at the plug-in's floating panel: a started host with the plug-in (the module
// or the code linked in process), a document open, the panel shown, and the panel's
// controls named as the host's automation names them.
#include "support/TestHost.h"

#include "host/document/DocumentStore.h"
#include "platform/sdk/AIMenu.h"
#include "platform/sdk/AINotifier.h"

#include <string>
#include <string_view>

namespace testhost {

// The panel's fields by their place in its tab order.
inline constexpr const char* kDistance = "field:1";
inline constexpr const char* kAngle = "field:2";
inline constexpr const char* kSmooth = "field:3";
inline constexpr const char* kStraight = "field:4";
inline constexpr const char* kPanelTitle = "Brasmolinde";
// One open path, enough for the command items to be enabled once it is selected.
inline constexpr const char* kOnePathSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><path id="a" d="M0 0 L10 0"/></svg>)";

class PanelDriver {
  public:
    // Starts the host; with ready, also opens a document (selected) and shows the panel.
    // The alerts of start-up (a first launch's welcome) are cleared from the transcript.
    explicit PanelDriver(const Options& options = {}, bool ready = true) : host(makeHost(options)) {
        host->start();
        host->alerts().clear();
        if (ready) {
            openDocument();
            showPanel();
        }
    }
    ~PanelDriver() {
        if (host)
            host->quit();
    }

    void openDocument() { host->openDocumentText(kOnePathSvg, "one path").selectAllPaths(); }
    void closeDocument() { host->closeDocument(*host->documents().current()); }
    void showPanel() {
        if (!panelWindow()->visible)
            host->menus().choose(kToolPalettesMenuGroup, kPanelTitle);
    }

    host::WindowSystem& windows() { return host->windows(); }
    host::Window* panelWindow() { return host->windows().find(kPanelTitle); }
    // The control of the panel with this automation name; 0 (and a failure) when none.
    uint64_t control(std::string_view name) {
        uint64_t id = host->windows().findControl(kPanelTitle, name);
        EXPECT_NE(id, 0u) << "no control " << name;
        return id;
    }
    const host::Control& state(std::string_view name) { return host->windows().control(control(name)); }
    std::string text(std::string_view name) { return state(name).text; }

    host::ActionResult type(std::string_view field, std::string_view text) {
        return host->windows().typeText(control(field), text);
    }
    host::ActionResult paste(std::string_view field, std::string_view text) {
        return host->windows().paste(control(field), text);
    }
    // Clears the field as a person can in spite of the filters: Ctrl+Backspace.
    void clear(std::string_view field) {
        for (int presses = 0; presses < 32 && !text(field).empty(); ++presses)
            ASSERT_TRUE(host->windows().type(control(field), host::keys::ctrlBackspace));
        ASSERT_EQ(text(field), "") << "Ctrl+Backspace does not clear " << field;
    }
    // Types the text over what the field holds and presses Enter.
    void enter(std::string_view field, std::string_view text) {
        clear(field);
        ASSERT_TRUE(type(field, text));
        ASSERT_TRUE(type(field, host::keys::enter));
    }
    host::ActionResult click(std::string_view name) { return host->windows().click(control(name)); }
    host::ActionResult doubleClick(std::string_view name) {
        return host->windows().doubleClick(control(name));
    }
    host::MenuBar::Choice chooseCommand(const std::string& text) {
        return host->menus().choose(kObjectsPathsPopupMenuGroup, text);
    }
    std::string focus() { return host->windows().focusDescription(); }
    std::vector<std::string> alerts() { return host->alerts().messages(); }

    std::unique_ptr<host::Host> host;
};

} // namespace testhost
