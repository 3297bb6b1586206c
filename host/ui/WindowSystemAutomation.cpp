// What a person does with the host's windows and what a person sees of them.
#include "host/Utf8.h"
#include "host/suites/Bridge.h"
#include "host/ui/WindowSystem.h"

#include <algorithm>
#include <sstream>
#include <utility>

namespace host {

namespace {
// findControl and nameOf both read and write these prefixes. A name that starts with either one is
// never matched against a control's text.
constexpr const char* kFieldPrefix = "field:";
constexpr const char* kPicturePrefix = "picture:";

// Holds only for a non-empty run of ASCII digits, so "" and "+3" both fail.
bool allDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Small positive numbers only; anything else is no index.
size_t indexFrom(std::string_view digits) {
    // Six digits at most keeps stoul far from overflow. 0 means no index, and no 1-based position
    // ever equals it, so "field:0" and "field:1234567" find nothing.
    if (!allDigits(digits) || digits.size() > 6)
        return 0;
    return std::stoul(std::string(digits));
}

// Drops the trailing continuation bytes and then the byte that starts the sequence, so a two-byte
// "é" at the end goes as one character. An empty text stays empty.
void eraseLastCharacter(std::string& text) {
    while (!text.empty() && utf8::isContinuation(text.back()))
        text.pop_back();
    if (!text.empty())
        text.pop_back();
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Removes the blanks first, then the word before them: "ab cd  " becomes "ab ", and the blank
// between the words stays.
void eraseLastRun(std::string& text) {
    while (!text.empty() && isBlank(text.back()))
        text.pop_back();
    while (!text.empty() && !isBlank(text.back()))
        text.pop_back();
}

// These words are for describe. A kind other than button, label or check box prints as field, and
// each lookup below falls back to its default word in the same way.
const char* kindName(int32_t kind) {
    switch (kind) {
    case kOSControlButton:
        return "button";
    case kOSControlLabel:
        return "label";
    case kOSControlCheckbox:
        return "checkbox";
    default:
        return "field";
    }
}

const char* alignmentName(int32_t alignment) {
    switch (alignment) {
    case kOSAlignCenter:
        return "centre";
    case kOSAlignRight:
        return "right";
    default:
        return "left";
    }
}

const char* checkName(int32_t state) {
    switch (state) {
    case kOSCheckOn:
        return "on";
    case kOSCheckMixed:
        return "mixed";
    default:
        return "off";
    }
}

const char* roleName(int32_t role) {
    switch (role) {
    case kOSButtonCancel:
        return "cancel";
    case kOSButtonDefault:
        return "default";
    default:
        return "normal";
    }
}
} // namespace

// The two prefixed forms are tried first, then an exact text match, and only then is a "#K" suffix
// split off at the last '#'. Example: with buttons "OK", "OK" and "OK#2" in creation order, "OK#2"
// finds the third button by its text. "OK#3" finds nothing, since only two buttons read "OK".
uint64_t WindowSystem::findControl(uint64_t windowId, std::string_view name) const {
    auto w = windows_.find(windowId);
    if (w == windows_.end())
        return 0;
    // Counts only text fields, and in tab order, not creation order. A field outside the tab order
    // has no field:N name.
    if (name.starts_with(kFieldPrefix)) {
        size_t wanted = indexFrom(name.substr(std::string_view(kFieldPrefix).size()));
        size_t seen = 0;
        for (uint64_t id : w->second.tabOrder)
            if (control(id).kind == kOSControlTextField && ++seen == wanted)
                return id;
        return 0;
    }
    if (name.starts_with(kPicturePrefix)) {
        std::string_view digits = name.substr(std::string_view(kPicturePrefix).size());
        // The digits must equal the decimal form of the normal picture id, so "picture:07" does
        // not find picture 7.
        for (uint64_t id : w->second.controls)
            if (control(id).isPicture() && allDigits(digits) &&
                std::to_string(control(id).pictures[0]) == digits)
                return id;
        return 0;
    }
    // Counts, in creation order, every control that is neither a field nor a picture label, check
    // boxes included.
    auto nth = [&](std::string_view text, size_t wanted) -> uint64_t {
        size_t seen = 0;
        for (uint64_t id : w->second.controls) {
            const Control& c = control(id);
            if (c.kind != kOSControlTextField && !c.isPicture() && c.text == text && ++seen == wanted)
                return id;
        }
        return 0;
    };
    if (uint64_t exact = nth(name, 1))
        return exact;
    size_t hash = name.rfind('#');
    if (hash == std::string_view::npos)
        return 0;
    // A suffix that is not a small positive number gives 0, and so no control.
    size_t wanted = indexFrom(name.substr(hash + 1));
    return wanted ? nth(name.substr(0, hash), wanted) : 0;
}

// Windows are searched in id order, and only the first with the title is tried; a later window
// with the same title is never searched.
uint64_t WindowSystem::findControl(std::string_view windowTitle, std::string_view name) const {
    for (const auto& [id, w] : windows_)
        if (w.title == windowTitle)
            return findControl(id, name);
    return 0;
}

uint64_t WindowSystem::fieldBeside(uint64_t windowId, std::string_view labelName, Side side) const {
    const uint64_t labelId = findControl(windowId, labelName);
    // Only a label anchors the search; a button named here gives 0.
    if (!labelId || control(labelId).kind != kOSControlLabel)
        return 0;
    const Control& label = control(labelId);
    // Twice the centre, so that it stays whole.
    auto centre = [](const Control& c) { return 2 * int64_t{c.x} + c.width; };
    uint64_t best = 0;
    int64_t nearestGap = 0;
    for (uint64_t id : window(windowId).controls) {
        const Control& c = control(id);
        // The frames must overlap strictly: a field whose top equals the label's bottom lies on
        // another line.
        if (c.kind != kOSControlTextField || c.y >= label.y + label.height || label.y >= c.y + c.height)
            continue;
        const int64_t gap = side == Side::right ? centre(c) - centre(label) : centre(label) - centre(c);
        // A gap of zero, where the centres align, counts on neither side. On equal gaps the
        // earlier-created field stays.
        if (gap > 0 && (!best || gap < nearestGap)) {
            best = id;
            nearestGap = gap;
        }
    }
    return best;
}

std::string WindowSystem::nameOf(uint64_t id) const {
    const Control& c = control(id);
    const Window& w = window(c.window);
    if (c.kind == kOSControlTextField) {
        size_t position = 0;
        for (uint64_t other : w.tabOrder)
            if (control(other).kind == kOSControlTextField) {
                ++position;
                if (other == id)
                    return kFieldPrefix + std::to_string(position);
            }
        // A field outside the tab order gets the bare word, which findControl does not resolve.
        return "field";
    }
    if (c.isPicture())
        return kPicturePrefix + std::to_string(c.pictures[0]);
    // index counts the controls with this text up to and including this one. The first keeps its
    // bare text and the third becomes "TEXT#3", the form findControl reads back.
    size_t index = 0;
    for (uint64_t other : w.controls) {
        const Control& o = control(other);
        if (o.kind != kOSControlTextField && !o.isPicture() && o.text == c.text)
            ++index;
        if (other == id)
            break;
    }
    return index > 1 ? c.text + "#" + std::to_string(index) : c.text;
}

std::string WindowSystem::describe(uint64_t windowId) const {
    const Window& w = window(windowId);
    std::ostringstream out;
    out << (w.kind == kOSWindowDialog ? "dialog" : "panel") << " \"" << w.title << "\" " << w.width << " x "
        << w.height << ", " << (w.resizable ? "resizable" : "fixed size") << ", "
        << (w.visible ? "shown" : "hidden") << "\n";
    for (uint64_t id : w.controls) {
        const Control& c = control(id);
        out << "  " << kindName(c.kind);
        std::string name = nameOf(id);
        // A field prints as "field:2" without the word twice, or as plain "field" outside the tab
        // order. A repeated text adds only its suffix, as in button #2 "OK".
        if (c.kind == kOSControlTextField)
            out << (name == "field" ? "" : name.substr(std::string_view("field").size()));
        else if (c.isPicture())
            out << " " << name;
        else if (name != c.text)
            out << " " << name.substr(c.text.size());
        if (!c.isPicture())
            out << " \"" << c.text << "\"";
        // The third word is a button's role, a check box's state, or the alignment for labels and
        // fields.
        out << " at " << c.x << "," << c.y << " width " << c.width << " height " << c.height << ", "
            << (c.kind == kOSControlButton     ? roleName(c.role)
                : c.kind == kOSControlCheckbox ? checkName(c.checkState)
                                               : alignmentName(c.alignment))
            << ", " << (c.enabled ? "enabled" : "disabled");
        if (c.isPicture())
            out << ", pictures " << c.pictures[0] << " " << c.pictures[1] << " " << c.pictures[2] << " "
                << c.pictures[3];
        if (c.bold)
            out << ", bold";
        if (!c.toolTip.empty())
            out << ", tip \"" << c.toolTip << "\"";
        if (!c.visible)
            out << ", hidden";
        if (!onScreen(id))
            out << ", never seen";
        if (focus_ == id)
            out << ", focus";
        out << "\n";
    }
    return out.str();
}

// The content area spans 0 to width and 0 to height. The frame must have a positive size and
// overlap that area: at x -10 with width 10 it ends at 0 and is never seen.
bool WindowSystem::onScreen(uint64_t id) const {
    const Control& c = control(id);
    const Window& w = window(c.window);
    return c.width > 0 && c.height > 0 && c.x < w.width && c.y < w.height && c.x + c.width > 0 &&
           c.y + c.height > 0;
}

// Checks that the control exists, then window visibility, control visibility and the innermost
// modal dialog, in that order. The enabled state and onScreen are left to the callers.
ActionResult WindowSystem::reachable(uint64_t id) const {
    auto c = controls_.find(id);
    if (c == controls_.end())
        return ActionResult::refused("no such control");
    const Window& w = window(c->second.window);
    if (!w.visible)
        return ActionResult::refused("the window \"" + w.title + "\" is hidden");
    if (!c->second.visible)
        return ActionResult::refused("the control is hidden");
    if (uint64_t modal = modalDialog(); modal && modal != c->second.window)
        return ActionResult::refused("the dialog \"" + window(modal).title + "\" is open");
    return {};
}

ActionResult WindowSystem::focusForTyping(uint64_t field) {
    // A commit of the field that loses the focus may hand it elsewhere; a person then
    // clicks into the field again.
    for (int attempt = 0; attempt < 2 && focus_ != field; ++attempt)
        if (canFocus(field))
            setFocus(field);
    // Reached when both tries lost the focus again, or when canFocus never held and so setFocus
    // was never called.
    if (focus_ != field)
        return ActionResult::refused("the field does not keep the focus");
    return {};
}

ActionResult WindowSystem::type(uint64_t field, std::string_view character) {
    if (auto r = reachable(field); !r)
        return r;
    const Control& before = control(field);
    if (before.kind != kOSControlTextField)
        return ActionResult::refused("not a text field");
    if (!before.enabled)
        return ActionResult::refused("disabled");
    // The input must be one whole character: the length its first byte announces must equal the
    // input's length. So "ab" or a lone lead byte is refused.
    if (character.empty() ||
        utf8::sequenceLength(static_cast<unsigned char>(character[0])) != character.size() ||
        !utf8::isValid(character))
        return ActionResult::refused("not one character");
    // A carriage return counts as Enter from here on, so outside a dialog it is recorded as "\n".
    std::string key(character == "\r" ? keys::enter : character);
    unsigned char first = static_cast<unsigned char>(key[0]);
    bool known = key == keys::backspace || key == keys::ctrlBackspace || key == keys::enter ||
                 key == keys::tab || key == keys::escape;
    // Only bytes below 0x20 are checked. The known keys pass, and any other such byte, for example
    // a form feed, is refused.
    if (first < 0x20 && !known)
        return ActionResult::refused("a control character that no key types");
    // The focus comes before any key takes effect. Tab therefore moves on from this field, and a
    // commit of the field that lost the focus is delivered first.
    if (auto r = focusForTyping(field); !r)
        return r;

    Control& c = control(field);
    if (key == keys::tab) {
        const auto& order = window(c.window).tabOrder;
        auto at = std::find(order.begin(), order.end(), field);
        // A field outside the tab order takes the Tab without moving the focus.
        if (at == order.end())
            return {};
        // Visits each other control once, wrapping round: in the order [a, b, c], a Tab from c
        // tries a, then b. When none can take the focus, it stays.
        for (size_t step = 1; step < order.size(); ++step) {
            uint64_t next = order[(size_t(at - order.begin()) + step) % order.size()];
            if (canFocus(next)) {
                setFocus(next);
                break;
            }
        }
        return {};
    }
    if (key == keys::escape) {
        // Goes through pressDialogKey, which closes a dialog that has no cancel button; a refusal
        // from it is ignored.
        if (isDialog(c))
            pressDialogKey(c.window, keys::escape);
        return {};
    }
    if (key == keys::enter) {
        if (isDialog(c)) {
            // Not recorded. Enter presses the first enabled, visible default button and does
            // nothing when there is none.
            pressRole(window(c.window), kOSButtonDefault);
            return {};
        }
        c.lastTypedText = key;
        commit(field);
        return {};
    }
    // The key is recorded even when the text ends unchanged: Backspace in an empty field records
    // the key but delivers no event.
    c.lastTypedText = key;
    std::string text = c.text;
    if (key == keys::backspace)
        eraseLastCharacter(text);
    else if (key == keys::ctrlBackspace)
        eraseLastRun(text);
    else
        text += key;
    if (text == c.text)
        return {};
    c.text = std::move(text);
    deliver(field, kOSWindowEventTextChanged);
    return {};
}

ActionResult WindowSystem::typeText(uint64_t field, std::string_view text) {
    size_t at = 0;
    while (at < text.size()) {
        // Steps by the length each lead byte announces, cut to what is left. A truncated character
        // at the end thus reaches type whole and is refused there. Characters typed before a
        // refusal stay.
        size_t length =
            std::min(utf8::sequenceLength(static_cast<unsigned char>(text[at])), text.size() - at);
        if (auto r = type(field, text.substr(at, length)); !r)
            return r;
        at += length;
    }
    return {};
}

ActionResult WindowSystem::paste(uint64_t field, std::string_view text) {
    if (auto r = reachable(field); !r)
        return r;
    const Control& before = control(field);
    if (before.kind != kOSControlTextField)
        return ActionResult::refused("not a text field");
    if (!before.enabled)
        return ActionResult::refused("disabled");
    if (!utf8::isValid(text))
        return ActionResult::refused("the text is not UTF-8");
    // Keeps the text before the first CR or LF. With neither, find_first_of gives npos and substr
    // keeps everything.
    text = text.substr(0, text.find_first_of("\r\n"));
    // The field takes the focus even when nothing remains to paste.
    if (auto r = focusForTyping(field); !r)
        return r;
    if (text.empty())
        return {};
    // The text is appended because the caret is always at the end, and lastTypedText keeps its
    // previous value.
    control(field).text += text;
    deliver(field, kOSWindowEventTextChanged);
    return {};
}

ActionResult WindowSystem::click(uint64_t id, int32_t modifiers) {
    if (auto r = reachable(id); !r)
        return r;
    // Only a real click needs the control on screen. A button pressed through its role by Enter or
    // Escape skips this check.
    if (!onScreen(id))
        return ActionResult::refused("the control is never seen: it has no size or lies outside its window");
    return press(id, modifiers);
}

ActionResult WindowSystem::press(uint64_t id, int32_t modifiers) {
    // Repeated here for callers that reach press through a role rather than through click.
    if (auto r = reachable(id); !r)
        return r;
    if (!control(id).enabled)
        return ActionResult::refused("disabled");
    int32_t kind = control(id).kind;
    // A label leaves the focus alone; a field takes the focus and hears no click event.
    if (kind != kOSControlLabel)
        setFocus(id);
    if (kind == kOSControlTextField)
        return {};
    // A commit of the field that lost the focus may have changed the control.
    auto c = controls_.find(id);
    if (c == controls_.end() || !c->second.enabled)
        return ActionResult::refused("disabled");
    // The state changes before the click is delivered, so the procedure reads the new state.
    if (kind == kOSControlCheckbox)
        c->second.checkState = c->second.checkState == kOSCheckOn ? kOSCheckOff : kOSCheckOn;
    // Restores the previously held modifiers when press returns, also if the delivery throws, so
    // the click's own modifiers do not outlive it.
    struct Held {
        int32_t& keys;
        int32_t before;
        ~Held() { keys = before; }
    } held{heldModifiers, heldModifiers};
    heldModifiers = modifiers;
    deliver(id, kOSWindowEventClick);
    return {};
}

ActionResult WindowSystem::doubleClick(uint64_t id) {
    if (auto r = click(id); !r)
        return r;
    // The first click's delivery may remove or disable the control, so it is looked up again.
    auto c = controls_.find(id);
    if (c == controls_.end() || !c->second.enabled)
        return ActionResult::refused("disabled");
    if (c->second.kind == kOSControlTextField)
        return {};
    // The second press gives a button the focus again, as the first did.
    if (c->second.kind == kOSControlButton)
        setFocus(id);
    // Looked up once more, since the focus change may have delivered a commit.
    c = controls_.find(id);
    if (c == controls_.end() || !c->second.enabled)
        return ActionResult::refused("disabled");
    // Only the first press toggled a check box; the second press delivers just this event.
    deliver(id, kOSWindowEventDoubleClick);
    return {};
}

ActionResult WindowSystem::moveFocus(uint64_t id) {
    // Moving the focus to the host window is never refused, not even while a modal loop runs.
    if (id == 0) {
        setFocus(0);
        return {};
    }
    if (auto r = reachable(id); !r)
        return r;
    // Any control that canFocus rejects and that is not a label is reported as disabled.
    if (!canFocus(id))
        return ActionResult::refused(control(id).kind == kOSControlLabel ? "a label cannot take the focus"
                                                                         : "disabled");
    setFocus(id);
    return {};
}

// Presses the first enabled, visible button of the role in creation order. With none, nothing
// happens.
void WindowSystem::pressRole(const Window& dialog, int32_t role) {
    for (uint64_t id : dialog.controls) {
        const Control& c = control(id);
        if (c.kind == kOSControlButton && c.role == role && c.enabled && c.visible) {
            press(id, 0);
            return;
        }
    }
}

ActionResult WindowSystem::pressDialogKey(uint64_t dialog, std::string_view key) {
    auto w = windows_.find(dialog);
    if (w == windows_.end())
        return ActionResult::refused("no such window");
    if (w->second.kind != kOSWindowDialog)
        return ActionResult::refused("not a dialog");
    if (!w->second.visible)
        return ActionResult::refused("the dialog is hidden");
    if (uint64_t modal = modalDialog(); modal && modal != dialog)
        return ActionResult::refused("the dialog \"" + window(modal).title + "\" is open");
    if (key != keys::enter && key != keys::escape)
        return ActionResult::refused("a dialog hears only Enter and Escape");
    int32_t role = key == keys::enter ? kOSButtonDefault : kOSButtonCancel;
    for (uint64_t id : w->second.controls) {
        const Control& c = control(id);
        if (c.kind == kOSControlButton && c.role == role && c.enabled && c.visible) {
            press(id, 0);
            return {};
        }
    }
    // Only Escape falls back to closing the dialog. Enter without a default button does nothing
    // and is still reported done.
    if (role == kOSButtonCancel)
        deliverWindowEvent(dialog, kOSWindowEventClose);
    return {};
}

ActionResult WindowSystem::closeWindow(uint64_t id) {
    auto w = windows_.find(id);
    if (w == windows_.end())
        return ActionResult::refused("no such window");
    if (!w->second.visible)
        return ActionResult::refused("the window \"" + w->second.title + "\" is hidden");
    if (uint64_t modal = modalDialog(); modal && modal != id)
        return ActionResult::refused("the dialog \"" + window(modal).title + "\" is open");
    // Panels and dialogs alike hear the close event; only the window's visibility and the modal
    // loop are checked.
    deliverWindowEvent(id, kOSWindowEventClose);
    return {};
}

void WindowSystem::deliverWindowEvent(uint64_t windowId, int32_t event) {
    const Window& w = window(windowId);
    // The procedure and context are copied out first, because the procedure may destroy the window
    // and leave w dangling.
    OSWindowProc proc = w.proc;
    void* context = w.context;
    Host::current().record(std::string("event ") + (event == kOSWindowEventClose ? "close " : "window ") +
                           w.title);
    if (proc)
        proc(context, toHandle<OSWindowRef>(windowId), event, nullptr);
    if (onEvent)
        onEvent({windowId, 0, event});
}

void WindowSystem::runModal(uint64_t dialog) {
    uint64_t first = 0;
    {
        Window& w = window(dialog);
        w.inModalLoop = true;
        w.modalEnded = false;
        // The remembered focus is used up, so the next showing starts without one unless
        // focusControl remembers one again.
        first = std::exchange(w.initialFocus, 0);
        Host::current().record("modal " + w.title);
    }
    setWindowVisible(dialog, true);
    modalStack_.push_back(dialog);
    // The dialog becomes the active window: a control of another window loses the focus
    // first, and only then does the dialog's own control take it, so that whatever the
    // losing field's commit does with the focus cannot take it from the dialog.
    if (auto c = controls_.find(focus_); c != controls_.end() && c->second.window != dialog)
        setFocus(0);
    // Applied only while canFocus holds, which needs the dialog visible and unblocked.
    if (first && canFocus(first))
        setFocus(first);
    // Any action may destroy the dialog, so its existence is checked before each read of its
    // state.
    auto alive = [&] { return windows_.count(dialog) != 0; };
    auto ended = [&] { return !alive() || windows_.at(dialog).modalEnded; };
    bool closedByHost = false;
    // Queued actions run before nextModalAction is asked. The close is delivered at most once; if
    // the loop still runs when nothing more comes, the host ends it with a notice.
    while (!ended()) {
        if (!modalActions.empty()) {
            auto action = std::move(modalActions.front());
            modalActions.pop_front();
            action();
        } else if (nextModalAction && nextModalAction()) {
            continue;
        } else if (!closedByHost) {
            // Nobody is left to act: the person closes the dialog.
            closedByHost = true;
            deliverWindowEvent(dialog, kOSWindowEventClose);
        } else {
            Host::current().notice("the dialog \"" + windows_.at(dialog).title +
                                   "\" did not end its modal loop when closed; the host ended it");
            break;
        }
    }
    // Removed before the existence check, so a dialog destroyed during its own loop leaves no
    // entry behind.
    std::erase(modalStack_, dialog);
    // A destroyed dialog gets no end-modal record and is not hidden.
    if (!alive())
        return;
    Window& w = window(dialog);
    w.inModalLoop = false;
    // Cleared so that an endModal from this run cannot end a later run at once.
    w.modalEnded = false;
    Host::current().record("end modal " + w.title);
    setWindowVisible(dialog, false);
}

void WindowSystem::endModal(uint64_t dialog) {
    Window& w = window(dialog);
    // Ignored outside a running loop, so an endModal called before runModal does not end the loop
    // at once.
    if (w.inModalLoop)
        w.modalEnded = true;
}

} // namespace host
