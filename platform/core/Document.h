#pragma once
// The current document of the host: its layers and its selection.
#include "platform/core/Layer.h"
#include "platform/sdk/AIDocument.h"

#include <memory>

namespace hdi::core {

class Document {
  public:
    explicit Document(AIDocumentHandle hostDocument) : document_(hostDocument) {}

    AIDocumentHandle hostDocumentHandle() const { return document_; }

    // The document's first layer; null when it has none.
    std::unique_ptr<Layer> firstLayer() const;

    // Clears the selection of all art in every layer and sublayer. False when the host
    // refuses.
    bool deselectAllArt();

  private:
    // The host's layer and selection queries act on the current document, which is the
    // only document this wrapper is made for.
    AIDocumentHandle document_;
};

// The document the user works on; null when no document is open.
std::unique_ptr<Document> currentDocumentAccessor();

} // namespace hdi::core
