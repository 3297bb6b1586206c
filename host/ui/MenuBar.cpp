/*
 * Models the host's menu bar for plug-ins. Items live in items_ and groups in groups_, both
 * numbered from the one counter next_, and a group's items vector lists item ids in display order.
 * The three host groups exist from construction and are never dropped. Each submenu group a
 * plug-in adds has a header item in its parent group. It is dropped when a removal leaves it with
 * no claiming module and no items, and this can cascade to its parent. open sends update messages
 * and choose sends go messages, and the suite functions at the end expose all of this through
 * handles made from ids.
 */
#include "host/ui/MenuBar.h"

#include "host/modules/Module.h"
#include "host/suites/Bridge.h"
#include "platform/sdk/AIMenu.h"

#include <algorithm>
#include <iterator>

namespace host {

MenuBar::MenuBar() {
    // Host groups have no header item (parentItem 0), no options and hostMade set, which
    // dropIfUnused and removeGroup check.
    for (const char* name : {kAboutMenuGroup, kObjectsPathsPopupMenuGroup, kToolPalettesMenuGroup})
        groups_.push_back({next_++, name, 0, {}, {}, 0, true});
}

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
    // Keys are unique per owner only; two modules may use the same key.
    for (const auto& [id, existing] : items_)
        if (existing.owner == owner && existing.key == key)
            throw Refusal(kSPRefusedError, "menu item key \"" + key + "\" is taken");
    uint64_t id = next_++;
    // The item must be in items_ before placeItem, whose sort key reads its text from there.
    items_[id] = MenuItem{id, owner, key, groupName, text};
    Host::current().record("add menu item " + groupName + "/" + text);
    placeItem(*g, id);
    return id;
}

