#pragma once
// What the programs know of the plug-in they drive, all of it here: what it shows (its
// panel's title, the labels a person reads beside its fields, its commands' menu items)
// and where it keeps its preferences. The host library knows none of it.
#include "host/ui/WindowSystem.h"
#include "platform/sdk/AIMenu.h"

namespace host {

// The floating panel's title, which is also its item in the Window menu.
inline constexpr const char* kPanelTitle = "Brasmolinde";

// A field found as a person finds it: the field beside a label, on the label's left or right.
struct LabelledField {
    const char* name; // as the command line and the session scripts name it
    const char* label;
    WindowSystem::Side side;
};

// The panel's fields in the order the summary line names them. The join angle is the field
// after the distance's unit.
inline constexpr LabelledField kPanelFields[] = {
    {"distance", "pts. apart", WindowSystem::Side::left},
    {"angle", "pts. apart", WindowSystem::Side::right},
    {"smooth", "Smooth curves", WindowSystem::Side::right},
    {"straight", "Merge straights", WindowSystem::Side::right},
};

// The update dialog's field of days.
inline constexpr LabelledField kDaysField = {"days", "days", WindowSystem::Side::left};

// The commands, by the name --command gives them, and their items in Object > Path.
struct PluginCommand {
    const char* name;
    const char* menuItem;
};
inline constexpr const char* kCommandMenuGroup = kObjectsPathsPopupMenuGroup;
inline constexpr PluginCommand kCommands[] = {{"brasmolinde", "Brasmolinde"}, {"assimilate", "Assimilate"}};

// The plug-in's preferences file, relative to the profile folder (the user's local data).
inline constexpr const char* kPluginPreferencesFile = "Quorbel/Brasmolinde 16/Preferences";

} // namespace host
