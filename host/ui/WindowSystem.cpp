/*
 * Models the plug-ins' windows and controls, the single keyboard focus, and the suite that reaches
 * them through handles. Windows and controls live in two maps keyed by ids from one shared
 * counter. Each window lists its controls' ids, and each control names its window. Focus moves
 * only through `setFocus`, and a text field that loses it gets a commit event through `commit` and
 * `deliver`, which call the window's procedure as its owning module. Most changes are written to
 * the host's record, with long texts shortened.
 */
#include "host/ui/WindowSystem.h"

#include "host/Utf8.h"
#include "host/modules/Pictures.h"
#include "host/suites/Bridge.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace host {

namespace {
// The kinds' heights; a plug-in gives only the width.
int32_t defaultHeight(int32_t kind) {
    // A kind without its own case, such as a text field, gets 20.
    switch (kind) {
    case kOSControlButton:
        return 22;
    case kOSControlLabel:
        return 16;
    case kOSControlCheckbox:
        return 18;
    default:
        return 20;
    }
}

const char* eventName(int32_t event) {
    switch (event) {
    case kOSWindowEventClose:
        return "close";
    case kOSWindowEventClick:
        return "click";
    case kOSWindowEventDoubleClick:
        return "double click";
    case kOSWindowEventTextChanged:
        return "text changed";
    case kOSWindowEventCommit:
        return "commit";
    }
    return "unknown";
}
} // namespace

namespace {
// The record is a log, not a copy of what the plug-ins show: of a long text it keeps the
// beginning and the length.
constexpr size_t kRecordedBytes = 200;

// Keeps the first 200 bytes, moved back past UTF-8 continuation bytes so no character is split.
// For example, with 250 bytes where byte 200 continues a character begun at byte 199, the cut
// falls at 199 and the result is those 199 bytes plus "... (250 bytes)". Index `cut` is in range
// because this is reached only when the text is longer than 200 bytes.
std::string recordedText(const std::string& text) {
    if (text.size() <= kRecordedBytes)
        return text;
    size_t cut = kRecordedBytes;
    while (cut > 0 && utf8::isContinuation(text[cut]))
        --cut;
    return text.substr(0, cut) + "... (" + std::to_string(text.size()) + " bytes)";
}

// The control as the record names it: as findControl does, but a long label shortened.
std::string recordedName(const WindowSystem& windows, uint64_t id) {
    // Text fields, picture labels and any label of up to 200 bytes keep `nameOf`; only a long
    // plain label or button text is cut.
    const Control& c = windows.control(id);
    if (c.text.size() <= kRecordedBytes || c.kind == kOSControlTextField || c.isPicture())
        return windows.nameOf(id);
    return recordedText(c.text);
}
} // namespace

uint64_t WindowSystem::create(Window w) {
    // An identifier needs to be unique only among one owner's windows, so two plug-ins may both
    // use the same identifier.
    for (const auto& [id, existing] : windows_)
        if (existing.owner == w.owner && existing.identifier == w.identifier)
            throw Refusal(kSPRefusedError, "window identifier \"" + w.identifier + "\" is taken");
    // The id comes from the same counter as control ids. Controls and tab order are cleared so
    // that a new window starts with no controls, whatever the caller passed.
    w.id = next_++;
    w.controls.clear();
    w.tabOrder.clear();
    Host::current().record("create window " + w.title);
    windows_[w.id] = w;
    return w.id;
}

// Throws a stale-handle Refusal before changing anything if the id is unknown.
void WindowSystem::destroy(uint64_t id) {
    Window& w = window(id);
    Host::current().record("destroy window " + w.title);
    bool hadFocus = false;
    // The window's controls are erased from the control map here, and `hadFocus` notes whether the
    // focused control was one of them.
    for (uint64_t c : w.controls) {
        hadFocus = hadFocus || c == focus_;
        controls_.erase(c);
    }
    windows_.erase(id);
    std::erase(modalStack_, id);
    // The window is gone: nothing is left to hear a commit.
    if (hadFocus) {
        // Focus is cleared directly rather than through `setFocus`, so no commit event is
        // delivered.
        focus_ = 0;
        Host::current().record("focus host window");
    }
}

Window& WindowSystem::window(uint64_t id) {
    auto it = windows_.find(id);
    require(it != windows_.end(), kSPStaleHandleError, "unknown or destroyed window");
    return it->second;
}