namespace {
std::string lowered(std::string text) {
    // Only ASCII letters are folded; other bytes, including those of UTF-8 text, compare as they
    // are.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}
} // namespace

void MenuBar::placeItem(MenuGroup& g, uint64_t id) {
    if (!(g.options & kMenuGroupSortedAlphabeticallyOption)) {
        g.items.push_back(id);
        return;
    }
    // Letter case does not decide the order unless the texts differ in nothing else.
    auto key = [&](uint64_t i) { return std::pair(lowered(items_.at(i).text), items_.at(i).text); };
    // upper_bound puts a new item after any with an equal key, so equal texts keep the order they
    // were added in.
    auto place = std::upper_bound(g.items.begin(), g.items.end(), id,
                                  [&](uint64_t a, uint64_t b) { return key(a) < key(b); });
    g.items.insert(place, id);
}

MenuItem& MenuBar::item(uint64_t id) {
    auto it = items_.find(id);
    // Ids of removed items are reported as stale handles.
    require(it != items_.end(), kSPStaleHandleError, "unknown or removed menu item");
    return it->second;
}

void MenuBar::removeItem(uint64_t id) {
    MenuItem& removed = item(id);
    // Header items leave only through dropIfUnused, together with their group.
    require(removed.submenu == 0, kSPRefusedError, "a submenu's header item goes only with its group");
    Host::current().record("remove menu item " + removed.group + "/" + removed.text);
    // Copied because removed refers into items_, and the erase below releases that entry.
    std::string groupName = removed.group;
    if (MenuGroup* g = group(groupName))
        std::erase(g->items, id);
    items_.erase(id);
    // Removing the last item can leave a plug-in submenu unused, and dropping it may cascade
    // upward.
    dropIfUnused(groupName);
}

std::pair<uint64_t, uint64_t> MenuBar::addSubmenuGroup(Module* owner, const std::string& parentGroup,
                                                       const std::string& name, const std::string& headerText,
                                                       int32_t options) {
    MenuGroup* parent = group(parentGroup);
    if (!parent)
        throw Refusal(kSPNotFoundError, "no menu group \"" + parentGroup + "\"");
    // Group names are unique across the whole bar, not only within the parent.
    if (group(name))
        throw Refusal(kSPRefusedError, "a menu group \"" + name + "\" exists", false);
    uint64_t groupId = next_++;
    uint64_t header = next_++;
    // The header has no owner and an empty key, so sendUpdates skips it.
    MenuItem headerItem{header, nullptr, "", parentGroup, headerText};
    headerItem.submenu = groupId;
    headerItem.enabled = !(options & kMenuGroupHeaderDisabledOption);
    // The header goes into items_ before placeItem, which reads its text from there.
    items_[header] = headerItem;
    placeItem(*parent, header);
    // A group added with no owner counts as host-made and is never dropped; otherwise the adding
    // module's claim keeps it alive.
    MenuGroup made{groupId, name, header, {}, {}, options, owner == nullptr};
    if (owner)
        made.claims.insert(owner);
    groups_.push_back(std::move(made));
    // Recording is skipped when no host is current.
    if (Host* h = Host::currentOrNull())
        h->record("add menu group " + parentGroup + "/" + name);
    return {groupId, header};
}

const MenuGroup& MenuBar::groupById(uint64_t id) const {
    for (const auto& g : groups_)
        if (g.id == id)
            return g;
    throw Refusal(kSPStaleHandleError, "unknown or removed menu group");
}

void MenuBar::dropIfUnused(const std::string& name) {
    auto it =
        std::find_if(groups_.begin(), groups_.end(), [&](const MenuGroup& g) { return g.name == name; });
    // The group is kept when it is missing, host-made, still claimed, or still holding items.
    if (it == groups_.end() || it->hostMade || !it->claims.empty() || !it->items.empty())
        return;
    std::string parentGroup;
    // The header item is taken out of its parent group and out of items_ along with the group.
    if (auto header = items_.find(it->parentItem); header != items_.end()) {
        parentGroup = header->second.group;
        if (MenuGroup* parent = group(parentGroup))
            std::erase(parent->items, it->parentItem);
        items_.erase(header);
    }
    if (Host* h = Host::currentOrNull())
        h->record("remove menu group " + name);
    groups_.erase(it);
    // The parent may have just lost its last item, so it is checked in turn; a host-made parent
    // ends the climb.
    if (!parentGroup.empty())
        dropIfUnused(parentGroup);
}

uint64_t MenuBar::groupId(const std::string& name) const {
    for (const auto& g : groups_)
        if (g.name == name)
            return g.id;
    throw Refusal(kSPNotFoundError, "no menu group \"" + name + "\"", false);
}

void MenuBar::removeGroup(Module* owner, uint64_t id) {
    MenuGroup& g = const_cast<MenuGroup&>(groupById(id));
    // Host groups have parentItem 0.
    require(g.parentItem != 0, kSPRefusedError, "the host's own groups cannot be removed");
    // Only the caller's claim is released; another module's claim or any remaining item keeps the
    // group.
    g.claims.erase(owner);
    dropIfUnused(std::string(g.name));
}

void MenuBar::removeAllOf(const Module* owner) {
    // erase returns the next iterator, so the loop goes on from there.
    for (auto it = items_.begin(); it != items_.end();) {
        if (it->second.owner == owner) {
            if (MenuGroup* g = group(it->second.group))
                std::erase(g->items, it->first);
            it = items_.erase(it);
        } else {
            ++it;
        }
    }
    // Names are collected first because dropIfUnused erases from groups_ while this loop would
    // still be walking it.
    std::vector<std::string> names;
    for (auto& g : groups_) {
        g.claims.erase(const_cast<Module*>(owner));
        names.push_back(g.name);
    }
    for (const auto& name : names)
        dropIfUnused(name);
}

void MenuBar::sendUpdates(const MenuGroup& g) {
    Host& h = Host::current();
    std::vector<uint64_t> ids = g.items; // a plug-in may change the menu while it updates
    for (uint64_t id : ids) {
        // An earlier update handler may have removed this item, so it is looked up again.
        auto it = items_.find(id);
        if (it == items_.end() || !it->second.owner)
            continue; // header items belong to the host
        AIMenuMessage message{};
        message.menuItem = toHandle<AIMenuItemHandle>(id);
        h.send(*it->second.owner, kAIMenuCaller, kAIMenuUpdateSelector, &message);
    }
}

std::vector<MenuItem> MenuBar::open(const std::string& name) {
    MenuGroup* g = group(name);
    if (!g)
        return {};
    // Updates run over a copy because a handler may add or remove groups, moving or destroying *g.
    MenuGroup copy = *g;
    sendUpdates(copy);
    std::vector<MenuItem> out;
    // The group is looked up again after the updates; if a handler removed it, the result is
    // empty.
    if ((g = group(name)))
        for (uint64_t id : g->items)
            out.push_back(items_.at(id));
    return out;
}

MenuBar::Choice MenuBar::choose(const std::string& groupName, const std::string& text) {
    // open sends the update messages first, so enabled reflects what the plug-ins just set; the
    // first non-header item with exactly this text wins.
    for (const MenuItem& shown : open(groupName)) {
        if (shown.text != text || shown.submenu)
            continue; // a header item opens its submenu; it is not chosen
        // A disabled item gets no go message.
        if (!shown.enabled)
            return Choice::disabled;
        AIMenuMessage message{};
        message.menuItem = toHandle<AIMenuItemHandle>(shown.id);
        // Header items, which have no owner, were skipped above.
        Host::current().send(*shown.owner, kAIMenuCaller, kAIMenuGoSelector, &message);
        return Choice::chosen;
    }
    return Choice::noSuchItem;
}

const MenuItem* MenuBar::find(const std::string& groupName, const std::string& text) const {
    // Reads items_ without sending updates, and header items match as well.
    for (const auto& [id, i] : items_)
        if (i.group == groupName && i.text == text)
            return &i;
    return nullptr;
}

std::string MenuBar::describe() {
    std::string out;
    std::vector<std::string> names;
    // Only groups with no header item are top-level; submenus are written under their headers. The
    // names are copied because describeGroup may change groups_.
    for (const auto& g : groups_)
        if (g.parentItem == 0)
            names.push_back(g.name);
    for (const auto& name : names)
        describeGroup(out, name, 0);
    return out;
}

void MenuBar::describeGroup(std::string& out, const std::string& name, int depth) {
    // Opening first sends the updates, so the text shows the states the plug-ins just set; if a
    // handler removed the group, nothing is written for it.
    std::vector<MenuItem> shown = open(name);
    if (!group(name))
        return;
    // Two spaces per level plus two: the items of a top-level group get 2 spaces, those of its
    // submenu get 4.
    std::string indent(size_t(2 * depth + 2), ' ');
    if (depth == 0)
        out += name + "\n";
    if (shown.empty())
        out += indent + (depth == 0 ? "(no plug-in items)" : "(empty)") + "\n";
    for (const auto& i : shown) {
        const MenuGroup* sub = nullptr;
        // The header stores only the submenu's id, so the group is found by id.
        if (i.submenu)
            for (const auto& g : groups_)
                if (g.id == i.submenu)
                    sub = &g;
        if (sub && (sub->options & kMenuGroupSeparatorAboveOption))
            out += indent + "----\n";
        // An item line reads like "  Tools >  [enabled, checked]  (submenu More)".
        out += indent + i.text + (sub ? " >" : "") + "  [" + (i.enabled ? "enabled" : "disabled") +
               (i.checked ? ", checked" : "") + "]" + (sub ? "  (submenu " + sub->name + ")" : "") + "\n";
        if (sub) {
            // The name and options are copied before recursing because the nested open may change
            // groups_ and leave sub dangling.
            std::string subName = sub->name;
            int32_t options = sub->options;
            describeGroup(out, subName, depth + 1);
            if (options & kMenuGroupSeparatorBelowOption)
                out += indent + "----\n";
        }
    }
}

namespace {
Module* ownerOf(SPPluginRef plugin) {
    Module* owner = Host::current().moduleOf(plugin);
    // A plug-in reference the host does not know is reported as a stale handle.
    require(owner, kSPStaleHandleError, "unknown plug-in reference");
    return owner;
}
SPErr addMenuItem(SPPluginRef plugin, const char* key, const char* group, const char* text,
                  AIMenuItemHandle* out) {
    return guarded("AddMenuItem", afterStartup, plugin, [&] {
        // out is cleared first, so a call that fails after this point leaves it null.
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
SPErr addGroup(SPPluginRef plugin, const char* parent, const char* name, const char* header, int32_t options,
               AIMenuGroupHandle* out, AIMenuItemHandle* headerOut) {
    return guarded("AddMenuGroupAsSubMenu", afterStartup, plugin, [&] {
        require(parent && name && header && out && headerOut, kSPBadParameterError, "null argument");
        *out = nullptr;
        *headerOut = nullptr;
        // Only the four lowest option bits are accepted.
        require((options & ~int32_t(15)) == 0, kSPBadParameterError, "unknown menu-group option");
        auto [group, item] =
            Host::current().menus().addSubmenuGroup(ownerOf(plugin), parent, name, header, options);
        *out = toHandle<AIMenuGroupHandle>(group);
        *headerOut = toHandle<AIMenuItemHandle>(item);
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
SPErr countGroups(int32_t* count) {
    return guarded("CountMenuGroups", mainThread, [&] {
        require(count, kSPBadParameterError, "null result pointer");
        *count = int32_t(Host::current().menus().groups().size());
    });
}
SPErr nthGroup(int32_t index, AIMenuGroupHandle* out) {
    return guarded("GetNthMenuGroup", mainThread, [&] {
        require(out, kSPBadParameterError, "null result pointer");
        *out = nullptr;
        const auto& groups = Host::current().menus().groups();
        // A negative or too-large index is refused, and out stays null.
        require(index >= 0 && size_t(index) < groups.size(), kSPBadParameterError,
                "menu group index out of range");
        *out = toHandle<AIMenuGroupHandle>(std::next(groups.begin(), index)->id);
    });
}
// The returned name points into the stored group and lasts only as long as the group.
SPErr groupName(AIMenuGroupHandle group, const char** name) {
    return guarded("GetMenuGroupName", mainThread, [&] {
        require(name, kSPBadParameterError, "null result pointer");
        *name = Host::current().menus().groupById(fromHandle(group)).name.c_str();
    });
}
// Host groups have no header, so their parentItem of 0 is what gets converted.
SPErr groupHeader(AIMenuGroupHandle group, AIMenuItemHandle* header) {
    return guarded("GetMenuGroupHeaderItem", mainThread, [&] {
        require(header, kSPBadParameterError, "null result pointer");
        *header = toHandle<AIMenuItemHandle>(Host::current().menus().groupById(fromHandle(group)).parentItem);
    });
}
SPErr itemText(AIMenuItemHandle item, const char** text) {
    return guarded("GetItemText", mainThread, [&] {
        require(text, kSPBadParameterError, "null result pointer");
        *text = Host::current().menus().item(fromHandle(item)).text.c_str();
    });
}
// Positional initialization: the order must match the function-pointer fields of the suite struct.
const AIMenuSuite menuSuite{addMenuItem, removeMenuItem, setEnabled,  setChecked,  getEnabled,
                            getChecked,  addGroup,       getGroup,    removeGroup, countGroups,
                            nthGroup,    groupName,      groupHeader, itemText};
} // namespace

void MenuBar::registerSuites(SuiteRegistry& registry) {
    registry.add(kAIMenuSuite, kAIMenuSuiteVersion, &menuSuite);
}

} // namespace host
