/*
 * Writes a document back to SVG by splicing edits into its original source text, so everything the
 * plug-ins left alone is copied byte for byte. One SvgWriter walks the art in id order. It queues
 * a removal for each topmost disposed element and a rewrite for each changed path or compound
 * path. It then sorts the edits by start and copies the source around them. Rewritten geometry is
 * taken from document coordinates back into each element's own user space.
 */
#include "host/SvgWriter.h"

#include "host/PathData.h"
#include "host/SvgMarkup.h"
#include "host/SvgText.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <stdexcept>

namespace host {

namespace {

// Replaces source_[begin, end) with text; begin equal to end inserts, and an empty text deletes.
struct Edit {
    size_t begin;
    size_t end;
    std::string text;
};

// The attributes that hold a basic shape's geometry, which d replaces; a stray d that
// the shape ignored goes too, so that the path has one.
std::vector<std::string_view> geometryAttributes(ElementKind kind) {
    switch (kind) {
    case ElementKind::line:
        return {"x1", "y1", "x2", "y2", "d"};
    case ElementKind::polyline:
    case ElementKind::polygon:
        return {"points", "d"};
    case ElementKind::rect:
        return {"x", "y", "width", "height", "rx", "ry", "d"};
    case ElementKind::circle:
        return {"cx", "cy", "r", "d"};
    case ElementKind::ellipse:
        return {"cx", "cy", "rx", "ry", "d"};
    // Other kinds have no geometry attributes to drop, so a rewrite of them only inserts a d.
    default:
        return {};
    }
}

class SvgWriter {
  public:
    explicit SvgWriter(const Document& document) : document_(document), source_(document.source()) {}

    std::string write() {
        for (ArtId id = 0; id < document_.artCount(); ++id) {
            const Art& a = document_.art(id);
            if (a.offset == kNoOffset)
                continue; // no element of its own
            if (a.disposed) {
                // Removing the topmost disposed element removes what it contains.
                if (a.parent == kNoArt || !document_.art(a.parent).disposed)
                    remove(a);
                continue;
            }
            if (!a.changed)
                continue;
            // Changed art of any other kind gets no edit and keeps its source text.
            if (a.kind == ArtKind::path) {
                rewrite(a, pathData(a, {id}));
            } else if (a.kind == ArtKind::compoundPath) {
                // A compound path's d is built from its children; with none left, the element
                // itself is removed.
                const std::vector<ArtId> members = document_.children(id);
                if (members.empty())
                    remove(a);
                else
                    rewrite(a, pathData(a, members));
            }
        }
        // Edits were queued in art order, not source order; after sorting, each must start at or
        // after the previous one's end, and an overlap throws.
        std::sort(edits_.begin(), edits_.end(),
                  [](const Edit& l, const Edit& r) { return l.begin < r.begin; });
        std::string out;
        out.reserve(source_.size());
        size_t pos = 0;
        for (const Edit& e : edits_) {
            if (e.begin < pos)
                throw std::logic_error("overlapping edits of " + document_.name());
            // Copies the untouched stretch since the last edit, then the replacement.
            out.append(source_, pos, e.begin - pos);
            out += e.text;
            pos = e.end;
        }
        // The rest after the final edit; with no edits the output equals the source.
        out.append(source_, pos, std::string::npos);
        return out;
    }

  private:
    std::string describe(const Art& a) const {
        std::string what = "<";
        // Names the element by tag and id, or by tag and line when it has no id, for the failure
        // messages.
        if (auto tag = readStartTag(source_, a.offset))
            what += source_.substr(tag->nameBegin, tag->nameEnd - tag->nameBegin);
        what += ">";
        if (!a.id.empty())
            return what + " id=\"" + a.id + "\"";
        return what + " on line " + std::to_string(positionOf(source_, a.offset).line);
    }

    [[noreturn]] void fail(const Art& a, const std::string& why) const {
        throw std::runtime_error(document_.name() + ": cannot write " + describe(a) + ": " + why);
    }

