/*
 * Carries out the art-tree calls of the suite table: each function runs through guarded on the
 * main thread, turns its handle into a document and art id with liveArt or liveLayer, and reads or
 * changes that art. A missing neighbour comes back as kSPNotFoundError with a null result, while a
 * null or stale handle is refused. The functions are collected into artSuite in the table's order.
 */
#include "host/suites/ArtSuites.h"

namespace host {

namespace {
using namespace suites;

// kNoArt maps straight to a null handle, without a lookup.
AIArtHandle handleOrNull(const Document& d, ArtId art) {
    return art == kNoArt ? nullptr : DocumentStore::artHandle(d, art);
}

SPErr getFirstArtOfLayer(AILayerHandle layer, AIArtHandle* group) {
    return guarded("GetFirstArtOfLayer", mainThread, [&] {
        // The result is set to null before the handle is checked, so a refused call leaves null
        // behind.
        requireResult(group);
        *group = nullptr;
        const auto ref = liveLayer(layer);
        *group = DocumentStore::artHandle(*ref.document, ref.document->layers()[ref.layer].group);
    });
}

// The art next to art in the tree along one link (first child, next sibling, parent);
// kSPNotFoundError and null when there is none there.
SPErr neighbour(const char* function, AIArtHandle art, AIArtHandle* out, ArtId Art::*link, const char* none) {
    return guarded(function, mainThread, [&] {
        requireResult(out);
        *out = nullptr;
        const auto ref = liveArt(art);
        // link is a member pointer, so one body walks firstChild, next or parent.
        const ArtId other = ref.document->art(ref.art).*link;
        if (other == kNoArt)
            notFound(none);
        *out = handleOrNull(*ref.document, other);
    });
}

SPErr getArtFirstChild(AIArtHandle art, AIArtHandle* child) {
    return neighbour("GetArtFirstChild", art, child, &Art::firstChild, "the art has no children");
}

SPErr getArtSibling(AIArtHandle art, AIArtHandle* sibling) {
    return neighbour("GetArtSibling", art, sibling, &Art::next, "the art is the last in its parent");
}

SPErr getArtParent(AIArtHandle art, AIArtHandle* parent) {
    return neighbour("GetArtParent", art, parent, &Art::parent, "a layer's top-level group has no parent");
}

SPErr getArtType(AIArtHandle art, AIArtType* type) {
    return guarded("GetArtType", mainThread, [&] {
        requireResult(type);
        const auto ref = liveArt(art);
        *type = static_cast<AIArtType>(ref.document->art(ref.art).kind);
    });
}

SPErr getArtUserAttr(AIArtHandle art, AIArtUserAttr whichAttr, AIArtUserAttr* attr) {
    return guarded("GetArtUserAttr", mainThread, [&] {
        requireResult(attr);
        const auto ref = liveArt(art);
        *attr = ref.document->art(ref.art).attributes & whichAttr;
    });
}

SPErr setArtUserAttr(AIArtHandle art, AIArtUserAttr whichAttr, AIArtUserAttr attr) {
    return guarded("SetArtUserAttr", mainThread, [&] {
        const auto ref = liveArt(art);
        ref.document->setAttributes(ref.art, whichAttr, attr);
    });
}

SPErr disposeArt(AIArtHandle art) {
    return guarded("DisposeArt", mainThread, [&] {
        const auto ref = liveArt(art);
        // Art with no parent, a layer's top-level group, cannot be disposed.
        require(ref.document->art(ref.art).parent != kNoArt, kSPBadParameterError,
                "a layer's top-level group cannot be disposed");
        ref.document->dispose(ref.art);
    });
}

SPBoolean validArt(AIArtHandle art) {
    SPBoolean valid = 0;
    // The result is a boolean, not an error code: a null handle, no host, or a handle no document
    // knows gives 0, and guarded's code is dropped.
    guarded("ValidArt", mainThread, [&] {
        Host* host = Host::currentOrNull();
        valid = art && host && host->documents().findArt(art).document ? 1 : 0;
    });
    return valid;
}
} // namespace

const AIArtSuite artSuite{getFirstArtOfLayer, getArtFirstChild, getArtSibling, getArtParent, getArtType,
                          getArtUserAttr,     setArtUserAttr,   disposeArt,    validArt};

} // namespace host
