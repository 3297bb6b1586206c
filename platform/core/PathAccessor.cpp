#include "platform/core/PathAccessor.h"

#include "platform/core/SuiteNames.h"

#include <algorithm>

namespace hdi::core {

namespace {
// Seg points converted between the host's form and the artboard's at a time.
constexpr int kConversionChunk = 256;

// The host's page has y growing upward; the artboard's grows downward.
ArtboardPoint toArtboard(const AIRealPoint& p) {
    return {static_cast<double>(p.h), -static_cast<double>(p.v)};
}

AIRealPoint toHost(const ArtboardPoint& p) {
    return {static_cast<float>(p.x), static_cast<float>(-p.y)};
}

ArtboardSegPoint toArtboard(const AIPathSegment& s) {
    return {toArtboard(s.p), toArtboard(s.in), toArtboard(s.out), s.corner != 0};
}

AIPathSegment toHost(const ArtboardSegPoint& s) {
    return {toHost(s.anchor), toHost(s.in), toHost(s.out), static_cast<SPBoolean>(s.corner ? 1 : 0)};
}

const AIPathSuite& paths() {
    return suite<AIPathSuite>();
}
} // namespace

int16_t PathAccessor::pathSegmentCount() const {
    if (isEmpty())
        return 0;
    int16_t count = 0;
    if (paths().GetPathSegmentCount(path_, &count) != kSPNoError || count < 0)
        return 0;
    return count;
}

bool PathAccessor::isPathClosed() const {
    if (isEmpty())
        return false;
    SPBoolean closed = 0;
    if (paths().GetPathClosed(path_, &closed) != kSPNoError)
        return false;
    return closed != 0;
}

int16_t PathAccessor::pathCurveCount() const {
    const int16_t segments = pathSegmentCount();
    if (segments == 0)
        return 0;
    return isPathClosed() ? segments : static_cast<int16_t>(segments - 1);
}

bool PathAccessor::readCurve(int16_t segments, int16_t index, Bezier& curve) const {
    // Reads only the curve's two seg points, straight into place: the engine asks for end
    // curves of every pair it tries.
    const auto next = static_cast<int16_t>((index + 1) % segments);
    AIPathSegment ends[2];
    if (next == index + 1) {
        if (paths().GetPathSegments(path_, index, 2, ends) != kSPNoError)
            return false;
    } else if (paths().GetPathSegments(path_, index, 1, &ends[0]) != kSPNoError ||
               paths().GetPathSegments(path_, next, 1, &ends[1]) != kSPNoError) {
        return false;
    }
    const ArtboardSegPoint start = toArtboard(ends[0]);
    const ArtboardSegPoint end = toArtboard(ends[1]);
    curve = Bezier(start.anchor, start.out, end.in, end.anchor);
    return true;
}

std::optional<Bezier> PathAccessor::pathCurveAt(int16_t index) const {
    const int16_t segments = pathSegmentCount();
    if (segments == 0)
        return std::nullopt;
    const int16_t curves = isPathClosed() ? segments : static_cast<int16_t>(segments - 1);
    if (curves == 0)
        return std::nullopt;
    Bezier curve;
    if (!readCurve(segments, std::clamp<int16_t>(index, 0, static_cast<int16_t>(curves - 1)), curve))
        return std::nullopt;
    return curve;
}

bool PathAccessor::pathEndCurves(Bezier& first, Bezier& last) const {
    // The count and the closed state once for both curves: the engine asks for the end
    // curves of both paths of every pair whose ends meet.
    const int16_t segments = pathSegmentCount();
    if (segments == 0)
        return false;
    const int16_t curves = isPathClosed() ? segments : static_cast<int16_t>(segments - 1);
    if (curves == 0)
        return false;
    Bezier head, tail;
    if (!readCurve(segments, 0, head) || !readCurve(segments, static_cast<int16_t>(curves - 1), tail))
        return false;
    first = head;
    last = tail;
    return true;
}

bool PathAccessor::pathEndAnchors(ArtboardPoint& first, ArtboardPoint& last) const {
    // The first and the last seg point only, whatever the length of the path.
    const int16_t segments = pathSegmentCount();
    if (segments == 0)
        return false;
    // A path of one or two seg points (a two-point fragment, the commonest candidate) in
    // one call.
    AIPathSegment ends[2];
    if (segments <= 2) {
        if (paths().GetPathSegments(path_, 0, segments, ends) != kSPNoError)
            return false;
        first = toArtboard(ends[0].p);
        last = toArtboard(ends[segments - 1].p);
        return true;
    }
    if (paths().GetPathSegments(path_, 0, 1, &ends[0]) != kSPNoError ||
        paths().GetPathSegments(path_, static_cast<int16_t>(segments - 1), 1, &ends[1]) != kSPNoError)
        return false;
    first = toArtboard(ends[0].p);
    last = toArtboard(ends[1].p);
    return true;
}

std::vector<ArtboardSegPoint> PathAccessor::readPathSegments(int16_t start, int16_t count) const {
    std::vector<ArtboardSegPoint> result;
    readPathSegments(start, count, result);
    return result;
}

bool PathAccessor::readPathSegments(int16_t start, int16_t count,
                                    std::vector<ArtboardSegPoint>& segPoints) const {
    return readPathSegments(start, count, pathSegmentCount(), segPoints);
}

bool PathAccessor::readPathSegments(int16_t start, int16_t count, int16_t segments,
                                    std::vector<ArtboardSegPoint>& segPoints) const {
    segPoints.clear();
    if (isEmpty() || start < 0 || count <= 0 || start >= segments)
        return false;
    return readRange(start, std::min<int>(count, segments - start), segPoints);
}

bool PathAccessor::readRange(int16_t start, int count, std::vector<ArtboardSegPoint>& segPoints) const {
    segPoints.clear();
    segPoints.reserve(static_cast<size_t>(count));
    // Through a small buffer on the stack, a stretch at a time: no allocation per read.
    AIPathSegment raw[kConversionChunk];
    for (int done = 0; done < count;) {
        const int chunk = std::min(count - done, kConversionChunk);
        if (paths().GetPathSegments(path_, static_cast<int16_t>(start + done), static_cast<int16_t>(chunk),
                                    raw) != kSPNoError) {
            segPoints.clear();
            return false;
        }
        for (int k = 0; k < chunk; ++k)
            segPoints.push_back(toArtboard(raw[k]));
        done += chunk;
    }
    return true;
}

bool PathAccessor::writePathSegments(int16_t start, std::span<const ArtboardSegPoint> segPoints) {
    if (isEmpty() || start < 0)
        return false;
    if (segPoints.empty())
        return true;
    const size_t end = static_cast<size_t>(start) + segPoints.size();
    if (end > static_cast<size_t>(kAIMaxPathSegments))
        return false;
    if (static_cast<int>(end) > pathSegmentCount() && !setPathSegmentCount(static_cast<int16_t>(end)))
        return false;
    return setRange(start, segPoints);
}

bool PathAccessor::setRange(int16_t start, std::span<const ArtboardSegPoint> segPoints) {
    // One host call, so that a refusal leaves the path as it was; short lists (a join
    // writes a few seg points) go through a buffer on the stack.
    AIPathSegment onStack[kConversionChunk];
    std::vector<AIPathSegment> onHeap;
    AIPathSegment* raw = onStack;
    if (segPoints.size() > static_cast<size_t>(kConversionChunk)) {
        onHeap.resize(segPoints.size());
        raw = onHeap.data();
    }
    for (size_t k = 0; k < segPoints.size(); ++k)
        raw[k] = toHost(segPoints[k]);
    return paths().SetPathSegments(path_, start, static_cast<int16_t>(segPoints.size()), raw) == kSPNoError;
}

bool PathAccessor::setPathTail(int16_t start, int16_t segments, std::span<const ArtboardSegPoint> tail) {
    if (isEmpty() || start < 0 || start > segments)
        return false;
    const size_t end = static_cast<size_t>(start) + tail.size();
    if (end > static_cast<size_t>(kAIMaxPathSegments))
        return false;
    if (start < segments && !setPathSegmentCount(start))
        return false;
    if (tail.empty())
        return true;
    return setPathSegmentCount(static_cast<int16_t>(end)) && setRange(start, tail);
}

ArtboardPoint PathAccessor::asKept(const ArtboardPoint& p) {
    return toArtboard(toHost(p));
}

bool PathAccessor::deletePathSegments(int16_t start, int16_t count) {
    const int16_t segments = pathSegmentCount();
    if (isEmpty() || start < 0 || count < 0 || start > segments)
        return false;
    const auto n = static_cast<int16_t>(std::min<int>(count, segments - start));
    if (n == 0)
        return true;
    return paths().DeletePathSegments(path_, start, n) == kSPNoError;
}

bool PathAccessor::setPathSegmentCount(int16_t count) {
    if (isEmpty() || count < 0)
        return false;
    return paths().SetPathSegmentCount(path_, count) == kSPNoError;
}

bool PathAccessor::setPathCurveCount(int16_t count) {
    if (isEmpty() || count < 0)
        return false;
    const int segments = isPathClosed() ? count : count + 1;
    if (segments > kAIMaxPathSegments)
        return false;
    return setPathSegmentCount(static_cast<int16_t>(segments));
}

bool PathAccessor::writePathSegmentsAsCurves(int16_t start, std::span<const ArtboardSegPoint> segPoints) {
    // Seg points already carry both handles of every curve, so writing them is enough
    // whether or not the path is closed.
    return writePathSegments(start, segPoints);
}

bool PathAccessor::setPathClosed(bool closed) {
    if (isEmpty())
        return false;
    return paths().SetPathClosed(path_, closed ? 1 : 0) == kSPNoError;
}

bool PathAccessor::reversePath() {
    if (isEmpty())
        return false;
    return paths().ReversePathSegments(path_) == kSPNoError;
}

} // namespace hdi::core