const Window& WindowSystem::window(uint64_t id) const {
    // Shares the non-const lookup, so it also throws on an unknown id.
    return const_cast<WindowSystem*>(this)->window(id);
}

// The first window with this title in id order; titles need not be unique.
Window* WindowSystem::find(const std::string& title) {
    for (auto& [id, w] : windows_)
        if (w.title == title)
            return &w;
    return nullptr;
}

void WindowSystem::removeAllOf(const Module* owner) {
    for (auto& [id, w] : windows_)
        if (w.owner == owner)
            for (uint64_t c : w.controls) {
                if (c == focus_)
                    focus_ = 0;
                controls_.erase(c);
            }
    // This must run before the window map is erased, since it looks each modal window up with
    // `at`.
    std::erase_if(modalStack_, [&](uint64_t id) { return windows_.at(id).owner == owner; });
    std::erase_if(windows_, [&](const auto& entry) { return entry.second.owner == owner; });
}

void WindowSystem::setWindowVisible(uint64_t id, bool visible) {
    Window& w = window(id);
    w.visible = visible;
    // Hiding the window that holds the focus returns the focus to the host window, which delivers
    // a commit if a text field was focused.
    if (!visible && focus_ && control(focus_).window == id)
        setFocus(0);
}

void WindowSystem::setWindowSize(uint64_t id, int32_t width, int32_t height) {
    Window& w = window(id);
    // The window is looked up first, so a stale handle is reported before a bad size.
    require(width > 0 && height > 0, kSPBadParameterError, "empty window size");
    w.width = width;
    w.height = height;
    Host::current().record("resize window " + w.title + " " + std::to_string(width) + " x " +
                           std::to_string(height));
}

uint64_t WindowSystem::createControl(uint64_t windowId, int32_t kind, int32_t x, int32_t y, int32_t width,
                                     std::string text) {
    // The order of the checks decides which refusal a call with several faults gets: window, then
    // kind, width and text. Position is not checked, and a width of 0 is allowed.
    Window& w = window(windowId);
    require(kind == kOSControlButton || kind == kOSControlLabel || kind == kOSControlTextField ||
                kind == kOSControlCheckbox,
            kSPBadParameterError, "unknown control kind " + std::to_string(kind));
    require(width >= 0, kSPBadParameterError, "negative control width");
    require(utf8::isValid(text), kSPBadParameterError, "control text is not UTF-8");
    // Height comes from the kind and can be changed later with `setHeight`.
    Control c{next_++, windowId, kind, std::move(text), x, y, width, defaultHeight(kind)};
    w.controls.push_back(c.id);
    uint64_t id = c.id;
    controls_[id] = std::move(c);
    // The control is recorded only after it is stored, because `recordedName` looks it up by id.
    Host::current().record("create control " + w.title + "/" + recordedName(*this, id));
    return id;
}

Control& WindowSystem::control(uint64_t id) {
    auto it = controls_.find(id);
    require(it != controls_.end(), kSPStaleHandleError, "unknown or destroyed control");
    return it->second;
}

const Control& WindowSystem::control(uint64_t id) const {
    return const_cast<WindowSystem*>(this)->control(id);
}

void WindowSystem::setControlText(uint64_t id, std::string text) {
    Control& c = control(id);
    require(utf8::isValid(text), kSPBadParameterError, "control text is not UTF-8");
    // No event is delivered for a text set by the plug-in.
    c.text = std::move(text);
    Host::current().record("set text " + window(c.window).title + "/" + recordedName(*this, id) + " \"" +
                           recordedText(c.text) + "\"");
}

void WindowSystem::setControlEnabled(uint64_t id, bool enabled) {
    Control& c = control(id);
    // A call that changes nothing is neither recorded nor able to move the focus.
    if (c.enabled == enabled)
        return;
    c.enabled = enabled;
    Host::current().record(std::string(enabled ? "enable " : "disable ") + window(c.window).title + "/" +
                           recordedName(*this, id));
    // Disabling the focused control moves the focus to the host window, committing a text field.
    if (!enabled && focus_ == id)
        setFocus(0);
}

void WindowSystem::setControlVisible(uint64_t id, bool visible) {
    Control& c = control(id);
    if (c.visible == visible)
        return;
    c.visible = visible;
    Host::current().record(std::string(visible ? "show " : "hide ") + window(c.window).title + "/" +
                           recordedName(*this, id));
    // Hiding the focused control moves the focus to the host window, as disabling does.
    if (!visible && focus_ == id)
        setFocus(0);
}

