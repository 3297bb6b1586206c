#pragma once
// The host's menus: its own groups, the groups that plug-ins make as submenus, and the
// plug-ins' items with their enabled and checked states. Before a menu is shown the
// host asks each plug-in with an item in it to update ("AI Menu", "AI Update").
#include "host/suites/SuiteRegistry.h"

#include <cstdint>
#include <list>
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
    uint64_t submenu = 0; // a header item: the group it opens (it has no owner)
};

struct MenuGroup {
    uint64_t id;
    std::string name;
    uint64_t parentItem = 0;     // the header item; 0 for the host's own groups
    std::set<Module*> claims;    // plug-ins that made this group and have not removed it
    std::vector<uint64_t> items; // in the order they were added, or by text when sorted
    int32_t options = 0;         // kMenuGroup...Option
    bool hostMade = false;       // made by the host itself: stays when unclaimed and empty
};

class MenuBar {
  public:
    MenuBar();
    void registerSuites(SuiteRegistry& registry);

    // The suite's operations; each throws Refusal when it refuses.
    uint64_t addItem(Module* owner, const std::string& key, const std::string& group,
                     const std::string& text);
    void removeItem(uint64_t id);
    MenuItem& item(uint64_t id);
    // Adds the header item to the parent group and hangs the new group from it; owner
    // claims it (null: the host makes it and keeps it). Returns the group's and the header
    // item's ids.
    std::pair<uint64_t, uint64_t> addSubmenuGroup(Module* owner, const std::string& parentGroup,
                                                  const std::string& name, const std::string& headerText,
                                                  int32_t options);
    uint64_t groupId(const std::string& name) const;
    // Ends owner's claim; a submenu group without claims goes once it holds no items.
    void removeGroup(Module* owner, uint64_t id);
    // Throws Refusal (stale handle) for an unknown group.
    const MenuGroup& groupById(uint64_t id) const;
    void removeAllOf(const Module* owner);

    // What a person does and sees.
    enum class Choice { chosen, noSuchItem, disabled };
    // Opens the group's menu (updates are sent) and chooses the item with this text.
    Choice choose(const std::string& group, const std::string& text);
    // Opens the group's menu: sends the updates and returns its items.
    std::vector<MenuItem> open(const std::string& group);
    // Every group of the host with its items and states, after opening each; one line per
    // item, a submenu's items beneath its header item.
    std::string describe();
    // In the host's order: its own groups first, then submenu groups as they were made.
    const std::list<MenuGroup>& groups() const { return groups_; }
    const MenuItem* find(const std::string& group, const std::string& text) const;
    size_t itemCount() const { return items_.size(); }
    const std::map<uint64_t, MenuItem>& allItems() const { return items_; }

  private:
    uint64_t next_ = 1;
    std::list<MenuGroup> groups_; // a list: group names stay where they are for the suite's readers
    std::map<uint64_t, MenuItem> items_;
    MenuGroup* group(const std::string& name);
    void sendUpdates(const MenuGroup& group);
    void placeItem(MenuGroup& group, uint64_t id);
    // Removes a submenu group that no plug-in claims and that holds no items, with its
    // header item, and then its parent when that is left so.
    void dropIfUnused(const std::string& name);
    void describeGroup(std::string& out, const std::string& name, int depth);
};

} // namespace host
