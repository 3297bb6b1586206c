/*
 * Serves the document suite over the host's documents(): counting open documents, returning the
 * current one as a handle, and clearing its selection. Each entry runs its body through guarded on
 * the main thread and writes a result only once its checks have passed.
 */
#include "host/suites/ArtSuites.h"

namespace host {

namespace {
using namespace suites;

SPErr countDocuments(int32_t* count) {
    return guarded("CountDocuments", mainThread, [&] {
        requireResult(count);
        *count = static_cast<int32_t>(documents().count());
    });
}

SPErr getCurrentDocument(AIDocumentHandle* document) {
    return guarded("GetCurrentDocument", mainThread, [&] {
        // Cleared before the lookup, so a call that fails because no document is open leaves the
        // caller holding null rather than an old handle.
        requireResult(document);
        *document = nullptr;
        const Document* current = documents().current();
        if (!current)
            notFound("no document is open");
        *document = DocumentStore::documentHandle(*current);
    });
}

SPErr deselectAll() {
    return guarded("DeselectAll", mainThread, [&] {
        Document* current = documents().current();
        if (!current)
            notFound("no document is open");
        current->deselectAll();
    });
}
} // namespace

// Aggregate initialization fills AIDocumentSuite's slots by position, so this order must match the
// suite's field order.
const AIDocumentSuite documentSuite{countDocuments, getCurrentDocument, deselectAll};

} // namespace host