void WindowSystem::appendToTabOrder(uint64_t windowId, uint64_t controlId) {
    Window& w = window(windowId);
    Control& c = control(controlId);
    // A control joins the tab order once, only in its own window and only if it is not a label.
    require(c.window == windowId, kSPBadParameterError, "the control belongs to another window");
    require(c.kind != kOSControlLabel, kSPBadParameterError, "a label cannot be in the tab order");
    require(std::find(w.tabOrder.begin(), w.tabOrder.end(), controlId) == w.tabOrder.end(),
            kSPBadParameterError, "the control is in the tab order already");
    w.tabOrder.push_back(controlId);
    Host::current().record("tab order " + w.title + " + " + recordedName(*this, controlId));
}

// Never throws. An unknown control, a label, or a control that is disabled, hidden or in a hidden
// or missing window cannot take the focus.
bool WindowSystem::canFocus(uint64_t id) const {
    auto it = controls_.find(id);
    if (it == controls_.end())
        return false;
    const Control& c = it->second;
    auto w = windows_.find(c.window);
    return c.kind != kOSControlLabel && c.enabled && c.visible && w != windows_.end() && w->second.visible;
}

bool WindowSystem::focusControl(uint64_t id) {
    const Control& c = control(id);
    Window& w = window(c.window);
    // A hidden dialog cannot hold the focus yet, so a focusable control there is remembered as its
    // `initialFocus` and the call succeeds without moving the current focus.
    if (w.kind == kOSWindowDialog && !w.visible && c.kind != kOSControlLabel && c.enabled && c.visible) {
        w.initialFocus = id;
        return true;
    }
    if (!canFocus(id))
        return false;
    setFocus(id);
    return true;
}

void WindowSystem::focusHostWindow() {
    // Every remembered initial focus of a hidden window is dropped, so the host window keeps the
    // focus when those windows are shown.
    for (auto& [id, w] : windows_)
        if (!w.visible)
            w.initialFocus = 0;
    setFocus(0);
}

void WindowSystem::setFocus(uint64_t target) {
    // Focusing the control that already has the focus does nothing and sends no commit.
    if (target == focus_)
        return;
    uint64_t old = focus_;
    // The new focus is stored before the commit is delivered, so the procedure that hears the
    // commit already sees the new focus.
    focus_ = target;
    Host::current().record("focus " + focusDescription());
    auto lost = controls_.find(old);
    // Only a text field that loses the focus is committed; other control kinds lose it without an
    // event.
    if (lost != controls_.end() && lost->second.kind == kOSControlTextField)
        commit(old);
}

void WindowSystem::commit(uint64_t field) {
    // `committing_` holds the fields whose commit is being delivered. If the procedure moves the
    // focus off the same field again, the nested commit is dropped instead of recursing.
    if (std::find(committing_.begin(), committing_.end(), field) != committing_.end())
        return;
    committing_.push_back(field);
    struct Done {
        std::vector<uint64_t>& list;
        uint64_t field;
        // The field is taken off the list when `commit` returns, even when `deliver` throws.
        ~Done() { std::erase(list, field); }
    } done{committing_, field};
    deliver(field, kOSWindowEventCommit);
}

void WindowSystem::deliver(uint64_t controlId, int32_t event) {
    auto c = controls_.find(controlId);
    // A control destroyed before its event arrives gets nothing, and no error is raised.
    if (c == controls_.end())
        return;
    uint64_t windowId = c->second.window;
    const Window& w = window(windowId);
    // The procedure and context are copied because the procedure may destroy its own window.
    OSWindowProc proc = w.proc;
    void* context = w.context;
    Host::current().record(std::string("event ") + eventName(event) + " " + w.title + "/" +
                           recordedName(*this, controlId));
    // The procedure may change anything, this window and control included: nothing
    // found above is used after it.
    if (proc) {
        // While the procedure runs, the window's owner is the running module.
        Host::RunningModule running(Host::current(), w.owner);
        proc(context, toHandle<OSWindowRef>(windowId), event, toHandle<OSControlRef>(controlId));
    }
    // `onEvent` is called after the procedure and also for windows without one, using only the
    // copied ids.
    if (onEvent)
        onEvent({windowId, controlId, event});
}

