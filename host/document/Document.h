#pragma once
// A document as the host keeps it: layers of art trees (groups, paths, compound paths,
// other art) with their user attributes, paths as seg points in single precision with y
// growing upward, and what ties each art object to its element in the SVG it was read
// from, so that writing it back changes only what changed.
#include "host/svg/Transform.h"
#include "platform/sdk/AIArt.h"
#include "platform/sdk/AIDocument.h"
#include "platform/sdk/AILayer.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct Point {
    float h = 0;
    float v = 0;
    bool operator==(const Point&) const = default;
};

struct SegPoint {
    Point anchor, in, out;
    bool corner = false;
    bool operator==(const SegPoint&) const = default;
};

enum class ArtKind : int16_t {
    group = kGroupArt,
    path = kPathArt,
    compoundPath = kCompoundPathArt,
    other = kOtherArt,
};

// The element an art object was read from, which decides how a change is written back.
enum class ElementKind : uint8_t { none, group, path, line, polyline, polygon, rect, circle, ellipse, other };

// Art is named by its index in the document; an index is never reused, so a disposed
// art object's id (and handle) stays stale for the document's life.
using ArtId = uint32_t;
inline constexpr ArtId kNoArt = UINT32_MAX;
inline constexpr size_t kNoOffset = SIZE_MAX;
// Ids stay below this so that a handle can tell art from layers and documents.
inline constexpr size_t kMaxArt = 0x7FFFFFFE;

struct Art {
    ArtKind kind = ArtKind::other;
    ElementKind element = ElementKind::none;
    bool disposed = false;
    // The geometry differs from the file (for a compound path: a member changed or went).
    bool changed = false;
    bool closed = false;
    AIArtUserAttr attributes = 0;
    ArtId parent = kNoArt;
    ArtId firstChild = kNoArt;
    ArtId lastChild = kNoArt;
    ArtId next = kNoArt;
    ArtId previous = kNoArt;
    // Index into Document::transforms(): from the element's user space to the root's.
    uint32_t transform = 0;
    // Offset of the '<' of its element in the source; kNoOffset for a layer group of the
    // implicit layer and for the members of a compound path, which share its element.
    size_t offset = kNoOffset;
    std::string id; // the element's id attribute, decoded
    std::vector<SegPoint> segments;
};

struct Layer {
    ArtId group = kNoArt; // the layer's top-level group; its children are the layer's art
    std::string name;     // the group's label or id; empty for the implicit layer
};

class Document {
  public:
    // source: the SVG text the document was read from (kept to write it back).
    Document(std::string name, std::string source);

    // Unique in the process for the document's life, never 0: handles carry it.
    uint32_t serial() const { return serial_; }
    const std::string& name() const { return name_; }
    const std::string& source() const { return source_; }

    // Layers, first (topmost) to last.
    const std::vector<Layer>& layers() const { return layers_; }
    bool layerVisible(size_t layer) const;
    bool layerEditable(size_t layer) const;
    // Whether any art on the layer, at any depth, is selected.
    bool layerHasSelectedArt(size_t layer) const;

    // Every art object ever read, disposed ones included; ids index it.
    size_t artCount() const { return art_.size(); }
    bool isLive(ArtId id) const { return id < art_.size() && !art_[id].disposed; }
    // Throws std::out_of_range for an id outside the document. Inline: every suite call
    // on art reads it.
    const Art& art(ArtId id) const {
        if (id >= art_.size())
            noArt(id);
        return art_[id];
    }
    // The live art whose element has this id, or kNoArt.
    ArtId find(std::string_view id) const;
    // The art's live children, in order.
    std::vector<ArtId> children(ArtId id) const;

    // Editing. Each throws std::invalid_argument for art that is not a live path (or
    // cannot be disposed) and std::out_of_range for a range outside the path; a change
    // of geometry marks the path changed.
    void setSegments(ArtId path, size_t start, std::span<const SegPoint> segments);
    void setSegmentCount(ArtId path, size_t count);
    void deleteSegments(ArtId path, size_t start, size_t count);
    void setClosed(ArtId path, bool closed);
    void reverse(ArtId path);
    // Sets the attributes in which to those of values.
    void setAttributes(ArtId id, AIArtUserAttr which, AIArtUserAttr values);
    // Removes the art and everything in it; a layer's top-level group cannot go.
    void dispose(ArtId id);
    // Makes the writer rewrite the path's geometry although it is unchanged.
    void markChanged(ArtId path);

    // Selection, as the command line sets it: selected and fully selected together.
    void deselectAll();
    // Every path that is not a member of a compound path.
    void selectAllPaths();
    // The art with these ids and everything in it; returns the ids that name no live art.
    std::vector<std::string> selectByIds(std::span<const std::string> ids);

    // Selection as a person makes it, who can select only art that is visible and
    // unlocked, itself and in every group and layer above it.
    // Why a person cannot select the live art: "hidden" or "locked" (hidden first when
    // both); empty when they can.
    std::string_view unselectableBecause(ArtId id) const;
    // Select All: every piece of art a person can select (paths, compound paths, groups and
    // other art alike), and nothing else.
    void selectAll();
    // A click on the art: it and what a person can select in it. Throws
    // std::invalid_argument for art a person cannot select.
    void selectAsPerson(ArtId id);

    // One line: layer and art counts.
    std::string summary() const;
    // The layers and their art trees, one art object a line.
    std::string outline() const;

    // Building, for the reader.
    ArtId addArt(ArtId parent, Art art);
    void addLayer(Layer layer) { layers_.push_back(std::move(layer)); }
    void moveLayerToEnd(size_t layer);
    uint32_t addTransform(const Transform& transform);
    const std::vector<Transform>& transforms() const { return transforms_; }

  private:
    [[noreturn]] void noArt(ArtId id) const;
    Art& livePath(ArtId id);
    void changedGeometry(Art& path);
    void setSelectedWithin(ArtId id, bool selected);
    void selectSelectableWithin(ArtId id);
    // The same with the caller's list of art still to walk, which it may reuse.
    void selectSelectableWithin(ArtId id, std::vector<ArtId>& pending);

    uint32_t serial_;
    std::string name_;
    std::string source_;
    std::vector<Art> art_;
    std::vector<Layer> layers_;
    std::vector<Transform> transforms_;
};

} // namespace host
