/*
 * Moves through layers by asking the host for each layer's successor; a null handle marks the end.
 */
#include "platform/core/LayerIterator.h"

#include "platform/core/Layer.h"
#include "platform/core/SuiteNames.h"

namespace hdi::core {

Layer LayerIterator::layerIteratorCurrent() const {
    return Layer(current_);
}

void LayerIterator::layerIteratorNext() {
    if (!current_)
        return;
    AILayerHandle next = nullptr;
    // A refused query ends the walk.
    if (suite<AILayerSuite>().GetNextLayer(current_, &next) != kSPNoError)
        next = nullptr;
    current_ = next;
}

} // namespace hdi::core
