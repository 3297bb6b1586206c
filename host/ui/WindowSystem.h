#pragma once
// The headless window system: the plug-ins' panels and dialogs and their controls with
// their state, the keyboard focus, and the events delivered to the windows' procedures.
// Nothing is drawn; tests and the program look at the state and act through the
// automation below, as a person would.
//
// The host's event record gets one line per change and per delivered event, naming
// controls as findControl does: "create window T", "create control T/NAME", "set text
// T/NAME \"TEXT\"", "enable"/"disable"/"show"/"hide T/NAME", "tab order T + NAME",
// "focus T/NAME" or "focus host window", "event click|double click|text changed|commit
// T/NAME", "event close T", "modal T", "end modal T", "destroy window T".
// Of a text over 200 bytes, also where it names a label, the record keeps the beginning
// and the length.
#include "host/suites/SuiteRegistry.h"
#include "platform/sdk/OSWindow.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class Module;

struct Window {
    uint64_t id;
    Module* owner;
    int32_t kind;
    std::string identifier, title;
    int32_t width, height;
    bool resizable, visible = false;
    OSWindowProc proc;
    void* context;
    std::vector<uint64_t> controls = {}; // in creation order
    std::vector<uint64_t> tabOrder = {};
    bool inModalLoop = false, modalEnded = false;
    uint64_t initialFocus = 0; // a hidden dialog's control that gets the focus when it shows
};

struct Control {
    uint64_t id;
    uint64_t window;
    int32_t kind; // kOSControlButton, kOSControlLabel, kOSControlTextField, kOSControlCheckbox
    std::string text;
    int32_t x, y, width, height;
    bool enabled = true, visible = true;
    int32_t alignment = kOSAlignLeft; // labels and fields
    int32_t role = kOSButtonNormal;   // buttons
    std::string lastTypedText;        // fields: see GetLastTypedText
    int32_t checkState = kOSCheckOff; // check boxes
    bool bold = false;                // labels
    std::string toolTip;
    // A picture label's pictures by id: normal, rollover, dark normal, dark rollover; all 0
    // for a label of text and every other control.
    std::array<int32_t, 4> pictures = {};
    bool isPicture() const { return pictures[0] != 0; }
};

// The characters of the keys a person presses in a field (for WindowSystem::type).
namespace keys {
inline constexpr const char* backspace = "\x08";
inline constexpr const char* ctrlBackspace = "\x7F";
inline constexpr const char* enter = "\n";
inline constexpr const char* tab = "\t";
inline constexpr const char* escape = "\x1B";
} // namespace keys

// What came of something a person tried: done, or why not.
struct ActionResult {
    bool done = true;
    std::string why; // empty when done
    explicit operator bool() const { return done; }
    static ActionResult refused(std::string why) { return {false, std::move(why)}; }
};

// An event as the host delivered it to a window procedure.
struct DeliveredEvent {
    uint64_t window;
    uint64_t control; // 0 for window events
    int32_t event;    // kOSWindowEvent...
};

class WindowSystem {
  public:
    void registerSuites(SuiteRegistry& registry);

    // The suite's operations; each throws Refusal when it refuses.
    uint64_t create(Window window);
    void destroy(uint64_t id);
    Window& window(uint64_t id);
    const Window& window(uint64_t id) const;
    // The window with this title, or null.
    Window* find(const std::string& title);
    void removeAllOf(const Module* owner);
    const std::map<uint64_t, Window>& all() const { return windows_; }
    void setWindowVisible(uint64_t id, bool visible);
    void setWindowSize(uint64_t id, int32_t width, int32_t height);

    uint64_t createControl(uint64_t window, int32_t kind, int32_t x, int32_t y, int32_t width,
                           std::string text);
    Control& control(uint64_t id);
    const Control& control(uint64_t id) const;
    const std::map<uint64_t, Control>& allControls() const { return controls_; }
    void setControlText(uint64_t id, std::string text);
    void setControlEnabled(uint64_t id, bool enabled);
    void setControlVisible(uint64_t id, bool visible);
    void appendToTabOrder(uint64_t window, uint64_t control);
    // Whether a person can see the control at all: it has a size and some of it lies
    // inside its window's content area.
    bool onScreen(uint64_t control) const;
    // Whether the control can take the focus now: a field or button, enabled, visible,
    // in a visible window.
    bool canFocus(uint64_t control) const;
    // Moves the focus (0: the host's main window). A field that loses it commits, unless
    // its own commit is being delivered; the commit comes after the focus has moved.
    void setFocus(uint64_t control);
    // FocusControl: the focus moves as setFocus, or, for a control of a hidden dialog, is
    // remembered for the dialog's next showing. False when the control cannot take it.
    bool focusControl(uint64_t control);
    // FocusHostWindow: the focus goes to the host's main window, and no hidden dialog
    // keeps a focus for its showing.
    void focusHostWindow();

