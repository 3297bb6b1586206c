/*
 * Wraps host menu groups in a shared Impl holding the group and header handles, and creates
 * submenu groups through the host's menu suite. Groups created here go into a file-local list.
 * removeFromHost takes one group out of the host and out of the list, and
 * removeRemainingMenuGroups removes whatever is left.
 */
#include "platform/core/MenuGroup.h"

#include "platform/core/Plugin.h"
#include "platform/core/SuiteNames.h"

#include <algorithm>
#include <vector>

namespace hdi::core {

namespace {
// Groups the framework made and has not removed, so that shutdown can take them away.
std::vector<AIMenuGroupHandle>& liveGroups() {
    // A function-local static exists from its first use, whatever order the statics start in. It
    // holds only groups made by the second constructor.
    static std::vector<AIMenuGroupHandle> groups;
    return groups;
}
} // namespace

// Records nothing in the live list, so shutdown never removes a group that was only wrapped.
MenuGroup::MenuGroup(AIMenuGroupHandle hostGroup, AIMenuItemHandle headerItem)
    : impl_(std::make_shared<Impl>()) {
    impl_->group = hostGroup;
    impl_->header = headerItem;
}

MenuGroup::MenuGroup(BuiltinMenuGroup parent, const std::string& name, bool sortAlphabetically,
                     bool separatorAbove, bool separatorBelow, bool headerDisabled)
    : impl_(std::make_shared<Impl>()) {
    Plugin* plugin = Plugin::instance;
    std::string parentName = builtinMenuGroupName(parent);
    if (!plugin || parentName.empty())
        return;
    // Each true flag adds its own option bit; for example, sorted plus separatorBelow sets just
    // those two bits.
    int32_t options = (sortAlphabetically ? kMenuGroupSortedAlphabeticallyOption : 0) |
                      (separatorAbove ? kMenuGroupSeparatorAboveOption : 0) |
                      (separatorBelow ? kMenuGroupSeparatorBelowOption : 0) |
                      (headerDisabled ? kMenuGroupHeaderDisabledOption : 0);
    AIMenuGroupHandle group = nullptr;
    AIMenuItemHandle header = nullptr;
    // The name serves both as the group's name and as the header item's text.
    if (suite<AIMenuSuite>().AddMenuGroupAsSubMenu(plugin->hostRef(), parentName.c_str(), name.c_str(),
                                                   name.c_str(), options, &group, &header) != kSPNoError)
        return;
    impl_->group = group;
    impl_->header = header;
    liveGroups().push_back(group);
}

std::string MenuGroup::headerText() const {
    const char* text = nullptr;
    if (hasNoHeaderItem() || suite<AIMenuSuite>().GetItemText(impl_->header, &text) != kSPNoError || !text)
        return {};
    return text;
}

std::string MenuGroup::name() const {
    const char* text = nullptr;
    if (!impl_ || !impl_->group || suite<AIMenuSuite>().GetMenuGroupName(impl_->group, &text) != kSPNoError ||
        !text)
        return {};
    return text;
}

void MenuGroup::removeFromHost() {
    if (isEmpty())
        return;
    if (impl_->group && Plugin::instance)
        suite<AIMenuSuite>().RemoveMenuGroup(Plugin::instance->hostRef(), impl_->group);
    // Erases the group from the list even when the host call was skipped, so shutdown will not
    // remove it again. Clearing the shared Impl empties every copy of this handle.
    std::erase(liveGroups(), impl_->group);
    impl_->group = nullptr;
    impl_->header = nullptr;
}

void removeRemainingMenuGroups() {
    if (Plugin::instance)
        for (AIMenuGroupHandle group : liveGroups())
            suite<AIMenuSuite>().RemoveMenuGroup(Plugin::instance->hostRef(), group);
    liveGroups().clear();
}

} // namespace hdi::core
