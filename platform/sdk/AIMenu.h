#pragma once
/* "AI Menu Suite": the plug-in's items in the host's menus. The host sends
   ("AI Menu", "AI Update") before it shows a menu that holds one of the plug-in's
   items and ("AI Menu", "AI Go") when the user chooses one; both messages carry an
   AIMenuMessage. */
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
       items. The item starts enabled and unchecked. kSPNotFoundError when the group is
       unknown, kSPRefusedError when the key is taken; *item is then null. [after start-up] */
    SPErr (*AddMenuItem)(SPPluginRef plugin, const char* itemName, const char* groupName,
                         const char* text, AIMenuItemHandle* item);
    /* Removes the item; the handle is stale afterwards. [main thread] */
    SPErr (*RemoveMenuItem)(AIMenuItemHandle item);
    /* [main thread] */
    SPErr (*SetItemEnabled)(AIMenuItemHandle item, SPBoolean enabled);
    SPErr (*SetItemChecked)(AIMenuItemHandle item, SPBoolean checked);
    SPErr (*GetItemEnabled)(AIMenuItemHandle item, SPBoolean* enabled);
    SPErr (*GetItemChecked)(AIMenuItemHandle item, SPBoolean* checked);
    /* Makes a named group that is shown as the submenu of parentItem. When a group of that
       name exists already (another plug-in made it), kSPRefusedError and *group is that
       group, so plug-ins can share a submenu. [after start-up] */
    SPErr (*AddMenuGroupAsSubMenu)(SPPluginRef plugin, const char* groupName, AIMenuItemHandle parentItem,
                                   AIMenuGroupHandle* group);
    /* Looks a group up by name; kSPNotFoundError when there is none. [main thread] */
    SPErr (*GetMenuGroup)(const char* groupName, AIMenuGroupHandle* group);
    /* Removes a group made by this plug-in once it holds no items of other plug-ins;
       otherwise the group stays and only this plug-in's claim on it ends. [main thread] */
    SPErr (*RemoveMenuGroup)(SPPluginRef plugin, AIMenuGroupHandle group);
} AIMenuSuite;

#ifdef __cplusplus
}
#endif