    // What a person sees.
    // The control with the focus; 0 when the host's main window has it.
    uint64_t focus() const { return focus_; }
    // "host window", or the focused control as "WINDOW TITLE/NAME".
    std::string focusDescription() const;
    // A control as a person points at it in the window: "field:N" is the Nth text field
    // (from 1) of the window's tab order; "picture:ID" the picture label showing the
    // picture ID; any other name is the text of a button or label of text,
    // optionally followed by "#K" for the Kth (from 1, in creation order) of the window's
    // buttons and labels with that text; an exact text match wins over reading "#K".
    // 0 when no control answers to the name.
    uint64_t findControl(uint64_t window, std::string_view name) const;
    // The same with the window named by its title.
    uint64_t findControl(std::string_view windowTitle, std::string_view name) const;
    // The text field a person reads beside a label: of the fields on the label's line
    // (their frames overlap vertically), the nearest on the given side (by the frames'
    // centres). The label is named as findControl names it. 0 when there is none.
    enum class Side { left, right };
    uint64_t fieldBeside(uint64_t window, std::string_view label, Side side) const;
    // The dialog whose modal loop runs innermost; 0 when none runs.
    uint64_t modalDialog() const { return modalStack_.empty() ? 0 : modalStack_.back(); }
    // The name by which findControl finds the control ("field" alone for a field outside
    // the tab order, which has no name).
    std::string nameOf(uint64_t control) const;
    // The window with its size and state and every control with its name, text, place,
    // width, alignment or role, state and the focus, one line each.
    std::string describe(uint64_t window) const;

    // What a person does. Each names its control by id (see findControl) and refuses,
    // changing nothing, what a person cannot do: act on a control that is hidden, in a
    // hidden window or never seen (see onScreen), type into or paste into what is not an
    // enabled field.
    //
    // Types one UTF-8 character into the field. The field gets the focus first, as a
    // click into it gives it (when a commit of the field that lost the focus takes the
    // focus away again, the person clicks a second time). The field records the
    // character as its last typed text and then applies it; a text change is followed by
    // the text-changed event. The caret is always at the end of the text.
    //   keys::backspace      recorded; deletes the last character
    //   keys::ctrlBackspace  recorded; deletes the trailing blanks and the run of
    //                        non-blank characters before them
    //   keys::enter ("\r" too) outside a modal dialog: records "\n" and commits, the text
    //                        unchanged; in a dialog: presses its default button
    //   keys::tab            not recorded; moves the focus to the next control of the
    //                        tab order that can take it (wrapping round)
    //   keys::escape         not recorded; in a dialog: presses its cancel button
    // Other control characters are refused.
    ActionResult type(uint64_t field, std::string_view character);
    // Types each character of the text in turn; stops at the first refusal.
    ActionResult typeText(uint64_t field, std::string_view text);
    // Pastes the text at the caret, up to its first line break (a one-line field): no
    // typed character is recorded, and one text-changed event follows when the text
    // changed. The field gets the focus first, as for type.
    ActionResult paste(uint64_t field, std::string_view text);
    // A click: a button or check box takes the focus (a field that loses it commits) and
    // then hears the click, a check box after it changed its state (off and mixed to on,
    // on to off); a label hears the click and leaves the focus alone; a field takes the
    // focus. A disabled control ignores the click (refused: "disabled"). modifiers
    // (kOSModifier... bits) are held down during the click.
    ActionResult click(uint64_t control, int32_t modifiers = 0);
    // A double click, as the system reports it: the click of the first press, then the
    // double-click event of the second (which gives a button the focus again).
    ActionResult doubleClick(uint64_t control);
    // Moves the focus to the control (as a click into it would, without the click
    // event), or with 0 to the host's main window (a click into the document).
    ActionResult moveFocus(uint64_t control);
    // Enter or Escape (keys::enter, keys::escape) pressed in the dialog whatever has the
    // focus: Enter presses its default button, Escape its cancel button or, without one,
    // closes it. Refused for a hidden window or a panel.
    ActionResult pressDialogKey(uint64_t dialog, std::string_view key);
    // The window's close box: the procedure hears the close event.
    ActionResult closeWindow(uint64_t window);

    // The modal loop (RunModal): shows the dialog and, until the plug-in ends the loop,
    // runs the person's next action: the oldest queued one, else what nextModalAction
    // does. When neither has one, the person closes the dialog (its close box), and when
    // that does not end the loop either, the host ends it. While a loop runs, only its
    // dialog's controls can be acted on.
    void runModal(uint64_t dialog);
    void endModal(uint64_t dialog);
    std::deque<std::function<void()>> modalActions;
    // Runs one action and returns true, or returns false when there is none.
    std::function<bool()> nextModalAction;

    // The modifier keys held down (kOSModifier... bits); a click holds its own.
    int32_t heldModifiers = 0;

    // Runs after every event the host delivered, once the procedure has returned.
    std::function<void(const DeliveredEvent&)> onEvent;

  private:
    uint64_t next_ = 1;
    std::map<uint64_t, Window> windows_;
    std::map<uint64_t, Control> controls_;
    uint64_t focus_ = 0;
    std::vector<uint64_t> committing_; // fields whose commit is being delivered
    std::vector<uint64_t> modalStack_; // dialogs whose modal loop runs, innermost last

    void deliver(uint64_t control, int32_t event);
    // The click itself, also for a button that Enter or Escape press by its role.
    ActionResult press(uint64_t control, int32_t modifiers);
    void commit(uint64_t field);
    void pressRole(const Window& dialog, int32_t role);
    void deliverWindowEvent(uint64_t window, int32_t event);
    ActionResult reachable(uint64_t control) const;
    ActionResult focusForTyping(uint64_t field);
    bool isDialog(const Control& control) const;
};

} // namespace host
