#pragma once
/* "OS Clock Suite": the system's calendar. */
#include "platform/sdk/SPBasic.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kOSClockSuite "OS Clock Suite"
#define kOSClockSuiteVersion 1
typedef struct OSClockSuite {
    /* Today's calendar date in UTC by the system's clock: the year, the month (1 to 12)
       and the day (1 to 31). [any thread] */
    SPErr (*GetTodayUTC)(int32_t* year, int32_t* month, int32_t* day);
} OSClockSuite;

#ifdef __cplusplus
}
#endif
