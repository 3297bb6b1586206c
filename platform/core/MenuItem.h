#pragma once
// A plug-in's item in a host menu. MenuItem is a reference-counted handle: an empty one
// (built with no arguments, or refused by the host) ignores every operation; assigning
// shares the host item, which stays until removeFromHost or the framework's shutdown.
#include "platform/core/Callback.h"
#include "platform/sdk/AIMenu.h"

#include <memory>
#include <string>

namespace hdi::core {

class MenuGroup;

// The host's menu groups, by the framework's codes.
enum BuiltinMenuGroup : int32_t {
    kAboutMenuGroupCode = 10,
    kObjectsPathsPopupMenuGroupCode = 450,
    kToolPalettesMenuGroupCode = 790,
};

// The host's name of a group code; empty for an unknown code.
std::string builtinMenuGroupName(BuiltinMenuGroup group);

class MenuItem {
  public:
    MenuItem() = default;
    // Adds an item with the text at the end of the host group; the binding runs (the
    // framework's own copy) when the user chooses it. Empty when the host refuses.
    MenuItem(BuiltinMenuGroup group, const std::string& text, const Callback& binding);
    // The same in a group of the host's (a submenu made by a MenuGroup, or one found by
    // its header text). Empty when the group is empty or the host refuses.
    MenuItem(const MenuGroup& group, const std::string& text, const Callback& binding);

    bool isEmpty() const { return !impl_ || !impl_->handle; }
    void assign(const MenuItem& other) { impl_ = other.impl_; }
    std::string text() const { return impl_ ? impl_->text : std::string(); }
    AIMenuItemHandle hostHandle() const { return impl_ ? impl_->handle : nullptr; }

    void setEnabled(bool enabled);
    void setChecked(bool checked);
    bool isEnabled() const;
    bool isChecked() const;
    // Removes the item from the host menu and forgets its host handle.
    void removeFromHost();

  private:
    // Adds the item to the host group of that name; leaves it empty when the host refuses.
    void addToHost(const std::string& groupName, const std::string& text, const Callback& binding);

    struct Impl {
        AIMenuItemHandle handle = nullptr;
        std::string text;
    };
    std::shared_ptr<Impl> impl_;
};

// The framework's shutdown: removes every item still in the host's menus.
void removeRemainingMenuItems();

} // namespace hdi::core
