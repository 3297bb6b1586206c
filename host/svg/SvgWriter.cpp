#include "host/svg/SvgWriter.h"

#include "host/svg/PathData.h"
#include "host/svg/SvgMarkup.h"
#include "host/svg/SvgText.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace host {

namespace {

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
    default:
        return {};
    }
}

class SvgWriter {
  public:
    explicit SvgWriter(const Document& document) : document_(document), source_(document.source()) {}

    // One pass over the art, which the reader numbered in the order of the source, so that
    // the edits come in the order of the text and are applied as they come.
    std::string write() {
        out_.reserve(source_.size());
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
            if (a.kind == ArtKind::path) {
                rewrite(a, pathData(a, {id}));
            } else if (a.kind == ArtKind::compoundPath) {
                const std::vector<ArtId> members = document_.children(id);
                if (members.empty())
                    remove(a);
                else
                    rewrite(a, pathData(a, members));
            }
        }
        flushRemoval();
        out_.append(source_, copied_, std::string::npos);
        return std::move(out_);
    }

  private:
    std::string describe(const Art& a) const {
        std::string what = "<";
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
                    const Vec2 v = toLocal->apply({double(p.h), -double(p.v)});
                    if (!std::isfinite(v.x) || !std::isfinite(v.y) || std::fabs(v.x) > double(FLT_MAX) ||
                        std::fabs(v.y) > double(FLT_MAX))
                        fail(element, "a coordinate leaves single precision in its user space");
                    return v;
                };
                nodes.push_back({local(s.anchor), local(s.in), local(s.out)});
            }
            appendPathData(data, nodes, path.closed);
        }
        return data;
    }

    void rewrite(const Art& a, const std::string& data) {
        const auto tag = readStartTag(source_, a.offset);
        if (!tag)
            throw std::logic_error("no start tag for " + describe(a));
        if (a.element == ElementKind::path) {
            for (const MarkupAttribute& attribute : tag->attributes)
                if (name(attribute) == "d") {
                    edit({attribute.valueBegin, attribute.valueEnd, data});
                    return;
                }
            edit({tag->nameEnd, tag->nameEnd, " d=\"" + data + "\""});
            return;
        }
        // A basic shape becomes a path: its name changes, d takes the place of its first
        // geometry attribute, and the other geometry attributes go.
        const std::string_view qualified(source_.data() + tag->nameBegin, tag->nameEnd - tag->nameBegin);
        const size_t colon = qualified.find(':');
        const size_t localBegin = colon == std::string_view::npos ? 0 : colon + 1;
        edit({tag->nameBegin + localBegin, tag->nameEnd, "path"});
        const std::vector<std::string_view> geometry = geometryAttributes(a.element);
        std::string d = " d=\"" + data + "\"";
        // A line is never filled, a path is: with the fill it would inherit or the default black.
        if (a.element == ElementKind::line && !hasOwnFill(*tag))
            d += " fill=\"none\"";
        bool placed = false;
        for (const MarkupAttribute& attribute : tag->attributes) {
            if (std::find(geometry.begin(), geometry.end(), name(attribute)) == geometry.end())
                continue;
            edit({attribute.begin, attribute.end, placed ? "" : d});
            placed = true;
        }
        if (!placed)
            edit({tag->nameEnd, tag->nameEnd, d});
        if (!tag->selfClosing) {
            const auto extent = elementExtent(source_, a.offset);
            if (!extent)
                throw std::logic_error("no end tag for " + describe(a));
            const size_t endName = extent->endTagBegin + 2;
            edit({endName + localBegin, endName + qualified.size(), "path"});
        }
    }

    bool hasOwnFill(const StartTag& tag) const {
        for (const MarkupAttribute& attribute : tag.attributes) {
            const std::string_view n = name(attribute);
            if (n == "fill")
                return true;
            if (n == "style") {
                const std::string style = decodeReferences(std::string_view(source_).substr(
                    attribute.valueBegin, attribute.valueEnd - attribute.valueBegin));
                if (styleProperty(style, "fill"))
                    return true;
            }
        }
        return false;
    }

    static bool isBlank(char c) { return c == ' ' || c == '\t'; }

    // Disposed elements that follow each other on one line go as one run, so that the line
    // is judged as a whole.
    void remove(const Art& a) {
        const auto extent = elementExtent(source_, a.offset);
        if (!extent)
            throw std::logic_error("no end for " + describe(a));
        if (removal_) {
            size_t p = removal_->end;
            while (p < a.offset && isBlank(source_[p]))
                ++p;
            if (p == a.offset) {
                removal_->end = extent->end;
                return;
            }
            flushRemoval();
        }
        removal_ = Edit{a.offset, extent->end, ""};
    }

    // An element alone on its line goes with its indentation and the line break before
    // it, so that no blank line is left. One that shares its line with a sibling (or its
    // parent's tags) goes with the blanks that separate them, so that the others keep their
    // places and the line its break.
    void flushRemoval() {
        if (!removal_)
            return;
        size_t begin = removal_->begin, end = removal_->end;
        removal_.reset();
        size_t before = begin;
        while (before > 0 && isBlank(source_[before - 1]))
            --before;
        size_t after = end;
        while (after < source_.size() && isBlank(source_[after]))
            ++after;
        const bool firstOnLine = before == 0 || source_[before - 1] == '\n' || source_[before - 1] == '\r';
        const bool lastOnLine = after == source_.size() || source_[after] == '\n' || source_[after] == '\r';
        if (firstOnLine && lastOnLine && before > 0) {
            begin = before - 1;
            if (source_[begin] == '\n' && begin > 0 && source_[begin - 1] == '\r')
                --begin;
        } else if (firstOnLine) {
            end = after; // what follows takes the element's place
        } else {
            begin = before; // the line ends, or goes on, as it did after the element
        }
        apply({begin, end, ""});
    }

    void edit(Edit e) {
        flushRemoval();
        apply(std::move(e));
    }

    void apply(const Edit& e) {
        if (e.begin < copied_)
            throw std::logic_error("overlapping edits of " + document_.name());
        out_.append(source_, copied_, e.begin - copied_);
        out_ += e.text;
        copied_ = e.end;
    }

    std::string_view name(const MarkupAttribute& attribute) const {
        return std::string_view(source_).substr(attribute.nameBegin, attribute.nameEnd - attribute.nameBegin);
    }

    const Document& document_;
    const std::string& source_;
    std::string out_;
    size_t copied_ = 0;           // the source up to here is in out_
    std::optional<Edit> removal_; // the run of disposed elements not yet applied
};

} // namespace

std::string writeSvg(const Document& document) {
    return SvgWriter(document).write();
}

} // namespace host
