#pragma once
/* "AI User Suite": the progress display, the user's cancel, and numbers as the user
   reads and writes them. The first four functions and the seventh are fixed in this
   order by plug-ins that call them by position. */
#include "platform/sdk/AIUnicodeString.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kAIUserSuite "AI User Suite"
#define kAIUserSuiteVersion 10
typedef struct AIUserSuite {
    /* 1. Non-zero when the user has asked to cancel the running operation (Escape or
       the progress display's button). Reading it does not clear it. A call out of order
       answers 0. [main thread] */
    SPBoolean (*Cancel)(void);
    /* 2. Shows the progress display, if hidden, at current of maximum. [main thread] */
    void (*UpdateProgress)(int32_t current, int32_t maximum);
    /* 3. The text above the progress bar, copied; the string stays the caller's. A stale
       string is misbehaviour and leaves the text as it was. [main thread] */
    void (*SetProgressText)(AIUnicodeStringRef text);
    /* 4. Hides the progress display and clears a pending cancel. [main thread] */
    void (*CloseProgress)(void);
    /* 5. Reads a number written in the user's number format. Text that is not a number
       gives 0; *value is always set. kSPStaleHandleError for a stale string (*value is
       then 0), kSPBadParameterError for a null value pointer. [main thread] */
    SPErr (*StringToReal)(AIUnicodeStringRef text, float* value);
    /* 6. Reserved; always null. */
    void (*reserved6)(void);
    /* 7. Writes value in the user's number format with at most precision decimals
       (0 to 4), trailing zeros and a trailing decimal point dropped, into text, which
       the caller owns. kSPStaleHandleError for a stale string. [main thread] */
    SPErr (*RealToString)(float value, int16_t precision, AIUnicodeStringRef text);
} AIUserSuite;

#ifdef __cplusplus
}
#endif
