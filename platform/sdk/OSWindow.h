#pragma once
/* "OS Window Suite": the system's windows as the framework builds its panels and dialogs
   from them. The host keeps every window's state and delivers the user's actions to the
   window's procedure on the main thread. */
#include "platform/sdk/SPBasic.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct OSWindowOpaque* OSWindowRef;

enum {
    kOSWindowPanel = 1, /* a floating panel of the host */
    kOSWindowDialog = 2 /* a modal dialog */
};

/* Events a window procedure receives. */
enum {
    kOSWindowEventClose = 1 /* the user closed the window */
};

/* Called by the host for every event of the window; context is the value given at
   creation. The result is ignored. [main thread] */
typedef void (*OSWindowProc)(void* context, OSWindowRef window, int32_t event, void* control);

#define kOSWindowSuite "OS Window Suite"
#define kOSWindowSuiteVersion 1
typedef struct OSWindowSuite {
    /* A new hidden window owned by the plug-in. identifier is unique among the plug-in's
       windows; kSPRefusedError when it is taken. resizable 0 fixes the size. [after start-up] */
    SPErr (*CreateWindow)(SPPluginRef plugin, int32_t kind, const char* identifier, const char* title,
                          int32_t width, int32_t height, SPBoolean resizable, OSWindowProc proc, void* context,
                          OSWindowRef* window);
    /* Destroys the window and its controls; the handle is stale afterwards. [main thread] */
    SPErr (*DestroyWindow)(OSWindowRef window);
    SPErr (*SetWindowVisible)(OSWindowRef window, SPBoolean visible);
    SPErr (*GetWindowVisible)(OSWindowRef window, SPBoolean* visible);
} OSWindowSuite;

#ifdef __cplusplus
}
#endif
