/*
 * Carries out what a person does in the host on the programs' behalf: finding the plug-in's panel
 * and its fields by the labels beside them, clearing a field and typing into it, choosing menu
 * items and setting the selection. Everything goes through host.windows(), host.menus() or the
 * Document, as a person's keys, clicks and menu choices would. Any step the host does not complete
 * becomes a PersonError whose text says which step failed and why.
 */
#include "host/programs/Person.h"

#include "host/document/Document.h"
#include "host/ui/MenuBar.h"
#include "host/ui/WindowSystem.h"
#include "platform/sdk/AIMenu.h"

#include <sstream>

namespace host {

namespace {
// Returns null for any name kPanelFields does not list, including "field:N" names.
const LabelledField* panelFieldNamed(const std::string& name) {
    for (const LabelledField& f : kPanelFields)
        if (name == f.name)
            return &f;
    return nullptr;
}

// Looked up by title on every call, so the panel is found whether or not it is visible.
Window& thePanel(Host& host) {
    Window* panel = host.windows().find(kPanelTitle);
    if (!panel)
        throw PersonError("the plug-in's panel is not there");
    return *panel;
}
} // namespace

void requireDone(const ActionResult& result, const std::string& what) {
    if (!result.done)
        throw PersonError(what + ": " + result.why);
}

// A parameter name is resolved through the label beside its field: "angle" is the field on the
// right of "pts. apart". A "field:N" name goes to panelControl. panelControl sends it to
// findControl, because it is not in kPanelFields, so the two functions never call each other in a
// loop.
uint64_t panelField(Host& host, const std::string& name) {
    const LabelledField* field = panelFieldNamed(name);
    if (!field && name.rfind("field:", 0) != 0)
        throw PersonError("no field \"" + name + "\" (fields: distance, angle, smooth, straight)");
    if (!field)
        return panelControl(host, name);
    // An id of 0 means no field stands on that side of the label.
    uint64_t id = host.windows().fieldBeside(thePanel(host).id, field->label, field->side);
    if (!id)
        throw PersonError("the panel shows no " + name + " field");
    return id;
}

uint64_t panelControl(Host& host, const std::string& name) {
    if (panelFieldNamed(name))
        return panelField(host, name);
    uint64_t id = host.windows().findControl(thePanel(host).id, name);
    if (!id)
        throw PersonError("no control \"" + name + "\" in the panel");
    return id;
}

// The menu item is chosen only when the panel's visibility differs from the one wanted, so a call
// for the state the panel is already in changes nothing.
void showPanel(Host& host, bool visible) {
    if (thePanel(host).visible != visible)
        chooseMenuItem(host, kToolPalettesMenuGroup, kPanelTitle);
}

void selectAsPerson(Document& document, const std::string& what) {
    // Cleared first, so the ids replace the earlier selection rather than adding to it. On a bad
    // id it is cleared again, leaving no partial selection.
    document.deselectAll();
    if (what == "all") {
        document.selectAll();
        return;
    }
    if (what == "none")
        return;
    std::stringstream in(what);
    // Empty pieces are skipped, so "a,,b" and a trailing comma select a and b.
    for (std::string id; std::getline(in, id, ',');) {
        if (id.empty())
            continue;
        const ArtId art = document.find(id);
        if (art == kNoArt) {
            document.deselectAll();
            throw PersonError("no art with the id \"" + id + "\"");
        }
        if (const std::string_view why = document.unselectableBecause(art); !why.empty()) {
            document.deselectAll();
            throw PersonError("the art with the id \"" + id + "\" is " + std::string(why) +
                              ", so it cannot be selected");
        }
        document.selectAsPerson(art);
    }
}

void enterFieldText(Host& host, const std::string& name, const std::string& text) {
    uint64_t field = panelField(host, name);
    WindowSystem& w = host.windows();
    // Stops when the field is empty, when a press leaves the text unchanged (the field refuses to
    // delete), or after 1000 presses.
    for (int guard = 0; !w.control(field).text.empty() && guard < 1000; ++guard) {
        std::string before = w.control(field).text;
        auto r = w.type(field, keys::ctrlBackspace);
        requireDone(r, "clearing the " + name + " field");
        if (w.control(field).text == before)
            break;
    }
    requireDone(w.typeText(field, text), "typing into the " + name + " field");
    // Comparing the text after typing catches characters the field's checks undid. Enter is then
    // not pressed, so the field never commits partial text.
    if (w.control(field).text != text)
        throw PersonError("the " + name + " field does not take \"" + text + "\" (it shows \"" +
                          w.control(field).text + "\")");
    auto r = w.type(field, keys::enter);
    requireDone(r, "pressing Enter in the " + name + " field");
}

void chooseMenuItem(Host& host, const std::string& group, const std::string& text) {
    // Each of MenuBar::Choice's three outcomes has its own case: success returns, and the other
    // two throw with their own text.
    switch (host.menus().choose(group, text)) {
    case MenuBar::Choice::chosen:
        return;
    case MenuBar::Choice::disabled:
        throw PersonError("the menu item \"" + text + "\" in " + group + " is disabled");
    case MenuBar::Choice::noSuchItem:
        throw PersonError("there is no menu item \"" + text + "\" in " + group);
    }
}

} // namespace host
