#pragma once
// What a person does in the host, in the words the command-line programs use: the
// plug-in's panel, its fields by name, its menu items. Every failure is a PersonError
// whose text says what could not be done.
#include "host/Host.h"
#include "host/programs/DrivenPlugin.h"

#include <stdexcept>
#include <string>

namespace host {

struct PersonError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A field of the panel by its parameter name: "distance", "angle", "smooth", "straight",
// found by the label beside it (see kPanelFields), or the automation's own "field:N".
// Throws PersonError for an unknown name or a field the panel does not show.
uint64_t panelField(Host& host, const std::string& name);
// A control of the panel by the automation's name (see WindowSystem::findControl) or a
// field's parameter name. Throws PersonError when nothing answers to it.
uint64_t panelControl(Host& host, const std::string& name);

// Shows or hides the panel through its Window menu item.
void showPanel(Host& host, bool visible);

// Replaces the field's text as a person does it: Ctrl+Backspace until it is empty, then
// each character, then Enter. Throws PersonError when the field refuses a character
// (its checks undo what does not fit) and so does not end up holding the text before Enter.
void enterFieldText(Host& host, const std::string& field, const std::string& text);

// Chooses the item with the text in the menu group. Throws PersonError when there is no
// such item or it is disabled.
void chooseMenuItem(Host& host, const std::string& group, const std::string& text);

class Document;

// Sets the selection as a person does: "all" (Select All: the art that is visible and
// unlocked), "none", or a click on each art object whose id the comma-separated list names.
// Throws PersonError naming the first id that names no art, or art that is hidden or
// locked (itself or a group or layer above it); the selection is then cleared.
void selectAsPerson(Document& document, const std::string& what);

// Throws PersonError unless what a person tried was done: "WHAT: why not".
void requireDone(const ActionResult& result, const std::string& what);

} // namespace host
