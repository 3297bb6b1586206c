#pragma once
/* "AI URL Suite": web addresses handed to the user's browser. */
#include "platform/sdk/SPBasic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIURLSuite "AI URL Suite"
#define kAIURLSuiteVersion 1
typedef struct AIURLSuite {
    /* Opens the UTF-8 address in the user's default web browser and returns at once; the
       host records the address. kSPRefusedError, without a complaint, when the host cannot
       open it. [main thread] */
    SPErr (*OpenURL)(const char* address);
} AIURLSuite;

#ifdef __cplusplus
}
#endif
