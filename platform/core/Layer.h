#pragma once
// A wrapper of one layer of the current document. It owns nothing. Every operation on a
// layer of a null handle answers false or null.
#include "platform/core/Art.h"
#include "platform/core/LayerIterator.h"
#include "platform/sdk/AILayer.h"

#include <memory>

namespace hdi::core {

class Layer {
  public:
    explicit Layer(AILayerHandle hostLayer) : layer_(hostLayer) {}

    AILayerHandle hostLayerHandle() const { return layer_; }

    // This layer and each next layer.
    LayerIterator siblingIterator() const { return LayerIterator(layer_); }

    // False also when the host refuses the query.
    bool isVisible() const;
    // Whether the layer cannot be edited; false when the host refuses the query.
    bool isLocked() const;

    // The layer's top-level group, whose children are the layer's art; null when none.
    std::unique_ptr<Art> topGroupArt() const;

  private:
    AILayerHandle layer_;
};

} // namespace hdi::core
