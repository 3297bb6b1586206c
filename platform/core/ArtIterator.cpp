/*
 * Advances a sibling handle through the host's art suite.
 */
#include "platform/core/ArtIterator.h"

#include "platform/core/Art.h"
#include "platform/core/SuiteNames.h"

namespace hdi::core {

Art ArtIterator::artIteratorCurrent() const {
    return Art(current_);
}

void ArtIterator::artIteratorNext() {
    if (!current_)
        return;
    AIArtHandle next = nullptr;
    // A refused query ends the walk as if no sibling followed.
    if (suite<AIArtSuite>().GetArtSibling(current_, &next) != kSPNoError)
        next = nullptr;
    current_ = next;
}

} // namespace hdi::core
