#pragma once
// Walks a layer and each next layer of the current document, in the host's order.
#include "platform/sdk/AILayer.h"

namespace hdi::core {

class Layer;

class LayerIterator {
  public:
    // Starts at the layer (a null handle is at its end at once).
    explicit LayerIterator(AILayerHandle first) : current_(first) {}

    bool layerIteratorAtEnd() const { return current_ == nullptr; }
    // The layer at the current place; a layer of a null handle at the end.
    Layer layerIteratorCurrent() const;
    // Moves to the next layer; after the last one the iterator is at its end. Does
    // nothing at the end.
    void layerIteratorNext();

  private:
    AILayerHandle current_;
};

} // namespace hdi::core
