/*
 * Keeps the model behind the AI Menu suite. Groups live in a vector and items in a map keyed by
 * id, and one counter hands out ids to both, so a group id never equals an item id. The suite
 * functions turn plug-in handles into those ids and call the MenuBar operations, which refuse by
 * throwing Refusal or failing require. The calls a person makes (open, choose, describe) first
 * send each item's owner an update message. That plug-in code may add or remove items and groups,
 * so these calls work on copies and look groups up again afterwards.
 */
#include "host/MenuBar.h"

#include "host/Bridge.h"
#include "host/Module.h"
#include "platform/sdk/AIMenu.h"

#include <algorithm>
#include <sstream>

namespace host {

// The host's three groups get ids 1, 2 and 3 and parentItem 0, which is how removeGroup and
// removeAllOf tell them apart from plug-in submenus.
MenuBar::MenuBar() {
    for (const char* name : {kAboutMenuGroup, kObjectsPathsPopupMenuGroup, kToolPalettesMenuGroup})
        groups_.push_back({next_++, name, 0, {}, {}});
}

// Linear search by name; the pointer points into groups_ and is invalidated by any later push_back
// or erase of a group, so callers that run plug-in code must look it up again.
MenuGroup* MenuBar::group(const std::string& name) {
    for (auto& g : groups_)
        if (g.name == name)
            return &g;
    return nullptr;
}

uint64_t MenuBar::addItem(Module* owner, const std::string& key, const std::string& groupName,
                          const std::string& text) {
    MenuGroup* g = group(groupName);
    if (!g)
        throw Refusal(kSPNotFoundError, "no menu group \"" + groupName + "\"");
    // Keys are unique per owner only: two modules may each add an item with the same key, and a
    // key is refused only when the same module reuses it.
    for (const auto& [id, existing] : items_)
        if (existing.owner == owner && existing.key == key)
            throw Refusal(kSPRefusedError, "menu item key \"" + key + "\" is taken");
    uint64_t id = next_++;
    items_[id] = MenuItem{id, owner, key, groupName, text};
    Host::current().record("add menu item " + groupName + "/" + text);
    // Appended, so a group lists its items in the order they were added, which is the order open
    // returns them.
    g->items.push_back(id);
    return id;
}

MenuItem& MenuBar::item(uint64_t id) {
    auto it = items_.find(id);
    require(it != items_.end(), kSPStaleHandleError, "unknown or removed menu item");
    return it->second;
}

void MenuBar::removeItem(uint64_t id) {
    // item() throws a stale-handle refusal for an unknown id before anything is recorded or
    // erased.
    MenuItem& removed = item(id);
    Host::current().record("remove menu item " + removed.group + "/" + removed.text);
    // The item's group may already be gone, so its absence is tolerated.
    if (MenuGroup* g = group(removed.group))
        std::erase(g->items, id);
    items_.erase(id);
}

std::pair<uint64_t, bool> MenuBar::addSubmenuGroup(Module* owner, const std::string& name, uint64_t parentItem) {
    // An existing group with this name, the host's own included, is shared: the caller joins its
    // claims, and the parent item is not checked.
    if (MenuGroup* existing = group(name)) {
        existing->claims.insert(owner);
        return {existing->id, false};
    }
    // Only a new group needs a valid parent; an unknown id throws here before the group is made.
    item(parentItem); // the parent must exist
    groups_.push_back({next_++, name, parentItem, {owner}, {}});
    return {groups_.back().id, true};
}

uint64_t MenuBar::groupId(const std::string& name) const {
    for (const auto& g : groups_)
        if (g.name == name)
            return g.id;
    throw Refusal(kSPNotFoundError, "no menu group \"" + name + "\"", false);
}

void MenuBar::removeGroup(Module* owner, uint64_t id) {
    auto it = std::find_if(groups_.begin(), groups_.end(), [&](auto& g) { return g.id == id; });
    require(it != groups_.end(), kSPStaleHandleError, "unknown or removed menu group");
    // parentItem 0 marks the host's groups, so removing them is refused.
    require(it->parentItem != 0, kSPRefusedError, "the host's own groups cannot be removed");
    // The caller's claim goes even when the group stays. Example: A and B share group G, which
    // holds only A's item; A removing G drops A's claim and B's claim keeps G; B removing it then
    // finds A's item foreign, so G stays with no claims until removeAllOf(A) clears it.
    it->claims.erase(owner);
    bool foreignItems = std::any_of(it->items.begin(), it->items.end(),
                                    [&](uint64_t i) { return items_.at(i).owner != owner; });
    if (it->claims.empty() && !foreignItems) {
        // The group's items, all the caller's, leave the map too, so their handles become stale.
        for (uint64_t i : it->items)
            items_.erase(i);
        groups_.erase(it);
    }
}

void MenuBar::removeAllOf(const Module* owner) {
    // map::erase returns the next iterator, which keeps this loop valid while it erases.
    for (auto it = items_.begin(); it != items_.end();) {
        if (it->second.owner == owner) {
            if (MenuGroup* g = group(it->second.group))
                std::erase(g->items, it->first);
            it = items_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& g : groups_)
        g.claims.erase(const_cast<Module*>(owner));
    // Only plug-in groups with no claims and no items go; a group still holding another module's
    // item survives.
    std::erase_if(groups_, [](const MenuGroup& g) { return g.parentItem != 0 && g.claims.empty() && g.items.empty(); });
}

void MenuBar::sendUpdates(const MenuGroup& g) {
    Host& h = Host::current();
    std::vector<uint64_t> ids = g.items; // a plug-in may change the menu while it updates
    for (uint64_t id : ids) {
        auto it = items_.find(id);
        // Skips an item that an earlier update removed, and one that has no owner.
        if (it == items_.end() || !it->second.owner)
            continue;
        AIMenuMessage message{};
        message.menuItem = toHandle<AIMenuItemHandle>(id);
        h.send(*it->second.owner, kAIMenuCaller, kAIMenuUpdateSelector, &message);
    }
}

std::vector<MenuItem> MenuBar::open(const std::string& name) {
    MenuGroup* g = group(name);
    if (!g)
        return {};
    // sendUpdates gets a copy because the updates may push or erase groups and move the vector's
    // storage, leaving g dangling.
    MenuGroup copy = *g;
    sendUpdates(copy);
    std::vector<MenuItem> out;
    // Looked up again after the updates; when a plug-in removed the group meanwhile, the result is
    // empty.
    if ((g = group(name)))
        for (uint64_t id : g->items)
            out.push_back(items_.at(id));
    return out;
}

MenuBar::Choice MenuBar::choose(const std::string& groupName, const std::string& text) {
    // The first shown item with this text decides: a disabled match returns without sending
    // anything, and later items with the same text are not tried.
    for (const MenuItem& shown : open(groupName)) {
        if (shown.text != text)
            continue;
        if (!shown.enabled)
            return Choice::disabled;
        AIMenuMessage message{};
        message.menuItem = toHandle<AIMenuItemHandle>(shown.id);
        Host::current().send(*shown.owner, kAIMenuCaller, kAIMenuGoSelector, &message);
        return Choice::chosen;
    }
    return Choice::noSuchItem;
}

// Unlike open, this sends no updates; items_ is ordered by id, so the earliest added match is
// returned.
const MenuItem* MenuBar::find(const std::string& groupName, const std::string& text) const {
    for (const auto& [id, i] : items_)
        if (i.group == groupName && i.text == text)
            return &i;
    return nullptr;
}

std::string MenuBar::describe() {
    std::ostringstream out;
    // Names are collected first because opening a group runs plug-in code that may change groups_
    // while it is walked.
    std::vector<std::string> names;
    for (const auto& g : groups_)
        names.push_back(g.name);
    for (const auto& name : names) {
        std::vector<MenuItem> shown = open(name);
        const MenuGroup* g = group(name);
        // A group removed during an earlier open is skipped.
        if (!g)
            continue;
        out << name;
        if (g->parentItem) {
            auto parent = items_.find(g->parentItem);
            // When the parent item has been removed, the submenu line gets no parent note.
            if (parent != items_.end())
                out << " (submenu of \"" << parent->second.text << "\" in " << parent->second.group << ")";
        }
        out << "\n";
        if (shown.empty())
            out << "  (no plug-in items)\n";
        for (const auto& i : shown)
            out << "  " << i.text << "  [" << (i.enabled ? "enabled" : "disabled")
                << (i.checked ? ", checked" : "") << "]\n";
    }
    return out.str();
}

namespace {
// Maps the plug-in reference to its Module and refuses with a stale-handle error when the host
// does not know it.
Module* ownerOf(SPPluginRef plugin) {
    Module* owner = Host::current().moduleOf(plugin);
    require(owner, kSPStaleHandleError, "unknown plug-in reference");
    return owner;
}
SPErr addMenuItem(SPPluginRef plugin, const char* key, const char* group, const char* text, AIMenuItemHandle* out) {
    return guarded("AddMenuItem", afterStartup, plugin, [&] {
        // Every argument must be non-null; out is then cleared before the add that may throw, so a
        // refused call leaves a null handle.
        require(key && group && text && out, kSPBadParameterError, "null argument");
        *out = nullptr;
        *out = toHandle<AIMenuItemHandle>(Host::current().menus().addItem(ownerOf(plugin), key, group, text));
    });
}
SPErr removeMenuItem(AIMenuItemHandle item) {
    return guarded("RemoveMenuItem", mainThread,
                   [&] { Host::current().menus().removeItem(fromHandle(item)); });
}
SPErr setEnabled(AIMenuItemHandle item, SPBoolean on) {
    return guarded("SetItemEnabled", mainThread,
                   [&] { Host::current().menus().item(fromHandle(item)).enabled = on != 0; });
}
SPErr setChecked(AIMenuItemHandle item, SPBoolean on) {
    return guarded("SetItemChecked", mainThread,
                   [&] { Host::current().menus().item(fromHandle(item)).checked = on != 0; });
}
SPErr getEnabled(AIMenuItemHandle item, SPBoolean* on) {
    return guarded("GetItemEnabled", mainThread, [&] {
        require(on, kSPBadParameterError, "null result pointer");
        *on = Host::current().menus().item(fromHandle(item)).enabled;
    });
}
SPErr getChecked(AIMenuItemHandle item, SPBoolean* on) {
    return guarded("GetItemChecked", mainThread, [&] {
        require(on, kSPBadParameterError, "null result pointer");
        *on = Host::current().menus().item(fromHandle(item)).checked;
    });
}
SPErr addGroup(SPPluginRef plugin, const char* name, AIMenuItemHandle parent, AIMenuGroupHandle* out) {
    return guarded("AddMenuGroupAsSubMenu", afterStartup, plugin, [&] {
        require(name && out, kSPBadParameterError, "null argument");
        *out = nullptr;
        // made is false when the name already names a group.
        auto [id, made] = Host::current().menus().addSubmenuGroup(ownerOf(plugin), name, fromHandle(parent));
        *out = toHandle<AIMenuGroupHandle>(id);
        // The existing group's handle is still written to out, while the call reports
        // kSPRefusedError.
        if (!made)
            throw Refusal(kSPRefusedError, "group exists", false);
    });
}
SPErr getGroup(const char* name, AIMenuGroupHandle* out) {
    return guarded("GetMenuGroup", mainThread, [&] {
        require(name && out, kSPBadParameterError, "null argument");
        *out = nullptr;
        *out = toHandle<AIMenuGroupHandle>(Host::current().menus().groupId(name));
    });
}
SPErr removeGroup(SPPluginRef plugin, AIMenuGroupHandle group) {
    return guarded("RemoveMenuGroup", mainThread, plugin,
                   [&] { Host::current().menus().removeGroup(ownerOf(plugin), fromHandle(group)); });
}
// Aggregate initialisation: the functions must stay in the order of AIMenuSuite's fields.
const AIMenuSuite menuSuite{addMenuItem, removeMenuItem, setEnabled, setChecked, getEnabled,
                            getChecked,  addGroup,       getGroup,   removeGroup};
} // namespace

// The table is a namespace-scope constant, so the address handed to the registry stays valid for
// the whole process.
void MenuBar::registerSuites(SuiteRegistry& registry) { registry.add(kAIMenuSuite, kAIMenuSuiteVersion, &menuSuite); }

} // namespace host
