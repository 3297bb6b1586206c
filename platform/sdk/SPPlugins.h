#pragma once
/* "SP Plug-ins Suite": what the host knows of its loaded plug-ins. */
#include "platform/sdk/SPBasic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kSPPluginsSuite "SP Plug-ins Suite"
#define kSPPluginsSuiteVersion 5
typedef struct SPPluginsSuite {
    /* The plug-in's name as its property list gives it, NUL-terminated, owned by the
       host and valid while the module is loaded. kSPStaleHandleError for an unknown
       reference. [main thread] */
    SPErr (*GetPluginName)(SPPluginRef plugin, const char** name);
    /* Renames the plug-in in the host's list; the text is copied, and names returned
       before stay valid only until this call. kSPBadParameterError for a null name,
       kSPStaleHandleError for an unknown reference. [main thread] */
    SPErr (*SetPluginName)(SPPluginRef plugin, const char* name);
} SPPluginsSuite;

#ifdef __cplusplus
}
#endif
