#pragma once
// The host's menus: its own groups, the groups that plug-ins make as submenus, and the
// plug-ins' items with their enabled and checked states. Before a menu is shown the
// host asks each plug-in with an item in it to update ("AI Menu", "AI Update").
#include "host/SuiteRegistry.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace host {

class Module;

struct MenuItem {
    uint64_t id;
    Module* owner;
    std::string key, group, text;
    bool enabled = true, checked = false;
};

struct MenuGroup {
    uint64_t id;
    std::string name;
    uint64_t parentItem = 0;      // 0 for the host's own groups
    std::set<Module*> claims;     // plug-ins that made or share this group
    std::vector<uint64_t> items;  // in the order they were added
};

class MenuBar {
public:
    MenuBar();
    void registerSuites(SuiteRegistry& registry);

    // The suite's operations; each throws Refusal when it refuses.
    uint64_t addItem(Module* owner, const std::string& key, const std::string& group, const std::string& text);
    void removeItem(uint64_t id);
    MenuItem& item(uint64_t id);
    // Returns the group's id and whether it was made now (false: it existed already).
    std::pair<uint64_t, bool> addSubmenuGroup(Module* owner, const std::string& name, uint64_t parentItem);
    uint64_t groupId(const std::string& name) const;
    void removeGroup(Module* owner, uint64_t id);
    void removeAllOf(const Module* owner);

    // What a person does and sees.
    enum class Choice { chosen, noSuchItem, disabled };
    // Opens the group's menu (updates are sent) and chooses the item with this text.
    Choice choose(const std::string& group, const std::string& text);
    // Opens the group's menu: sends the updates and returns its items.
    std::vector<MenuItem> open(const std::string& group);
    // Every group with its items and states, after opening each; one line per item.
    std::string describe();
    const std::vector<MenuGroup>& groups() const { return groups_; }
    const MenuItem* find(const std::string& group, const std::string& text) const;
    size_t itemCount() const { return items_.size(); }
    const std::map<uint64_t, MenuItem>& allItems() const { return items_; }

private:
    uint64_t next_ = 1;
    std::vector<MenuGroup> groups_;
    std::map<uint64_t, MenuItem> items_;
    MenuGroup* group(const std::string& name);
    void sendUpdates(const MenuGroup& group);
};

} // namespace host
