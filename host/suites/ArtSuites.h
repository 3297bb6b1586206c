#pragma once
// The suites over documents ("AI Document Suite", "AI Layer Suite", "AI Art Suite",
// "AI Path Suite") and the checked lookups that their bridges share: every handle is
// turned back into its object here, and a null or stale one is refused as misbehaviour.
#include "host/document/DocumentStore.h"
#include "host/suites/Bridge.h"
#include "platform/sdk/AIArt.h"
#include "platform/sdk/AIDocument.h"
#include "platform/sdk/AILayer.h"
#include "platform/sdk/AIPath.h"

namespace host {

extern const AIDocumentSuite documentSuite;
extern const AILayerSuite layerSuite;
extern const AIArtSuite artSuite;
extern const AIPathSuite pathSuite;

namespace suites {

inline DocumentStore& documents() {
    return Host::current().documents();
}

template <class T> void requireResult(T* result) {
    require(result != nullptr, kSPBadParameterError, "null result pointer");
}

// A lookup that found nothing: the result is null and the code kSPNotFoundError, which
// is an answer, not misbehaviour.
[[noreturn]] inline void notFound(const std::string& what) {
    throw Refusal(kSPNotFoundError, what, false);
}

inline DocumentStore::ArtRef liveArt(AIArtHandle handle) {
    require(handle != nullptr, kSPBadParameterError, "null art handle");
    const DocumentStore::ArtRef ref = documents().findArt(handle);
    require(ref.document != nullptr, kSPStaleHandleError,
            "stale art handle (disposed, closed or never issued)");
    return ref;
}

inline DocumentStore::ArtRef livePath(AIArtHandle handle) {
    const DocumentStore::ArtRef ref = liveArt(handle);
    require(ref.document->art(ref.art).kind == ArtKind::path, kSPBadParameterError, "the art is not a path");
    return ref;
}

inline DocumentStore::LayerRef liveLayer(AILayerHandle handle) {
    require(handle != nullptr, kSPBadParameterError, "null layer handle");
    const DocumentStore::LayerRef ref = documents().findLayer(handle);
    require(ref.document != nullptr, kSPStaleHandleError, "stale layer handle");
    return ref;
}

} // namespace suites
} // namespace host
