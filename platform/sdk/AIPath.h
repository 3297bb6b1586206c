#pragma once
/* "AI Path Suite": the seg points of a path. Coordinates are the host's page
   coordinates in points, y growing upward, kept in single precision. Every function takes
   the art handle of a path (AIArtHandle, "AI Art Suite"): a stale handle gives
   kSPStaleHandleError, a null one, art that is not a path, a null pointer or an argument
   out of range kSPBadParameterError, each as misbehaviour; a failed call changes nothing.
   The seg points a function copies out belong to the caller. */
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
    /* The number of seg points of the path. [main thread] */
    SPErr (*GetPathSegmentCount)(AIArtHandle path, int16_t* count);
    /* Grows (new seg points at the origin) or shrinks the path from its end.
       kSPBadParameterError for a negative count. [main thread] */
    SPErr (*SetPathSegmentCount)(AIArtHandle path, int16_t count);
    /* Copies count seg points from index start into segments, which the caller provides
       with room for count. kSPBadParameterError when the range leaves the path, or for a
       null buffer with a count above 0. [main thread] */
    SPErr (*GetPathSegments)(AIArtHandle path, int16_t start, int16_t count, AIPathSegment* segments);
    /* Overwrites count seg points from start with copies of segments; the range must lie
       inside the path. kSPBadParameterError when it does not, for a null array with a count
       above 0, or for a coordinate that is not finite; the path is then unchanged.
       [main thread] */
    SPErr (*SetPathSegments)(AIArtHandle path, int16_t start, int16_t count, const AIPathSegment* segments);
    /* Removes count seg points from start. kSPBadParameterError when the range leaves the
       path. [main thread] */
    SPErr (*DeletePathSegments)(AIArtHandle path, int16_t start, int16_t count);
    /* 1 when the path is closed (its last seg point joins its first), 0 when open.
       [main thread] */
    SPErr (*GetPathClosed)(AIArtHandle path, SPBoolean* closed);
    /* Closes the path (closed non-zero) or opens it; the seg points stay. [main thread] */
    SPErr (*SetPathClosed)(AIArtHandle path, SPBoolean closed);
    /* Reverses the order of the seg points, swapping each one's in and out. [main thread] */
    SPErr (*ReversePathSegments)(AIArtHandle path);
} AIPathSuite;

#ifdef __cplusplus
}
#endif
