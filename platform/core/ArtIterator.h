#pragma once
// Walks an art object and each next sibling under the same parent, in the host's order.
#include "platform/sdk/AIArt.h"

namespace hdi::core {

class Art;

class ArtIterator {
  public:
    // Starts at the art (a null handle is at its end at once).
    explicit ArtIterator(AIArtHandle first) : current_(first) {}

    bool artIteratorAtEnd() const { return current_ == nullptr; }
    // The art at the current place; an empty wrapper at the end.
    Art artIteratorCurrent() const;
    // Moves to the next sibling; at the last one the iterator reaches its end. Does
    // nothing at the end.
    void artIteratorNext();

  private:
    AIArtHandle current_;
};

} // namespace hdi::core
