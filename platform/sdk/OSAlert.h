#pragma once
/* "OS Alert Suite": the system's modal message box. */
#include "platform/sdk/SPBasic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kOSAlertSuite "OS Alert Suite"
#define kOSAlertSuiteVersion 1
typedef struct OSAlertSuite {
    /* Shows a modal message box with a title, a UTF-8 message and one button, and
       returns when the user closes it. The texts stay the caller's. kSPBadParameterError
       for a null text. [main thread] */
    SPErr (*ShowAlert)(const char* title, const char* message, const char* buttonText);
    /* The host language's word for the OK button, NUL-terminated, owned by the host and
       valid as long as the host runs. kSPBadParameterError for a null result pointer.
       [main thread] */
    SPErr (*GetOKButtonText)(const char** text);
} OSAlertSuite;

#ifdef __cplusplus
}
#endif
