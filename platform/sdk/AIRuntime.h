#pragma once
/* "AI Runtime Suite": facts about the running host. */
#include "platform/sdk/AIUnicodeString.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIRuntimeSuite "AI Runtime Suite"
#define kAIRuntimeSuiteVersion 1
typedef struct AIRuntimeSuite {
    SPErr (*GetAppMajorVersion)(int32_t* major);
    /* 32 or 64. */
    SPErr (*GetAppBitness)(int32_t* bits);
    /* The registered user's name and organisation, into strings the caller owns. */
    SPErr (*GetUserName)(AIUnicodeStringRef name);
    SPErr (*GetUserOrganization)(AIUnicodeStringRef organization);
} AIRuntimeSuite;

#ifdef __cplusplus
}
#endif
