/*
 * Wraps a host art handle and answers every query through the host's art suite. Each method first
 * asks holdsNoArt, so an empty or disposed handle gives unknown, false or null. A host call that
 * reports an error is treated the same way.
 */
#include "platform/core/Art.h"

#include "platform/core/SuiteNames.h"

namespace hdi::core {

static_assert(Art::kSelectArtMask == 9, "the host's mask for selected and fully selected");

bool Art::holdsNoArt() const {
    // The null test comes first, so ValidArt is never asked about a null handle.
    return art_ == nullptr || !suite<AIArtSuite>().ValidArt(art_);
}

std::unique_ptr<Art> Art::firstChild() const {
    if (holdsNoArt())
        return nullptr;
    AIArtHandle child = nullptr;
    // A call that succeeds but leaves child null also gives null.
    if (suite<AIArtSuite>().GetArtFirstChild(art_, &child) != kSPNoError || !child)
        return nullptr;
    return std::make_unique<Art>(child);
}

ArtType Art::artType() const {
    if (holdsNoArt())
        return ArtType::unknown;
    AIArtType type = kUnknownArt;
    if (suite<AIArtSuite>().GetArtType(art_, &type) != kSPNoError)
        return ArtType::unknown;
    switch (type) {
    case kGroupArt:
        return ArtType::group;
    case kPathArt:
        return ArtType::path;
    case kCompoundPathArt:
        return ArtType::compoundPath;
    case kOtherArt:
        return ArtType::other;
    // Any other host type code maps to unknown, not to other.
    default:
        return ArtType::unknown;
    }
}

bool Art::hasAttribute(AIArtUserAttr attribute) const {
    if (holdsNoArt())
        return false;
    // The attribute is both the mask of the query and the bit tested, so other bits in the result
    // cannot make the answer true.
    AIArtUserAttr attributes = 0;
    if (suite<AIArtSuite>().GetArtUserAttr(art_, attribute, &attributes) != kSPNoError)
        return false;
    return (attributes & attribute) != 0;
}

bool Art::isLocked() const {
    return hasAttribute(kArtLocked);
}

bool Art::isHidden() const {
    return hasAttribute(kArtHidden);
}

bool Art::isSelected() const {
    return hasAttribute(kArtSelected);
}

bool Art::selectArt() {
    if (holdsNoArt())
        return false;
    // Passing kSelectArtMask as both the bits to change and their values sets both bits.
    return suite<AIArtSuite>().SetArtUserAttr(art_, kSelectArtMask, kSelectArtMask) == kSPNoError;
}

bool Art::disposeHostArt() {
    if (holdsNoArt())
        return false;
    if (suite<AIArtSuite>().DisposeArt(art_) != kSPNoError)
        return false;
    // The handle is cleared only after the host succeeds, so a refused disposal keeps it for
    // another try.
    art_ = nullptr;
    return true;
}

PathAccessor Art::pathAccessor() const {
    // Art that is not a path, including an empty wrapper (unknown), gets an accessor over a null
    // handle.
    return PathAccessor(artType() == ArtType::path ? art_ : nullptr);
}

} // namespace hdi::core
