#pragma once
// A group of the host's menus: one of the host's own, or a submenu hung from a header item
// (the item that opens it). MenuGroup is a reference-counted handle: an empty one (built
// with no arguments, or refused by the host) ignores every operation.
#include "platform/core/MenuItem.h"
#include "platform/sdk/AIMenu.h"

#include <memory>
#include <string>

namespace hdi::core {

class MenuGroup {
  public:
    MenuGroup() = default;
    // A wrapper of a group the host has, with its header item (null for none); creates
    // nothing in the host.
    MenuGroup(AIMenuGroupHandle hostGroup, AIMenuItemHandle headerItem);
    // Adds to the built-in group a header item whose text is the name and hangs from it a
    // new group of that name: its items kept in alphabetical order, a separator line above
    // or below the header item, the header item disabled. The framework removes it at its
    // shutdown unless removeFromHost did. Empty when the host refuses (a group of that name
    // exists, or the built-in group is unknown).
    MenuGroup(BuiltinMenuGroup parent, const std::string& name, bool sortAlphabetically, bool separatorAbove,
              bool separatorBelow, bool headerDisabled);

    void assign(const MenuGroup& other) { impl_ = other.impl_; }
    // True when the wrapper holds neither a host group nor a header item.
    bool isEmpty() const { return !impl_ || (!impl_->group && !impl_->header); }
    bool hasNoHeaderItem() const { return !impl_ || !impl_->header; }
    AIMenuGroupHandle hostGroup() const { return impl_ ? impl_->group : nullptr; }
    AIMenuItemHandle headerItem() const { return impl_ ? impl_->header : nullptr; }
    // The header item's text (UTF-8); "" without a header item or when the host cannot say.
    std::string headerText() const;
    // The host's name of the group; "" for an empty group or when the host cannot say.
    std::string name() const;
    // Removes the group from the host (the host keeps it for as long as another plug-in's
    // items are in it) and forgets both handles; every handle of it is empty afterwards.
    void removeFromHost();

  private:
    struct Impl {
        AIMenuGroupHandle group = nullptr;
        AIMenuItemHandle header = nullptr;
    };
    std::shared_ptr<Impl> impl_;
};

// The framework's shutdown: removes every group it made that is still in the host.
void removeRemainingMenuGroups();

} // namespace hdi::core
