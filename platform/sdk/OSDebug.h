#pragma once
/* "OS Debug Suite": the system's debugger output. Nothing written here reaches the user. */
#include "platform/sdk/SPBasic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kOSDebugSuite "OS Debug Suite"
#define kOSDebugSuiteVersion 1
typedef struct OSDebugSuite {
    /* Appends a NUL-terminated UTF-8 text to the debugger output. [any thread] */
    void (*OutputDebugText)(const char* text);
} OSDebugSuite;

#ifdef __cplusplus
}
#endif
