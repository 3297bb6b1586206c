#pragma once
// A wrapper of one host art object. It owns nothing: copying it copies the handle, and
// dropping it leaves the art in the document. Every operation on an empty wrapper does
// nothing and answers false, null or empty.
#include "platform/core/ArtIterator.h"
#include "platform/core/ArtType.h"
#include "platform/core/PathAccessor.h"
#include "platform/sdk/AIArt.h"

#include <memory>

namespace hdi::core {

class Art {
  public:
    // The host's user-attribute mask that selectArt sets: selected and fully selected.
    static constexpr AIArtUserAttr kSelectArtMask = kArtSelected | kArtFullySelected;

    // An empty wrapper.
    Art() = default;
    // Wraps the host's art; a null handle gives an empty wrapper.
    explicit Art(AIArtHandle hostArt) : art_(hostArt) {}

    AIArtHandle hostArtHandle() const { return art_; }

    // True for an empty wrapper and for art the host no longer knows (disposed).
    bool holdsNoArt() const;

    // A group's (or compound path's) first child; null when it has none.
    std::unique_ptr<Art> firstChild() const;
    // This art and each next sibling.
    ArtIterator siblingIterator() const { return ArtIterator(holdsNoArt() ? nullptr : art_); }

    ArtType artType() const;

    // The host's attributes of this art object itself (not inherited from its parents);
    // false when the host refuses the query.
    bool isLocked() const;
    bool isHidden() const;
    bool isSelected() const;

    // Marks the art selected and fully selected. False when the host refuses.
    bool selectArt();

    // Deletes the art from the document; the wrapper is empty afterwards. False when the
    // host refuses (the wrapper keeps its handle then).
    bool disposeHostArt();

    // The path operations of this art; an empty accessor when the art is not a path.
    PathAccessor pathAccessor() const;

  private:
    bool hasAttribute(AIArtUserAttr attribute) const;

    AIArtHandle art_ = nullptr;
};

} // namespace hdi::core
