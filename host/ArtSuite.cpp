/*
 * Backs the art suite's C table with the host's document tree. Each function resolves its handle
 * to a document and art id, then reads or changes that art's tree links, kind or attribute bits,
 * all inside guarded() so a refusal becomes an error code. The navigation functions set their
 * output to null before the lookup, so a refused call leaves a null handle behind.
 */
#include "host/ArtSuites.h"

namespace host {

namespace {
using namespace suites;

AIArtHandle handleOrNull(const Document& d, ArtId art) {
    return art == kNoArt ? nullptr : DocumentStore::artHandle(d, art);
}

SPErr getFirstArtOfLayer(AILayerHandle layer, AIArtHandle* group) {
    return guarded("GetFirstArtOfLayer", [&] {
        requireResult(group);
        *group = nullptr;
        const auto ref = liveLayer(layer);
        *group = DocumentStore::artHandle(*ref.document, ref.document->layers()[ref.layer].group);
    });
}

SPErr getArtFirstChild(AIArtHandle art, AIArtHandle* child) {
    return guarded("GetArtFirstChild", [&] {
        requireResult(child);
        *child = nullptr;
        const auto ref = liveArt(art);
        const ArtId first = ref.document->art(ref.art).firstChild;
        // A missing child is refused through notFound rather than returned as success; the output
        // is already null, and handleOrNull would give null for kNoArt as well.
        if (first == kNoArt)
            notFound("the art has no children");
        *child = handleOrNull(*ref.document, first);
    });
}

SPErr getArtSibling(AIArtHandle art, AIArtHandle* sibling) {
    return guarded("GetArtSibling", [&] {
        requireResult(sibling);
        *sibling = nullptr;
        const auto ref = liveArt(art);
        const ArtId next = ref.document->art(ref.art).next;
        if (next == kNoArt)
            notFound("the art is the last in its parent");
        *sibling = handleOrNull(*ref.document, next);
    });
}

SPErr getArtParent(AIArtHandle art, AIArtHandle* parent) {
    return guarded("GetArtParent", [&] {
        requireResult(parent);
        *parent = nullptr;
        const auto ref = liveArt(art);
        const ArtId up = ref.document->art(ref.art).parent;
        if (up == kNoArt)
            notFound("a layer's top-level group has no parent");
        *parent = handleOrNull(*ref.document, up);
    });
}

SPErr getArtType(AIArtHandle art, AIArtType* type) {
    return guarded("GetArtType", [&] {
        requireResult(type);
        // The cast passes the stored kind's numeric value through unchanged, so ArtKind's values
        // have to match AIArtType's.
        const auto ref = liveArt(art);
        *type = static_cast<AIArtType>(ref.document->art(ref.art).kind);
    });
}

SPErr getArtUserAttr(AIArtHandle art, AIArtUserAttr whichAttr, AIArtUserAttr* attr) {
    return guarded("GetArtUserAttr", [&] {
        requireResult(attr);
        // Only the bits set in whichAttr come back: stored 0b101 asked with 0b100 gives 0b100, and
        // asked with 0b010 gives 0.
        const auto ref = liveArt(art);
        *attr = ref.document->art(ref.art).attributes & whichAttr;
    });
}

SPErr setArtUserAttr(AIArtHandle art, AIArtUserAttr whichAttr, AIArtUserAttr attr) {
    return guarded("SetArtUserAttr", [&] {
        const auto ref = liveArt(art);
        ref.document->setAttributes(ref.art, whichAttr, attr);
    });
}

SPErr disposeArt(AIArtHandle art) {
    return guarded("DisposeArt", [&] {
        const auto ref = liveArt(art);
        // An art with no parent, which the message names as a layer's top-level group, cannot be
        // disposed.
        require(ref.document->art(ref.art).parent != kNoArt, kSPBadParameterError,
                "a layer's top-level group cannot be disposed");
        ref.document->dispose(ref.art);
    });
}

// Returns an SPBoolean rather than an error code, so it does not go through guarded(). It answers
// 1 only for a non-null handle with a live host and a findArt hit, which requires the art to be
// live, and turns any exception into 0.
SPBoolean validArt(AIArtHandle art) {
    try {
        Host* host = Host::currentOrNull();
        return art && host && host->documents().findArt(art).document ? 1 : 0;
    } catch (...) {
        return 0;
    }
}
} // namespace

const AIArtSuite artSuite{getFirstArtOfLayer, getArtFirstChild, getArtSibling, getArtParent, getArtType,
                          getArtUserAttr,     setArtUserAttr,   disposeArt,    validArt};

} // namespace host
