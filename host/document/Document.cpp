/*
 * Implements the art tree as one vector of Art linked by index: parent, first and last child, and
 * previous and next sibling. Disposal unlinks art rather than erasing it, so every id stays put.
 * Path edits go through livePath and changedGeometry, which keep the changed flags the writer
 * reads; an edit that would change nothing returns early and leaves them alone. Selection comes in
 * two sets: the command-line ones ignore hidden and locked art, while the person ones skip such
 * art and everything in it. Every walk uses an explicit stack or the sibling links, not recursion.
 */
#include "host/document/Document.h"

#include "host/svg/SvgMarkup.h"
#include "platform/sdk/AIPath.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <unordered_map>

namespace host {

namespace {
// Starts at 1 and is shared by every document, which is what gives each one a distinct, nonzero
// serial.
std::atomic<uint32_t> nextSerial{1};

// setAttributes masks with this set, so no other bit is ever changed through it.
constexpr AIArtUserAttr kKnownAttributes = kArtSelected | kArtLocked | kArtHidden | kArtFullySelected;
constexpr AIArtUserAttr kSelection = kArtSelected | kArtFullySelected;

const char* kindName(ArtKind kind) {
    switch (kind) {
    case ArtKind::group:
        return "group";
    case ArtKind::path:
        return "path";
    case ArtKind::compoundPath:
        return "compound path";
    case ArtKind::other:
        return "other art";
    }
    // Reached only by an ArtKind value outside the four names.
    return "art";
}
} // namespace

// transforms_ starts with the identity at index 0, which is the default Art::transform and what
// addTransform returns for an identity.
Document::Document(std::string name, std::string source)
    : serial_(nextSerial.fetch_add(1)), name_(std::move(name)),
      source_(std::move(source)), transforms_{Transform{}} {}

bool Document::layerVisible(size_t layer) const {
    // Reads only the layer group's own flag; layers_.at throws std::out_of_range for a bad layer
    // index.
    return (art(layers_.at(layer).group).attributes & kArtHidden) == 0;
}

bool Document::layerEditable(size_t layer) const {
    return (art(layers_.at(layer).group).attributes & kArtLocked) == 0;
}

bool Document::layerHasSelectedArt(size_t layer) const {
    // Depth first through the tree's own links, first child to last: nothing is copied,
    // and the walk stops at the first selected art.
    const ArtId top = layers_.at(layer).group;
    // The top group's own attributes are not looked at. Disposed art is unlinked from its parent,
    // so this walk only meets live art.
    ArtId at = art(top).firstChild;
    while (at != kNoArt) {
        const Art& a = art_[at];
        if (a.attributes & kArtSelected)
            return true;
        if (a.firstChild != kNoArt) {
            at = a.firstChild;
            continue;
        }
        // On to the next sibling of this art or of the nearest ancestor below the top.
        while (at != top && art_[at].next == kNoArt)
            at = art_[at].parent;
        // Example: with top T holding A (which holds A1) and then B, the walk goes A, A1, climbs
        // to A, moves to B, climbs to T and stops.
        at = at == top ? kNoArt : art_[at].next;
    }
    return false;
}

void Document::noArt(ArtId id) const {
    throw std::out_of_range("no art " + std::to_string(id) + " in " + name_);
}

ArtId Document::find(std::string_view id) const {
    // Art without an id never matches, even when the search is also empty.
    if (id.empty())
        return kNoArt;
    for (ArtId i = 0; i < art_.size(); ++i)
        if (!art_[i].disposed && art_[i].id == id)
            return i;
    return kNoArt;
}

std::vector<ArtId> Document::children(ArtId id) const {
    std::vector<ArtId> result;
    // Only live children appear, because dispose unlinks art from its parent's list.
    for (ArtId child = art(id).firstChild; child != kNoArt; child = art_[child].next)
        result.push_back(child);
    return result;
}

Art& Document::livePath(ArtId id) {
    if (!isLive(id))
        throw std::invalid_argument("no live art " + std::to_string(id) + " in " + name_);
    Art& a = art_[id];
    if (a.kind != ArtKind::path)
        throw std::invalid_argument(std::string("the art is a ") + kindName(a.kind) + ", not a path");
    return a;
}

void Document::changedGeometry(Art& path) {
    path.changed = true;
    // Members of a compound path share its element, so the compound path must be rewritten too.
    if (path.parent != kNoArt && art_[path.parent].kind == ArtKind::compoundPath)
        art_[path.parent].changed = true;
}

void Document::setSegments(ArtId id, size_t start, std::span<const SegPoint> segments) {
    Art& path = livePath(id);
    // Written as a subtraction so that start plus size cannot overflow. For example, a path of 10
    // with start 8 and 3 seg points fails here, since 3 > 10 - 8.
    if (start > path.segments.size() || segments.size() > path.segments.size() - start)
        throw std::out_of_range("seg points " + std::to_string(start) + " .. " +
                                std::to_string(start + segments.size()) + " lie outside a path of " +
                                std::to_string(path.segments.size()));
    // Equal data returns here before anything is marked, so rewriting a path with its own seg
    // points leaves its source text as read.
    if (std::equal(segments.begin(), segments.end(), path.segments.begin() + std::ptrdiff_t(start)))
        return;
    std::copy(segments.begin(), segments.end(), path.segments.begin() + std::ptrdiff_t(start));
    changedGeometry(path);
}

void Document::setSegmentCount(ArtId id, size_t count) {
    Art& path = livePath(id);
    if (count > size_t(kAIMaxPathSegments))
        throw std::out_of_range("a path holds at most " + std::to_string(kAIMaxPathSegments) + " seg points");
    if (count == path.segments.size())
        return;
    // Growing appends default seg points: all coordinates 0 and not corners.
    path.segments.resize(count);
    changedGeometry(path);
}

void Document::deleteSegments(ArtId id, size_t start, size_t count) {
    Art& path = livePath(id);
    if (start > path.segments.size() || count > path.segments.size() - start)
        throw std::out_of_range("seg points " + std::to_string(start) + " .. " +
                                std::to_string(start + count) + " lie outside a path of " +
                                std::to_string(path.segments.size()));
    // Checked after the range test, so a zero count with start equal to the size is accepted.
    if (count == 0)
        return;
    const auto first = path.segments.begin() + std::ptrdiff_t(start);
    path.segments.erase(first, first + std::ptrdiff_t(count));
    changedGeometry(path);
}

void Document::setClosed(ArtId id, bool closed) {
    Art& path = livePath(id);
    if (path.closed == closed)
        return;
    path.closed = closed;
    changedGeometry(path);
}

void Document::reverse(ArtId id) {
    Art& path = livePath(id);
    std::vector<SegPoint>& segments = path.segments;
    const size_t n = segments.size();
    // A path that reads the same both ways is left as it is (and unchanged); that shows
    // at once for almost every path, without a copy.
    const auto mirrored = [&](size_t k) {
        const SegPoint& a = segments[k];
        const SegPoint& b = segments[n - 1 - k];
        return a.anchor == b.anchor && a.in == b.out && a.out == b.in && a.corner == b.corner;
    };
    size_t k = 0;
    // Checks the first ceil(n/2) positions against their mirrors. When n is odd, the middle seg
    // point is checked against itself and so needs in equal to out. An empty path passes at once.
    while (k < n / 2 + n % 2 && mirrored(k))
        ++k;
    if (k == n / 2 + n % 2)
        return;
    std::reverse(segments.begin(), segments.end());
    // Reversing the direction of travel turns each incoming handle into the outgoing one.
    for (SegPoint& s : segments)
        std::swap(s.in, s.out);
    changedGeometry(path);
}

void Document::setAttributes(ArtId id, AIArtUserAttr which, AIArtUserAttr values) {
    if (!isLive(id))
        throw std::invalid_argument("no live art " + std::to_string(id) + " in " + name_);
    which &= kKnownAttributes;
    // Example: with which set to selected and locked and values set to locked, selected is
    // cleared, locked is set, and hidden is kept.
    art_[id].attributes = (art_[id].attributes & ~which) | (values & which);
}

void Document::dispose(ArtId id) {
    if (!isLive(id))
        throw std::invalid_argument("no live art " + std::to_string(id) + " in " + name_);
    Art& a = art_[id];
    if (a.parent == kNoArt)
        throw std::invalid_argument("a layer's top-level group cannot be disposed");
    // Unlink from the parent's children.
    if (a.previous != kNoArt)
        art_[a.previous].next = a.next;
    else
        art_[a.parent].firstChild = a.next;
    // Together with the test above, this relinks both neighbours, or the parent's first and last
    // child, so sibling walks skip the art.
    if (a.next != kNoArt)
        art_[a.next].previous = a.previous;
    else
        art_[a.parent].lastChild = a.previous;
    if (art_[a.parent].kind == ArtKind::compoundPath)
        art_[a.parent].changed = true;
    // An empty group also takes this branch.
    if (a.firstChild == kNoArt) {
        a.disposed = true; // a path: nothing within it
        return;
    }
    // Only the disposed flag is set below. The descendants keep their links to one another, but
    // nothing live links to them any more.
    std::vector<ArtId> pending{id};
    while (!pending.empty()) {
        Art& d = art_[pending.back()];
        pending.pop_back();
        d.disposed = true;
        for (ArtId child = d.firstChild; child != kNoArt; child = art_[child].next)
            pending.push_back(child);
    }
}

void Document::markChanged(ArtId id) {
    changedGeometry(livePath(id));
}

void Document::deselectAll() {
    // Runs over disposed art as well as live art.
    for (Art& a : art_)
        a.attributes &= ~kSelection;
}

void Document::selectAllPaths() {
    // Hidden and locked paths are selected too; only members of compound paths are left out.
    for (Art& a : art_)
        if (!a.disposed && a.kind == ArtKind::path && art_[a.parent].kind != ArtKind::compoundPath)
            a.attributes |= kSelection;
}

void Document::setSelectedWithin(ArtId id, bool selected) {
    // No liveness, hidden or locked test here; the one caller passes only live art.
    std::vector<ArtId> pending{id};
    while (!pending.empty()) {
        Art& a = art_[pending.back()];
        pending.pop_back();
        if (selected)
            a.attributes |= kSelection;
        else
            a.attributes &= ~kSelection;
        for (ArtId child = a.firstChild; child != kNoArt; child = art_[child].next)
            pending.push_back(child);
    }
}

std::string_view Document::unselectableBecause(ArtId id) const {
    if (!isLive(id))
        throw std::invalid_argument("no live art " + std::to_string(id) + " in " + name_);
    AIArtUserAttr above = 0;
    // Gathers the flags of the art and of every ancestor up to its layer group, so a hidden layer
    // makes all of its art hidden.
    for (ArtId a = id; a != kNoArt; a = art_[a].parent)
        above |= art_[a].attributes;
    if (above & kArtHidden)
        return "hidden";
    if (above & kArtLocked)
        return "locked";
    return {};
}

void Document::selectSelectableWithin(ArtId id) {
    std::vector<ArtId> pending;
    selectSelectableWithin(id, pending);
}

void Document::selectSelectableWithin(ArtId id, std::vector<ArtId>& pending) {
    // Resets a reused list to just this art.
    pending.assign(1, id);
    while (!pending.empty()) {
        Art& a = art_[pending.back()];
        pending.pop_back();
        // A hidden or locked art is neither selected nor entered, so nothing inside it gets
        // selected.
        if (a.attributes & (kArtHidden | kArtLocked))
            continue;
        a.attributes |= kSelection;
        for (ArtId child = a.firstChild; child != kNoArt; child = art_[child].next)
            pending.push_back(child);
    }
}

void Document::selectAll() {
    std::vector<ArtId> pending; // one for all the walks
    for (const Layer& layer : layers_) {
        // The layer group itself is never selected; a hidden or locked layer is passed over whole.
        const Art& group = art_[layer.group];
        if (group.attributes & (kArtHidden | kArtLocked))
            continue;
        for (ArtId child = group.firstChild; child != kNoArt; child = art_[child].next)
            selectSelectableWithin(child, pending);
    }
}

void Document::selectAsPerson(ArtId id) {
    // The ancestors are checked here; the walk below handles hidden or locked art further down.
    if (const std::string_view why = unselectableBecause(id); !why.empty())
        throw std::invalid_argument("the art is " + std::string(why));
    selectSelectableWithin(id);
}

std::vector<std::string> Document::selectByIds(std::span<const std::string> ids) {
    std::unordered_map<std::string_view, ArtId> byId;
    // The keys are views into the art's own strings, which stay put because only attributes change
    // below. emplace keeps the lowest index for a repeated id, the same art that find returns.
    for (ArtId i = 0; i < art_.size(); ++i)
        if (!art_[i].disposed && !art_[i].id.empty())
            byId.emplace(art_[i].id, i);
    std::vector<std::string> missing;
    for (const std::string& id : ids) {
        auto it = byId.find(id);
        // A requested id that is missing is reported once for each time it is listed.
        if (it == byId.end())
            missing.push_back(id);
        else
            setSelectedWithin(it->second, true);
    }
    return missing;
}

std::string Document::summary() const {
    size_t counts[5] = {};
    size_t selected = 0;
    for (ArtId i = 0; i < art_.size(); ++i) {
        const Art& a = art_[i];
        if (a.disposed || a.parent == kNoArt)
            continue; // layer groups are counted as layers
        ++counts[size_t(a.kind)];
        // Art that is only partly selected counts too, since only kArtSelected is tested.
        if (a.attributes & kArtSelected)
            ++selected;
    }
    auto count = [](size_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    return name_ + ": " + count(layers_.size(), "layer", "layers") + ", " +
           count(counts[size_t(ArtKind::path)], "path", "paths") + ", " +
           count(counts[size_t(ArtKind::compoundPath)], "compound path", "compound paths") + ", " +
           count(counts[size_t(ArtKind::group)], "group", "groups") + ", " +
           std::to_string(counts[size_t(ArtKind::other)]) + " other art, " + std::to_string(selected) +
           " selected";
}

std::string Document::outline() const {
    std::string out;
    auto flags = [](AIArtUserAttr attributes) {
        std::string f;
        // Selected without fully selected reads as "partly selected". substr(1) drops the leading
        // space, so a locked, fully selected art shows " [selected locked]".
        if (attributes & kArtSelected)
            f += attributes & kArtFullySelected ? " selected" : " partly selected";
        if (attributes & kArtLocked)
            f += " locked";
        if (attributes & kArtHidden)
            f += " hidden";
        return f.empty() ? f : " [" + f.substr(1) + "]";
    };
    for (size_t l = 0; l < layers_.size(); ++l) {
        const Art& group = art_[layers_[l].group];
        out += "layer " + std::to_string(l + 1);
        if (!layers_[l].name.empty())
            out += " \"" + layers_[l].name + "\"";
        // The layer line shows only locked and hidden, never selection.
        out += flags(group.attributes & (kArtLocked | kArtHidden)) + "\n";
        // Depth-first with explicit depths, so deep nesting costs no stack.
        std::vector<std::pair<ArtId, size_t>> pending;
        // The children are pushed last to first so that they pop off the stack first to last.
        for (ArtId c = group.lastChild; c != kNoArt; c = art_[c].previous)
            pending.push_back({c, 1});
        while (!pending.empty()) {
            auto [id, depth] = pending.back();
            pending.pop_back();
            const Art& a = art_[id];
            out.append(2 * depth, ' ');
            out += kindName(a.kind);
            // Other art names its element by the tag read back from the source at its offset.
            if (a.kind == ArtKind::other && a.offset != kNoOffset)
                if (auto tag = readStartTag(source_, a.offset))
                    out += " <" + source_.substr(tag->nameBegin, tag->nameEnd - tag->nameBegin) + ">";
            if (!a.id.empty())
                out += " #" + a.id;
            if (a.kind == ArtKind::path)
                out += std::string(": ") + (a.closed ? "closed" : "open") + ", " +
                       std::to_string(a.segments.size()) +
                       (a.segments.size() == 1 ? " seg point" : " seg points");
            out += flags(a.attributes) + "\n";
            for (ArtId c = a.lastChild; c != kNoArt; c = art_[c].previous)
                pending.push_back({c, depth + 1});
        }
    }
    return out;
}

ArtId Document::addArt(ArtId parent, Art a) {
    // Ids are indexes, so the cap keeps each one below kMaxArt, as handles require.
    if (art_.size() >= kMaxArt)
        throw std::length_error("a document holds at most " + std::to_string(kMaxArt) + " art objects");
    const ArtId id = static_cast<ArtId>(art_.size());
    a.parent = parent;
    a.firstChild = a.lastChild = a.next = a.previous = kNoArt;
    // New art goes after the parent's current last child. A parent of kNoArt makes a root, which
    // is how a layer's top-level group is added.
    if (parent != kNoArt) {
        // at throws std::out_of_range for a parent outside the document.
        Art& p = art_.at(parent);
        a.previous = p.lastChild;
        if (p.lastChild != kNoArt)
            art_[p.lastChild].next = id;
        else
            p.firstChild = id;
        p.lastChild = id;
    }
    art_.push_back(std::move(a));
    return id;
}

void Document::moveLayerToEnd(size_t layer) {
    Layer moved = std::move(layers_.at(layer));
    // Every layer after the moved one drops one index.
    layers_.erase(layers_.begin() + std::ptrdiff_t(layer));
    layers_.push_back(std::move(moved));
}

uint32_t Document::addTransform(const Transform& transform) {
    // Identities share index 0, while any other transform is appended as a new entry even if it
    // repeats an earlier one.
    if (transform.isIdentity())
        return 0;
    transforms_.push_back(transform);
    return static_cast<uint32_t>(transforms_.size() - 1);
}

} // namespace host
