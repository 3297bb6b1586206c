#pragma once
/* "AI Notifier Suite": subscriptions to the host's notifications. Each notification
   arrives as ("AI Notifier", "AI Notify") with an AINotifierMessage. */
#include "platform/sdk/SPBasic.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AINotifierOpaque* AINotifierHandle;

#define kAINotifierCaller "AI Notifier"
#define kAINotifySelector "AI Notify"

#define kAIApplicationStartedNotifier "AI Application Started Notifier"
#define kAIApplicationShutdownNotifier "AI Application Shutdown Notifier"
#define kAIDocumentChangedNotifier "AI Document Changed Notifier"

typedef struct AINotifierMessage {
    SPMessageData d;
    AINotifierHandle notifier; /* the subscription */
    const char* type;          /* the notifier type name, NUL-terminated */
    void* notifyData;          /* reserved; null */
} AINotifierMessage;

#define kAINotifierSuite "AI Notifier Suite"
#define kAINotifierSuiteVersion 1
typedef struct AINotifierSuite {
    /* Subscribes the plug-in to the notifier type; name labels the subscription. The
       texts are copied. The subscription is the plug-in's until RemoveNotifier (the host
       ends what is left when the plug-in's shutdown message returns). kSPNotFoundError,
       as misbehaviour, for a type the host never sends (*notifier is then null);
       kSPBadParameterError for a null argument. [after start-up] */
    SPErr (*AddNotifier)(SPPluginRef plugin, const char* name, const char* type, AINotifierHandle* notifier);
    /* Ends a subscription; the handle is stale afterwards. kSPStaleHandleError for one
       that is ended already or unknown. [main thread] */
    SPErr (*RemoveNotifier)(AINotifierHandle notifier);
} AINotifierSuite;

#ifdef __cplusplus
}
#endif
