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

typedef struct AIMenuMessage {
    SPMessageData d;
    AIMenuItemHandle menuItem; /* the item chosen or about to be shown */
} AIMenuMessage;

#define kAIMenuSuite "AI Menu Suite"
#define kAIMenuSuiteVersion 1
typedef struct AIMenuSuite {
    /* Adds an item with text at the end of the named group (a host group or one made by
       AddMenuGroupAsSubMenu). itemName is the item's unique key among the plug-in's
       items; the texts are copied. The item starts enabled and unchecked. kSPNotFoundError
       when the group is unknown, kSPRefusedError when the key is taken, both as
       misbehaviour; *item is then null. [after start-up] */
    SPErr (*AddMenuItem)(SPPluginRef plugin, const char* itemName, const char* groupName,
                         const char* text, AIMenuItemHandle* item);
    /* Removes the item; the handle is stale afterwards. [main thread] */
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
    /* Makes a named group that is shown as the submenu of parentItem. When a group of that
       name exists already (another plug-in made it), kSPRefusedError (an answer, not
       misbehaviour) and *group is that group, so plug-ins can share a submenu; either way
       the plug-in holds a claim on the group until RemoveMenuGroup. kSPStaleHandleError
       for a stale parent item. [after start-up] */
    SPErr (*AddMenuGroupAsSubMenu)(SPPluginRef plugin, const char* groupName, AIMenuItemHandle parentItem,
                                   AIMenuGroupHandle* group);
    /* Looks a group up by name, the host's own groups included; kSPNotFoundError and null
       when there is none (an answer, not misbehaviour). [main thread] */
    SPErr (*GetMenuGroup)(const char* groupName, AIMenuGroupHandle* group);
    /* Removes a group made by this plug-in once it holds no items of other plug-ins;
       otherwise the group stays and only this plug-in's claim on it ends. kSPRefusedError
       for one of the host's own groups, kSPStaleHandleError for a removed group.
       [main thread] */
    SPErr (*RemoveMenuGroup)(SPPluginRef plugin, AIMenuGroupHandle group);
} AIMenuSuite;

#ifdef __cplusplus
}
#endif
