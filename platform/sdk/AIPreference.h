#pragma once
/* "AI Preference Suite": values the host keeps in its own preferences, keyed by a
   prefix and a suffix. */
#include "platform/sdk/SPBasic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIPreferenceSuite "AI Preference Suite"
#define kAIPreferenceSuiteVersion 1
typedef struct AIPreferenceSuite {
    /* kSPNotFoundError and *value untouched when the key is absent or not an integer. */
    SPErr (*GetIntegerPreference)(const char* prefix, const char* suffix, int32_t* value);
    /* Stores the value; kSPIOError when the host cannot keep it. [main thread] */
    SPErr (*PutIntegerPreference)(const char* prefix, const char* suffix, int32_t value);
} AIPreferenceSuite;

#ifdef __cplusplus
}
#endif
