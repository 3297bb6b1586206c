/*
 * Wraps the host calls that fetch the current document and its first layer and clear the
 * selection. Each fetch returns a new object owned by the caller, or null when the host call fails
 * or gives no handle.
 */
#include "platform/core/Document.h"

#include "platform/core/SuiteNames.h"

namespace hdi::core {

std::unique_ptr<Layer> Document::firstLayer() const {
    AILayerHandle layer = nullptr;
    if (suite<AILayerSuite>().GetFirstLayer(&layer) != kSPNoError || !layer)
        return nullptr;
    return std::make_unique<Layer>(layer);
}

bool Document::deselectAllArt() {
    return suite<AIDocumentSuite>().DeselectAll() == kSPNoError;
}

std::unique_ptr<Document> currentDocumentAccessor() {
    AIDocumentHandle document = nullptr;
    if (suite<AIDocumentSuite>().GetCurrentDocument(&document) != kSPNoError || !document)
        return nullptr;
    return std::make_unique<Document>(document);
}

} // namespace hdi::core
