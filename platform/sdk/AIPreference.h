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
    /* The integer stored under the key. kSPNotFoundError and *value untouched when the
       key is absent or not an integer (an answer, not misbehaviour); kSPBadParameterError
       for a null pointer or a key with a tab or line end in it. [main thread] */
    SPErr (*GetIntegerPreference)(const char* prefix, const char* suffix, int32_t* value);
    /* Stores the value under the key, replacing what was there; the texts are copied.
       kSPIOError when the host cannot keep it (its preferences cannot be written);
       kSPBadParameterError as for GetIntegerPreference. [main thread] */
    SPErr (*PutIntegerPreference)(const char* prefix, const char* suffix, int32_t value);
} AIPreferenceSuite;

#ifdef __cplusplus
}
#endif