// A control whose window is gone does not count as being in a dialog.
bool WindowSystem::isDialog(const Control& c) const {
    auto w = windows_.find(c.window);
    return w != windows_.end() && w->second.kind == kOSWindowDialog;
}

std::string WindowSystem::focusDescription() const {
    auto c = controls_.find(focus_);
    if (c == controls_.end())
        return "host window";
    // When no control has the focus, or the focused id is gone, the description is "host window".
    return window(c->second.window).title + "/" + nameOf(focus_);
}

namespace {
WindowSystem& windows() {
    return Host::current().windows();
}

void copyText(const std::string& text, char* buffer, size_t capacity, size_t* length) {
    *length = text.size();
    // A null buffer with capacity 0 only asks for the length, which is already stored. A buffer
    // needs one byte more than the text for the terminating zero: "abc" needs a capacity of 4.
    if (!buffer && capacity == 0)
        return;
    if (!buffer || capacity < text.size() + 1)
        throw Refusal(kSPBufferTooSmallError, "buffer too small", false);
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
}

SPErr createWindow(SPPluginRef plugin, int32_t kind, const char* identifier, const char* title, int32_t width,
                   int32_t height, SPBoolean resizable, OSWindowProc proc, void* context, OSWindowRef* out) {
    return guarded("CreateWindow", afterStartup, plugin, [&] {
        // Only pointers and sizes are checked before the owner is found, so a bad argument is
        // reported even when the plug-in reference is unknown.
        require(identifier && title && out, kSPBadParameterError, "null argument");
        *out = nullptr;
        require(kind == kOSWindowPanel || kind == kOSWindowDialog, kSPBadParameterError,
                "unknown window kind");
        require(width > 0 && height > 0, kSPBadParameterError, "empty window size");
        Host& h = Host::current();
        Module* owner = h.moduleOf(plugin);
        require(owner, kSPStaleHandleError, "unknown plug-in reference");
        // The id field is 0 here; `create` gives the window its id.
        Window w{0, owner, kind, identifier, title, width, height, resizable != 0, false, proc, context};
        *out = toHandle<OSWindowRef>(h.windows().create(w));
    });
}
SPErr destroyWindow(OSWindowRef window) {
    // A stale handle becomes a refusal through `window`, which throws inside `guarded`.
    return guarded("DestroyWindow", mainThread, [&] { windows().destroy(fromHandle(window)); });
}
SPErr setVisible(OSWindowRef window, SPBoolean visible) {
    return guarded("SetWindowVisible", mainThread,
                   [&] { windows().setWindowVisible(fromHandle(window), visible != 0); });
}
SPErr getVisible(OSWindowRef window, SPBoolean* visible) {
    return guarded("GetWindowVisible", mainThread, [&] {
        require(visible, kSPBadParameterError, "null result pointer");
        *visible = windows().window(fromHandle(window)).visible;
    });
}
SPErr createControl(OSWindowRef window, int32_t kind, int32_t x, int32_t y, int32_t width, const char* text,
                    OSControlRef* out) {
    return guarded("CreateControl", mainThread, [&] {
        // The result is set to null first, so a refused creation leaves null behind.
        require(text && out, kSPBadParameterError, "null argument");
        *out = nullptr;
        *out = toHandle<OSControlRef>(windows().createControl(fromHandle(window), kind, x, y, width, text));
    });
}
SPErr setText(OSControlRef control, const char* text) {
    return guarded("SetControlText", mainThread, [&] {
        require(text, kSPBadParameterError, "null text");
        windows().setControlText(fromHandle(control), text);
    });
}
// `capacity` counts the terminating zero; see `copyText`.
SPErr getText(OSControlRef control, char* buffer, size_t capacity, size_t* length) {
    return guarded("GetControlText", mainThread, [&] {
        require(length, kSPBadParameterError, "null length pointer");
        copyText(windows().control(fromHandle(control)).text, buffer, capacity, length);
    });
}
SPErr setEnabled(OSControlRef control, SPBoolean enabled) {
    return guarded("SetControlEnabled", mainThread,
                   [&] { windows().setControlEnabled(fromHandle(control), enabled != 0); });
}
SPErr getEnabled(OSControlRef control, SPBoolean* enabled) {
    return guarded("GetControlEnabled", mainThread, [&] {
        require(enabled, kSPBadParameterError, "null result pointer");
        *enabled = windows().control(fromHandle(control)).enabled;
    });
}
SPErr setControlVisible(OSControlRef control, SPBoolean visible) {
    return guarded("SetControlVisible", mainThread,
                   [&] { windows().setControlVisible(fromHandle(control), visible != 0); });
}
SPErr getControlVisible(OSControlRef control, SPBoolean* visible) {
    return guarded("GetControlVisible", mainThread, [&] {
        require(visible, kSPBadParameterError, "null result pointer");
        *visible = windows().control(fromHandle(control)).visible;
    });
}
SPErr setAlignment(OSControlRef control, int32_t alignment) {
    return guarded("SetControlAlignment", mainThread, [&] {
        // The control is looked up before the argument is checked, so a stale handle is reported
        // first.
        Control& c = windows().control(fromHandle(control));
        require(c.kind == kOSControlLabel || c.kind == kOSControlTextField, kSPBadParameterError,
                "only labels and fields have an alignment");
        require(alignment == kOSAlignLeft || alignment == kOSAlignCenter || alignment == kOSAlignRight,
                kSPBadParameterError, "unknown alignment " + std::to_string(alignment));
        c.alignment = alignment;
    });
}
SPErr setRole(OSControlRef control, int32_t role) {
    return guarded("SetButtonRole", mainThread, [&] {
        Control& c = windows().control(fromHandle(control));
        require(c.kind == kOSControlButton, kSPBadParameterError, "only buttons have a role");
        require(role == kOSButtonCancel || role == kOSButtonDefault || role == kOSButtonNormal,
                kSPBadParameterError, "unknown button role " + std::to_string(role));
        c.role = role;
    });
}
SPErr focusControl(OSControlRef control) {
    return guarded("FocusControl", mainThread, [&] {
        uint64_t id = fromHandle(control);
        // A stale handle is reported through `guarded`'s usual path, while an unfocusable control
        // gets its own refusal.
        windows().control(id); // a stale handle is misbehaviour; an unfocusable control is not
        if (!windows().focusControl(id))
            throw Refusal(kSPRefusedError, "the control cannot take the focus", false);
    });
}
SPErr focusHostWindow() {
    return guarded("FocusHostWindow", mainThread, [&] { windows().focusHostWindow(); });
}
SPErr appendToTabOrder(OSWindowRef window, OSControlRef control) {
    return guarded("AppendToTabOrder", mainThread,
                   [&] { windows().appendToTabOrder(fromHandle(window), fromHandle(control)); });
}
// Only text fields have typed text; the copying follows the same buffer rules as `getText`.
SPErr getLastTyped(OSControlRef control, char* buffer, size_t capacity, size_t* length) {
    return guarded("GetLastTypedText", mainThread, [&] {
        require(length, kSPBadParameterError, "null length pointer");
        const Control& c = windows().control(fromHandle(control));
        require(c.kind == kOSControlTextField, kSPBadParameterError, "only fields record typed text");
        copyText(c.lastTypedText, buffer, capacity, length);
    });
}

SPErr runModal(OSWindowRef dialog) {
    return guarded("RunModal", mainThread, [&] {
        uint64_t id = fromHandle(dialog);
        const Window& w = windows().window(id);
        // The kind and whether the loop is running are checked before the window system's
        // `runModal` is called.
        require(w.kind == kOSWindowDialog, kSPBadParameterError, "only a dialog runs modally");
        require(!w.inModalLoop, kSPOutOfOrderError, "the dialog's modal loop runs already");
        windows().runModal(id);
    });
}
SPErr endModal(OSWindowRef dialog) {
    return guarded("EndModal", mainThread, [&] { windows().endModal(fromHandle(dialog)); });
}
// All four result pointers are required, even if the caller wants only some of the values.
SPErr getFrame(OSControlRef control, int32_t* x, int32_t* y, int32_t* width, int32_t* height) {
    return guarded("GetControlFrame", mainThread, [&] {
        require(x && y && width && height, kSPBadParameterError, "null result pointer");
        const Control& c = windows().control(fromHandle(control));
        *x = c.x;
        *y = c.y;
        *width = c.width;
        *height = c.height;
    });
}
SPErr setHeight(OSControlRef control, int32_t height) {
    return guarded("SetControlHeight", mainThread, [&] {
        Control& c = windows().control(fromHandle(control));
        // Only the height changes; width and position stay as created.
        require(height > 0, kSPBadParameterError, "control height below 1");
        c.height = height;
    });
}
SPErr setBold(OSControlRef control, SPBoolean bold) {
    return guarded("SetControlBold", mainThread, [&] {
        Control& c = windows().control(fromHandle(control));
        // Only a label can be bold.
        require(c.kind == kOSControlLabel, kSPBadParameterError, "only labels are bold");
        c.bold = bold != 0;
    });
}
SPErr setToolTip(OSControlRef control, const char* text) {
    return guarded("SetControlToolTip", mainThread, [&] {
        require(text, kSPBadParameterError, "null text");
        Control& c = windows().control(fromHandle(control));
        // A null text is refused before the control is looked up; UTF-8 is checked after it.
        require(utf8::isValid(text), kSPBadParameterError, "tool tip is not UTF-8");
        c.toolTip = text;
    });
}
SPErr setWindowSize(OSWindowRef window, int32_t width, int32_t height) {
    return guarded("SetWindowSize", mainThread,
                   [&] { windows().setWindowSize(fromHandle(window), width, height); });
}
SPErr setLabelPictures(OSControlRef label, OSPictureRef normal, OSPictureRef rollover,
                       OSPictureRef darkNormal, OSPictureRef darkRollover) {
    return guarded("SetLabelPictures", mainThread, [&] {
        Control& c = windows().control(fromHandle(label));
        require(c.kind == kOSControlLabel, kSPBadParameterError, "only labels show pictures");
        const Module* owner = windows().window(c.window).owner;
        // The ids are collected first and stored only after all four pictures pass, so one bad
        // picture leaves the label's pictures unchanged.
        std::array<int32_t, 4> ids{};
        const OSPictureRef given[4] = {normal, rollover, darkNormal, darkRollover};
        for (size_t i = 0; i < 4; ++i) {
            require(given[i], kSPBadParameterError, "null picture");
            const PictureUse& use = Host::current().pictures().use(fromHandle(given[i]));
            // Each picture must belong to the module that owns the label's window and must match
            // the label's width and height exactly.
            require(use.owner == owner, kSPBadParameterError, "a picture of another module");
            require(use.width == c.width && use.height == c.height, kSPBadParameterError, [&] {
                return "picture " + std::to_string(use.id) + " is " + std::to_string(use.width) + " x " +
                       std::to_string(use.height) + ", the label " + std::to_string(c.width) + " x " +
                       std::to_string(c.height);
            });
            ids[i] = use.id;
        }
        c.pictures = ids;
    });
}
SPErr setCheckState(OSControlRef control, int32_t state) {
    return guarded("SetCheckState", mainThread, [&] {
        Control& c = windows().control(fromHandle(control));
        require(c.kind == kOSControlCheckbox, kSPBadParameterError, "only check boxes have a state");
        // Only the three check states are accepted; a checkbox starts with the state set in
        // `Control`'s default.
        require(state == kOSCheckOff || state == kOSCheckOn || state == kOSCheckMixed, kSPBadParameterError,
                "unknown check state " + std::to_string(state));
        c.checkState = state;
    });
}
SPErr getCheckState(OSControlRef control, int32_t* state) {
    return guarded("GetCheckState", mainThread, [&] {
        require(state, kSPBadParameterError, "null result pointer");
        const Control& c = windows().control(fromHandle(control));
        require(c.kind == kOSControlCheckbox, kSPBadParameterError, "only check boxes have a state");
        *state = c.checkState;
    });
}
SPErr heldModifierKeys(int32_t* keys) {
    return guarded("GetHeldModifierKeys", mainThread, [&] {
        // The value is whatever the host last stored in `heldModifiers`; no window or control is
        // needed.
        require(keys, kSPBadParameterError, "null result pointer");
        *keys = windows().heldModifiers;
    });
}

// Positional: the order of these functions must match the fields of `OSWindowSuite`.
const OSWindowSuite windowSuite{
    createWindow,  destroyWindow,    setVisible,      getVisible,        createControl,     setText,
    getText,       setEnabled,       getEnabled,      setControlVisible, getControlVisible, setAlignment,
    setRole,       focusControl,     focusHostWindow, appendToTabOrder,  getLastTyped,      runModal,
    endModal,      getFrame,         setHeight,       setBold,           setToolTip,        setCheckState,
    getCheckState, heldModifierKeys, setWindowSize,   setLabelPictures};
} // namespace

void WindowSystem::registerSuites(SuiteRegistry& registry) {
    registry.add(kOSWindowSuite, kOSWindowSuiteVersion, &windowSuite);
}

} // namespace host
