/*
 * Serves the path suite by converting between the SDK's AIPathSegment and the document's SegPoint
 * and checking every index range before the document is touched. Each entry resolves its handle
 * through livePath on the main thread. Reads return converted copies. Writes are checked in full,
 * including coordinate finiteness, and only then passed to the document's setSegments,
 * deleteSegments, setSegmentCount, setClosed or reverse.
 */
#include "host/suites/ArtSuites.h"

#include <cmath>
#include <vector>

namespace host {

namespace {
using namespace suites;

SegPoint fromSdk(const AIPathSegment& s) {
    // Any nonzero corner flag becomes true.
    return {{s.p.h, s.p.v}, {s.in.h, s.in.v}, {s.out.h, s.out.v}, s.corner != 0};
}

AIPathSegment toSdk(const SegPoint& s) {
    // The corner flag goes back as exactly 1 or 0.
    return {{s.anchor.h, s.anchor.v}, {s.in.h, s.in.v}, {s.out.h, s.out.v}, SPBoolean(s.corner ? 1 : 0)};
}

// All six coordinates must be finite, so a NaN or an infinity never reaches the document.
bool finite(const AIPathSegment& s) {
    for (float v : {s.p.h, s.p.v, s.in.h, s.in.v, s.out.h, s.out.v})
        if (!std::isfinite(v))
            return false;
    return true;
}

void requireRange(const Art& path, int16_t start, int16_t count) {
    // The sum is taken in size_t so that two large int16_t values cannot overflow. For example,
    // start 3 and count 2 on a 4-point path gives 5 > 4, which is refused as "seg points 3 .. 4
    // leave a path of 4".
    require(start >= 0 && count >= 0 && size_t(start) + size_t(count) <= path.segments.size(),
            kSPBadParameterError, [&] {
                return "seg points " + std::to_string(start) + " .. " +
                       std::to_string(int(start) + int(count) - 1) + " leave a path of " +
                       std::to_string(path.segments.size());
            });
}

SPErr getPathSegmentCount(AIArtHandle path, int16_t* count) {
    return guarded("GetPathSegmentCount", mainThread, [&] {
        requireResult(count);
        const auto ref = livePath(path);
        *count = static_cast<int16_t>(ref.document->art(ref.art).segments.size());
    });
}

SPErr setPathSegmentCount(AIArtHandle path, int16_t count) {
    return guarded("SetPathSegmentCount", mainThread, [&] {
        const auto ref = livePath(path);
        // Only a negative count is refused here; what a larger or smaller count does to the points
        // is up to setSegmentCount.
        require(count >= 0, kSPBadParameterError,
                [&] { return "negative seg point count " + std::to_string(count); });
        ref.document->setSegmentCount(ref.art, size_t(count));
    });
}

SPErr getPathSegments(AIArtHandle path, int16_t start, int16_t count, AIPathSegment* segments) {
    return guarded("GetPathSegments", mainThread, [&] {
        const auto ref = livePath(path);
        const Art& art = ref.document->art(ref.art);
        requireRange(art, start, count);
        // A null buffer is accepted only when nothing is to be copied.
        require(count == 0 || segments, kSPBadParameterError, "null seg point buffer");
        for (int16_t i = 0; i < count; ++i)
            segments[i] = toSdk(art.segments[size_t(start + i)]);
    });
}

SPErr setPathSegments(AIArtHandle path, int16_t start, int16_t count, const AIPathSegment* segments) {
    return guarded("SetPathSegments", mainThread, [&] {
        const auto ref = livePath(path);
        requireRange(ref.document->art(ref.art), start, count);
        require(count == 0 || segments, kSPBadParameterError, "null seg points");
        // Converted on the stack when few (a join writes a few), so that no call allocates.
        constexpr int16_t kOnStack = 16;
        // Up to 16 points are converted into this array. For 20 points, onHeap is sized to 20 and
        // converted points there instead.
        SegPoint onStack[kOnStack];
        std::vector<SegPoint> onHeap;
        SegPoint* converted = onStack;
        if (count > kOnStack) {
            onHeap.resize(size_t(count));
            converted = onHeap.data();
        }
        // Every point is checked and converted before setSegments is called, so a non-finite point
        // anywhere in the range leaves the path unchanged.
        for (int16_t i = 0; i < count; ++i) {
            require(finite(segments[i]), kSPBadParameterError, [&] {
                return "seg point " + std::to_string(start + i) + " has a coordinate that is not finite";
            });
            converted[i] = fromSdk(segments[i]);
        }
        ref.document->setSegments(ref.art, size_t(start),
                                  std::span<const SegPoint>(converted, size_t(count)));
    });
}

SPErr deletePathSegments(AIArtHandle path, int16_t start, int16_t count) {
    return guarded("DeletePathSegments", mainThread, [&] {
        const auto ref = livePath(path);
        // The range must lie inside the path; a count of 0 is allowed.
        requireRange(ref.document->art(ref.art), start, count);
        ref.document->deleteSegments(ref.art, size_t(start), size_t(count));
    });
}

SPErr getPathClosed(AIArtHandle path, SPBoolean* closed) {
    return guarded("GetPathClosed", mainThread, [&] {
        requireResult(closed);
        const auto ref = livePath(path);
        *closed = ref.document->art(ref.art).closed ? 1 : 0;
    });
}

SPErr setPathClosed(AIArtHandle path, SPBoolean closed) {
    return guarded("SetPathClosed", mainThread, [&] {
        const auto ref = livePath(path);
        ref.document->setClosed(ref.art, closed != 0);
    });
}

SPErr reversePathSegments(AIArtHandle path) {
    return guarded("ReversePathSegments", mainThread, [&] {
        const auto ref = livePath(path);
        ref.document->reverse(ref.art);
    });
}
} // namespace

// Positional: this order must match AIPathSuite's fields.
const AIPathSuite pathSuite{getPathSegmentCount, setPathSegmentCount, getPathSegments, setPathSegments,
                            deletePathSegments,  getPathClosed,       setPathClosed,   reversePathSegments};

} // namespace host
