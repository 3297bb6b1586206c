#pragma once
/* "AI Path Suite": the seg points of a path. Coordinates are the host's page
   coordinates in points, y growing upward, kept in single precision. */
#include "platform/sdk/AIArt.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AIRealPoint {
    float h, v;
} AIRealPoint;

/* One seg point: the anchor, the control point of the curve arriving at it (in) and of
   the curve leaving it (out), and whether the anchor is a corner. */
typedef struct AIPathSegment {
    AIRealPoint p, in, out;
    SPBoolean corner;
} AIPathSegment;

/* Most seg points a path may hold (the count is a 16-bit signed number). */
#define kAIMaxPathSegments 32767

#define kAIPathSuite "AI Path Suite"
#define kAIPathSuiteVersion 10
typedef struct AIPathSuite {
    SPErr (*GetPathSegmentCount)(AIArtHandle path, int16_t* count);
    /* Grows (new seg points at the origin) or shrinks the path from its end. */
    SPErr (*SetPathSegmentCount)(AIArtHandle path, int16_t count);
    /* Copies count seg points from index start; kSPBadParameterError when the range
       leaves the path. */
    SPErr (*GetPathSegments)(AIArtHandle path, int16_t start, int16_t count, AIPathSegment* segments);
    /* Overwrites count seg points from start; the range must lie inside the path. */
    SPErr (*SetPathSegments)(AIArtHandle path, int16_t start, int16_t count, const AIPathSegment* segments);
    /* Removes count seg points from start. */
    SPErr (*DeletePathSegments)(AIArtHandle path, int16_t start, int16_t count);
    SPErr (*GetPathClosed)(AIArtHandle path, SPBoolean* closed);
    SPErr (*SetPathClosed)(AIArtHandle path, SPBoolean closed);
    /* Reverses the order of the seg points, swapping each one's in and out. */
    SPErr (*ReversePathSegments)(AIArtHandle path);
} AIPathSuite;

#ifdef __cplusplus
}
#endif
