#pragma once
/* "AI Menu Suite": the plug-in's items in the host's menus. The host sends
   ("AI Menu", "AI Update") before it shows a menu that holds one of the plug-in's
   items and ("AI Menu", "AI Go") when the user chooses one; both messages carry an
   AIMenuMessage. Item and group handles belong to the host; the plug-in's items are its
   own until it removes them (whatever it still holds when its shutdown message returns,
   the host removes and reports). A removed item's handle is stale: every call refuses it
   with kSPStaleHandleError, and a null pointer or text gives kSPBadParameterError, both
   as misbehaviour. */
#include "platform/sdk/SPBasic.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AIMenuItemOpaque* AIMenuItemHandle;
typedef struct AIMenuGroupOpaque* AIMenuGroupHandle;

#define kAIMenuCaller "AI Menu"
#define kAIMenuGoSelector "AI Go"
#define kAIMenuUpdateSelector "AI Update"

/* Host menu groups that plug-ins may add to. */
#define kAboutMenuGroup "About"
#define kObjectsPathsPopupMenuGroup "Objects Paths Popup"
#define kToolPalettesMenuGroup "Tool Palettes"

/* Options of a submenu group (AddMenuGroupAsSubMenu). */
enum {
    kMenuGroupSortedAlphabeticallyOption = 1, /* the host keeps the group's items sorted by text */
    kMenuGroupSeparatorAboveOption = 2,       /* a separator line above the header item */
    kMenuGroupSeparatorBelowOption = 4,       /* a separator line below the header item */
    kMenuGroupHeaderDisabledOption = 8 /* the header item shows disabled: the submenu cannot be opened */
};

typedef struct AIMenuMessage {
    SPMessageData d;
    AIMenuItemHandle menuItem; /* the item chosen or about to be shown */
} AIMenuMessage;

#define kAIMenuSuite "AI Menu Suite"
#define kAIMenuSuiteVersion 1
typedef struct AIMenuSuite {
    /* Adds an item with text at the end of the named group (a host group or one made by
       AddMenuGroupAsSubMenu; in a group sorted alphabetically, at its place among the
       items by text, after items of equal text). itemName is the item's unique key among the plug-in's
       items. The item starts enabled and unchecked. kSPNotFoundError when the group is
       unknown, kSPRefusedError when the key is taken; *item is then null. [after start-up] */
    SPErr (*AddMenuItem)(SPPluginRef plugin, const char* itemName, const char* groupName, const char* text,
                         AIMenuItemHandle* item);
    /* Removes the item; the handle is stale afterwards. A submenu's header item goes only
       with its group: kSPRefusedError. [main thread] */
    SPErr (*RemoveMenuItem)(AIMenuItemHandle item);
    /* Enables the item (enabled non-zero) or disables it: the user cannot choose a
       disabled item. [main thread] */
    SPErr (*SetItemEnabled)(AIMenuItemHandle item, SPBoolean enabled);
    /* Shows a check mark beside the item (checked non-zero) or none. [main thread] */
    SPErr (*SetItemChecked)(AIMenuItemHandle item, SPBoolean checked);
    /* 1 when the item is enabled, else 0. [main thread] */
    SPErr (*GetItemEnabled)(AIMenuItemHandle item, SPBoolean* enabled);
    /* 1 when the item carries a check mark, else 0. [main thread] */
    SPErr (*GetItemChecked)(AIMenuItemHandle item, SPBoolean* checked);
    /* Adds at the end of the parent group (a host group or a submenu) a header item with
       headerText and hangs from it a new group named groupName with the options
       (kMenuGroup...Option, or-ed). The header item belongs to the group, not to the
       plug-in: it opens the submenu, cannot be chosen or removed by itself, and goes
       with the group. Group names are unique: kSPRefusedError when groupName is taken,
       kSPNotFoundError when the parent group is unknown; *group and *headerItem are then
       null. The plug-in claims the group it makes. [after start-up] */
    SPErr (*AddMenuGroupAsSubMenu)(SPPluginRef plugin, const char* parentGroupName, const char* groupName,
                                   const char* headerText, int32_t options, AIMenuGroupHandle* group,
                                   AIMenuItemHandle* headerItem);
    /* Looks a group up by name; kSPNotFoundError when there is none. [main thread] */
    SPErr (*GetMenuGroup)(const char* groupName, AIMenuGroupHandle* group);
    /* Ends the plug-in's claim on the group (none when it only found it). A submenu group
       that no plug-in claims goes, with its header item, as soon as it holds no items;
       until then it stays and keeps the items of every plug-in, which stay valid. The
       host's own groups cannot be removed (kSPRefusedError). The handle is not to be used
       by this plug-in afterwards. [main thread] */
    SPErr (*RemoveMenuGroup)(SPPluginRef plugin, AIMenuGroupHandle group);
    /* The number of menu groups: the host's own and every submenu group. [main thread] */
    SPErr (*CountMenuGroups)(int32_t* count);
    /* The group at index (0 to count - 1) in the host's order: its own groups first,
       then the submenu groups in the order they were made. kSPBadParameterError for an
       index out of range. [main thread] */
    SPErr (*GetNthMenuGroup)(int32_t index, AIMenuGroupHandle* group);
    /* The group's name, NUL-terminated, owned by the host and valid until the group goes.
       [main thread] */
    SPErr (*GetMenuGroupName)(AIMenuGroupHandle group, const char** name);
    /* The header item that opens the group as a submenu; null (and kSPNoError) for a
       group without one, such as the host's own groups. [main thread] */
    SPErr (*GetMenuGroupHeaderItem)(AIMenuGroupHandle group, AIMenuItemHandle* headerItem);
    /* The item's text, UTF-8, NUL-terminated, owned by the host and valid until the item
       goes. Works on every item, header items and other plug-ins' items included.
       [main thread] */
    SPErr (*GetItemText)(AIMenuItemHandle item, const char** text);
} AIMenuSuite;

#ifdef __cplusplus
}
#endif
