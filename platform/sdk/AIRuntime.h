#pragma once
/* "AI Runtime Suite": facts about the running host. They do not change while it runs. */
#include "platform/sdk/AIUnicodeString.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIRuntimeSuite "AI Runtime Suite"
#define kAIRuntimeSuiteVersion 1
typedef struct AIRuntimeSuite {
    /* The host's major version (16 for the version this interface describes).
       kSPBadParameterError for a null result pointer. [main thread] */
    SPErr (*GetAppMajorVersion)(int32_t* major);
    /* 32 or 64: the width of the host's addresses. kSPBadParameterError for a null result
       pointer. [main thread] */
    SPErr (*GetAppBitness)(int32_t* bits);
    /* The registered user's name, written into name: a string the caller made with "AI
       Unicode String Suite" and still owns. kSPStaleHandleError for a string that is not
       (or no longer) one of that suite's. [main thread] */
    SPErr (*GetUserName)(AIUnicodeStringRef name);
    /* The registered user's organisation, possibly empty; as GetUserName. [main thread] */
    SPErr (*GetUserOrganization)(AIUnicodeStringRef organization);
} AIRuntimeSuite;

#ifdef __cplusplus
}
#endif
