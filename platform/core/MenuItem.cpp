/*
 * Adds plug-in items to host menu groups by group name and registers each item's binding with the
 * plug-in's dispatcher. It keeps every added handle in a file-local list. Copies of a MenuItem
 * share one Impl. removeFromHost takes the item out of the host, the dispatcher and the list,
 * while removeRemainingMenuItems removes whatever items are left.
 */
#include "platform/core/MenuItem.h"

#include "platform/core/Dispatcher.h"
#include "platform/core/MenuGroup.h"
#include "platform/core/Plugin.h"
#include "platform/core/SuiteNames.h"

#include <vector>

namespace hdi::core {

namespace {
// Items the framework added and has not removed, so that shutdown can take them away.
std::vector<AIMenuItemHandle>& liveItems() {
    static std::vector<AIMenuItemHandle> items;
    return items;
}
} // namespace

// A value outside these three cases falls through to an empty name, which addToHost refuses.
std::string builtinMenuGroupName(BuiltinMenuGroup group) {
    switch (group) {
    case kAboutMenuGroupCode:
        return kAboutMenuGroup;
    case kObjectsPathsPopupMenuGroupCode:
        return kObjectsPathsPopupMenuGroup;
    case kToolPalettesMenuGroupCode:
        return kToolPalettesMenuGroup;
    }
    return {};
}

MenuItem::MenuItem(BuiltinMenuGroup group, const std::string& text, const Callback& binding)
    : impl_(std::make_shared<Impl>()) {
    // The text is kept even if the host refuses the item, so text() still answers for an empty
    // item.
    impl_->text = text;
    addToHost(builtinMenuGroupName(group), text, binding);
}

MenuItem::MenuItem(const MenuGroup& group, const std::string& text, const Callback& binding)
    : impl_(std::make_shared<Impl>()) {
    impl_->text = text;
    // Uses the group's name as read back from the host; if that name cannot be read, it is empty
    // and no item is added.
    if (group.hostGroup())
        addToHost(group.name(), text, binding);
}

void MenuItem::addToHost(const std::string& groupName, const std::string& text, const Callback& binding) {
    Plugin* plugin = Plugin::instance;
    if (!plugin || groupName.empty())
        return;
    // One counter serves every item and makes each key distinct. For example, two items "Open" in
    // group "G" of plug-in "P" get the keys "P G Open 1" and "P G Open 2".
    static unsigned serial = 0;
    std::string key = plugin->name() + " " + groupName + " " + text + " " + std::to_string(++serial);
    AIMenuItemHandle handle = nullptr;
    if (suite<AIMenuSuite>().AddMenuItem(plugin->hostRef(), key.c_str(), groupName.c_str(), text.c_str(),
                                         &handle) != kSPNoError)
        return;
    impl_->handle = handle;
    liveItems().push_back(handle);
    // The binding is registered only after the host accepts the item, so a refused item leaves no
    // binding in the dispatcher.
    plugin->dispatcher()->addMenuItem(handle, binding);
}

void MenuItem::setEnabled(bool enabled) {
    if (!isEmpty())
        suite<AIMenuSuite>().SetItemEnabled(impl_->handle, enabled);
}

void MenuItem::setChecked(bool checked) {
    if (!isEmpty())
        suite<AIMenuSuite>().SetItemChecked(impl_->handle, checked);
}

bool MenuItem::isEnabled() const {
    SPBoolean on = 0;
    return !isEmpty() && suite<AIMenuSuite>().GetItemEnabled(impl_->handle, &on) == kSPNoError && on;
}

bool MenuItem::isChecked() const {
    SPBoolean on = 0;
    return !isEmpty() && suite<AIMenuSuite>().GetItemChecked(impl_->handle, &on) == kSPNoError && on;
}

void MenuItem::removeFromHost() {
    if (isEmpty())
        return;
    suite<AIMenuSuite>().RemoveMenuItem(impl_->handle);
    if (Plugin::instance)
        Plugin::instance->dispatcher()->removeMenuItem(impl_->handle);
    std::erase(liveItems(), impl_->handle);
    impl_->handle = nullptr;
}

// Unlike removeRemainingMenuGroups, this needs no plug-in instance and leaves the dispatcher's
// registrations alone.
void removeRemainingMenuItems() {
    for (AIMenuItemHandle handle : liveItems())
        suite<AIMenuSuite>().RemoveMenuItem(handle);
    liveItems().clear();
}

} // namespace hdi::core