    // The members' geometry in the element's user space: y back to SVG's direction,
    // then through the inverse of the element's transforms.
    std::string pathData(const Art& element, const std::vector<ArtId>& members) const {
        // The element's full transform; identity is not inverted, and a singular one fails the
        // write.
        const Transform& ctm = document_.transforms().at(element.transform);
        std::optional<Transform> toLocal = Transform{};
        if (!ctm.isIdentity())
            toLocal = ctm.inverse();
        if (!toLocal)
            fail(element, "its transform is singular");
        std::string data;
        std::vector<PathNode> nodes;
        for (ArtId id : members) {
            const Art& path = document_.art(id);
            nodes.clear();
            nodes.reserve(path.segments.size());
            for (const SegPoint& s : path.segments) {
                auto local = [&](Point p) {
                    // Example: with an identity transform, anchor (10, 20) becomes (10, -20),
                    // since SVG's y grows downward.
                    const Vec2 v = toLocal->apply({double(p.h), -double(p.v)});
                    // Infinite, NaN or beyond-FLT_MAX results fail the write rather than produce
                    // unreadable data.
                    if (!std::isfinite(v.x) || !std::isfinite(v.y) || std::fabs(v.x) > double(FLT_MAX) ||
                        std::fabs(v.y) > double(FLT_MAX))
                        fail(element, "a coordinate leaves single precision in its user space");
                    return v;
                };
                // Anchor, in and out handles are each converted the same way.
                nodes.push_back({local(s.anchor), local(s.in), local(s.out)});
            }
            // Members are appended one after another into one d string, each closed or open as its
            // art is.
            appendPathData(data, nodes, path.closed);
        }
        return data;
    }

    void rewrite(const Art& a, const std::string& data) {
        const auto tag = readStartTag(source_, a.offset);
        if (!tag)
            throw std::logic_error("no start tag for " + describe(a));
        // A path keeps its element: an existing d value is replaced in place, otherwise d is
        // inserted right after the tag name.
        if (a.element == ElementKind::path) {
            for (const MarkupAttribute& attribute : tag->attributes)
                if (name(attribute) == "d") {
                    edits_.push_back({attribute.valueBegin, attribute.valueEnd, data});
                    return;
                }
            edits_.push_back({tag->nameEnd, tag->nameEnd, " d=\"" + data + "\""});
            return;
        }
        // A basic shape becomes a path: its name changes, d takes the place of its first
        // geometry attribute, and the other geometry attributes go.
        const std::string_view qualified(source_.data() + tag->nameBegin, tag->nameEnd - tag->nameBegin);
        // Example: for "svg:rect" the colon is at 3, so localBegin is 4 and only "rect" becomes
        // "path", keeping the prefix.
        const size_t colon = qualified.find(':');
        const size_t localBegin = colon == std::string_view::npos ? 0 : colon + 1;
        edits_.push_back({tag->nameBegin + localBegin, tag->nameEnd, "path"});
        const std::vector<std::string_view> geometry = geometryAttributes(a.element);
        bool placed = false;
        for (const MarkupAttribute& attribute : tag->attributes) {
            if (std::find(geometry.begin(), geometry.end(), name(attribute)) == geometry.end())
                continue;
            // The first geometry attribute's text becomes d, with the leading space d needs, and
            // each later one is replaced by nothing.
            edits_.push_back({attribute.begin, attribute.end, placed ? "" : " d=\"" + data + "\""});
            placed = true;
        }
        // A shape with none of its geometry attributes still gets a d after its name.
        if (!placed)
            edits_.push_back({tag->nameEnd, tag->nameEnd, " d=\"" + data + "\""});
        if (!tag->selfClosing) {
            const auto extent = elementExtent(source_, a.offset);
            if (!extent)
                throw std::logic_error("no end tag for " + describe(a));
            // Skips the two characters "</"; the end tag's local name is renamed as well, using
            // the start tag's name length.
            const size_t endName = extent->endTagBegin + 2;
            edits_.push_back({endName + localBegin, endName + qualified.size(), "path"});
        }
    }

    void remove(const Art& a) {
        const auto extent = elementExtent(source_, a.offset);
        if (!extent)
            throw std::logic_error("no end for " + describe(a));
        // The line's indentation and the line break before it go too, so that no blank line is left.
        size_t begin = a.offset;
        // Example: for "\n  <rect/>", begin moves back over the two spaces and the \n, and a \r
        // before the \n goes too, as does a lone \r; when anything else precedes the spaces, begin
        // stays at the element and the indentation is kept.
        size_t p = begin;
        while (p > 0 && (source_[p - 1] == ' ' || source_[p - 1] == '\t'))
            --p;
        if (p > 0 && source_[p - 1] == '\n') {
            --p;
            if (p > 0 && source_[p - 1] == '\r')
                --p;
            begin = p;
        } else if (p > 0 && source_[p - 1] == '\r') {
            begin = p - 1;
        }
        // extent->end closes the removed range, so the element's content and end tag go with it.
        edits_.push_back({begin, extent->end, ""});
    }

    std::string_view name(const MarkupAttribute& attribute) const {
        return std::string_view(source_).substr(attribute.nameBegin, attribute.nameEnd - attribute.nameBegin);
    }

    const Document& document_;
    // A reference to the document's source, so the document must outlive the writer.
    const std::string& source_;
    std::vector<Edit> edits_;
};

} // namespace

// Each call builds a fresh writer, so edits never carry over between writes.
std::string writeSvg(const Document& document) {
    return SvgWriter(document).write();
}

} // namespace host
