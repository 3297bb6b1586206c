#include "host/svg/SvgReader.h"

#include "host/svg/EncodingCheck.h"
#include "host/svg/InputError.h"
#include "host/svg/InternalEntities.h"
#include "host/svg/PathData.h"
#include "host/svg/ReferencedIds.h"
#include "host/svg/SvgText.h"
#include "platform/sdk/AIPath.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>
#include <optional>
#include <unordered_map>

namespace host {

namespace {

// A seg point whose handles turn by less than this (as the sine of the angle) is smooth.
constexpr double kSmoothSine = 1e-6;

bool inFloatRange(double v) {
    return std::isfinite(v) && std::fabs(v) <= double(FLT_MAX);
}

bool isCorner(Vec2 anchor, Vec2 in, Vec2 out) {
    if (in == anchor || out == anchor)
        return true;
    const double ux = anchor.x - in.x, uy = anchor.y - in.y;
    const double wx = out.x - anchor.x, wy = out.y - anchor.y;
    const double cross = ux * wy - uy * wx;
    const double dot = ux * wx + uy * wy;
    return !(dot > 0 && std::fabs(cross) <= kSmoothSine * std::hypot(ux, uy) * std::hypot(wx, wy));
}

// A subpath in the root's user space, y negated, in single precision; false when a
// coordinate does not fit a float or the subpath has more seg points than a host path.
bool toSegments(const Subpath& subpath, const Transform& ctm, std::vector<SegPoint>& out) {
    if (subpath.nodes.size() > size_t(kAIMaxPathSegments))
        return false;
    out.clear();
    out.reserve(subpath.nodes.size());
    for (const PathNode& node : subpath.nodes) {
        const Vec2 a = ctm.apply(node.anchor), i = ctm.apply(node.in), o = ctm.apply(node.out);
        for (double v : {a.x, a.y, i.x, i.y, o.x, o.y})
            if (!inFloatRange(v))
                return false;
        auto host = [](Vec2 p) { return Point{static_cast<float>(p.x), static_cast<float>(-p.y)}; };
        out.push_back({host(a), host(i), host(o), isCorner(a, i, o)});
    }
    return true;
}

constexpr std::string_view kSvgNamespace = "http://www.w3.org/2000/svg";

// An element's qualified name split at its colon; an empty prefix for an unprefixed name.
struct QualifiedName {
    std::string_view prefix;
    std::string_view local;
};

QualifiedName split(std::string_view qualified) {
    const size_t colon = qualified.find(':');
    if (colon == std::string_view::npos)
        return {{}, qualified};
    // ":name" is no name of a namespace: its prefix is the colon, which nothing binds.
    return {qualified.substr(0, std::max<size_t>(colon, 1)), qualified.substr(colon + 1)};
}

// What a namespace declaration names, as far as the reader needs to know.
enum class NamespaceName : uint8_t {
    unknown, // an entity that the file does not declare, or one that names itself again
    none,    // the empty name, which undeclares
    svg,
    other,
};

// Namespace names as declarations write them: with character references, and with the
// entities of the document's internal subset that an editor's export names them with
// (xmlns="&ns_svg;"). A name is never built longer than it takes to tell SVG's from another,
// or to show it in a message.
class NamespaceNames {
  public:
    // The document type's text, whose internal subset may declare those entities.
    void setDoctype(std::string_view doctype) { entities_ = InternalEntities(doctype); }

    NamespaceName of(pugi::xml_attribute declaration) {
        const std::string_view raw = declaration.value();
        if (raw.find('&') == std::string_view::npos)
            return raw.empty()            ? NamespaceName::none
                   : raw == kSvgNamespace ? NamespaceName::svg
                                          : NamespaceName::other;
        const Expansion name = entities_.expand(raw, kSvgNamespace.size() + 1);
        if (!name.known)
            return NamespaceName::unknown;
        if (name.length == 0)
            return NamespaceName::none;
        return name.head == kSvgNamespace ? NamespaceName::svg : NamespaceName::other;
    }

    // The name as a message shows it, in quotes; see printable.
    std::string shown(pugi::xml_attribute declaration) {
        const Expansion name = entities_.expand(declaration.value(), kShownBytes);
        const PrintableText text = printable(name.head, name.length);
        return "\"" + text.text + "\"" + text.cut;
    }

  private:
    InternalEntities entities_;
};

// The prefixes in scope where the reader stands: those bound by the groups that the walk is
// in and by the element it reads, each prefix's innermost binding found at once. The default
// namespace is not kept here: it is one flag, which the walk's frames carry.
class Namespaces {
  public:
    explicit Namespaces(NamespaceNames& names) : names_(names) {}

    // Binds a prefix for the element being read and, when it is a group, its content.
    // xmlns:p="" undeclares the prefix, as XML 1.1 has it; a name that cannot be read
    // leaves the prefix to the convention, as for one bound nowhere.
    void bind(std::string_view prefix, pugi::xml_attribute declaration) {
        const NamespaceName name = names_.of(declaration);
        const bool svg =
            name == NamespaceName::svg || (name != NamespaceName::other && bySvgConvention(prefix));
        size_t& innermost = innermost_.try_emplace(prefix, kNoBinding).first->second;
        bindings_.push_back({prefix, svg, innermost});
        innermost = bindings_.size() - 1;
    }

    // Whether a prefix names SVG's namespace here.
    bool isSvg(std::string_view prefix) const {
        const auto innermost = innermost_.find(prefix);
        return innermost == innermost_.end() ? bySvgConvention(prefix) : bindings_[innermost->second].svg;
    }

    // svg: is the conventional prefix of SVG's elements, read as theirs when bound nowhere.
    static bool bySvgConvention(std::string_view prefix) { return prefix == "svg"; }

    size_t size() const { return bindings_.size(); }

    // Leaves the bindings of the elements that are out of scope.
    void truncate(size_t size) {
        while (bindings_.size() > size) {
            const Binding& binding = bindings_.back();
            if (binding.outer == kNoBinding)
                innermost_.erase(binding.prefix);
            else
                innermost_[binding.prefix] = binding.outer;
            bindings_.pop_back();
        }
    }

  private:
    static constexpr size_t kNoBinding = SIZE_MAX;

    struct Binding {
        std::string_view prefix; // points into the parsed buffer
        bool svg;
        size_t outer; // the binding of the same prefix that this one hides, or kNoBinding
    };

    NamespaceNames& names_;
    std::vector<Binding> bindings_;                          // innermost last
    std::unordered_map<std::string_view, size_t> innermost_; // by prefix, an index into bindings_
};

// Elements that describe the drawing rather than draw: never art.
bool isDescriptive(std::string_view name) {
    return name.empty() || name == "title" || name == "desc" || name == "metadata" || name == "style" ||
           name == "script";
}

struct Attributes {
    pugi::xml_attribute id, transform, style, display, visibility, insensitive, label;
    pugi::xml_attribute requiredExtensions, systemLanguage;
    pugi::xml_attribute d, points, x, y, width, height, rx, ry, cx, cy, r, x1, y1, x2, y2;
    pugi::xml_attribute xmlns; // declares the default namespace
};

// The attributes the reader uses, in one pass; the prefixes the element binds go to
// namespaces as they come.
Attributes collect(pugi::xml_node node, Namespaces& namespaces) {
    Attributes a;
    for (pugi::xml_attribute attribute : node.attributes()) {
        const char* n = attribute.name();
        switch (n[0]) {
        case 'c':
            if (!std::strcmp(n, "cx"))
                a.cx = attribute;
            else if (!std::strcmp(n, "cy"))
                a.cy = attribute;
            break;
        case 'd':
            if (!std::strcmp(n, "d"))
                a.d = attribute;
            else if (!std::strcmp(n, "display"))
                a.display = attribute;
            break;
        case 'h':
            if (!std::strcmp(n, "height"))
                a.height = attribute;
            break;
        case 'i':
            if (!std::strcmp(n, "id"))
                a.id = attribute;
            else if (!std::strcmp(n, "inkscape:label"))
                a.label = attribute;
            break;
        case 'p':
            if (!std::strcmp(n, "points"))
                a.points = attribute;
            break;
        case 'r':
            if (!std::strcmp(n, "r"))
                a.r = attribute;
            else if (!std::strcmp(n, "requiredExtensions"))
                a.requiredExtensions = attribute;
            else if (!std::strcmp(n, "rx"))
                a.rx = attribute;
            else if (!std::strcmp(n, "ry"))
                a.ry = attribute;
            break;
        case 's':
            if (!std::strcmp(n, "style"))
                a.style = attribute;
            else if (!std::strcmp(n, "sodipodi:insensitive"))
                a.insensitive = attribute;
            else if (!std::strcmp(n, "systemLanguage"))
                a.systemLanguage = attribute;
            break;
        case 't':
            if (!std::strcmp(n, "transform"))
                a.transform = attribute;
            break;
        case 'v':
            if (!std::strcmp(n, "visibility"))
                a.visibility = attribute;
            break;
        case 'w':
            if (!std::strcmp(n, "width"))
                a.width = attribute;
            break;
        case 'x':
            if (!std::strcmp(n, "x"))
                a.x = attribute;
            else if (!std::strcmp(n, "x1"))
                a.x1 = attribute;
            else if (!std::strcmp(n, "x2"))
                a.x2 = attribute;
            else if (!std::strncmp(n, "xmlns", 5) && n[5] == '\0')
                a.xmlns = attribute;
            else if (!std::strncmp(n, "xmlns:", 6))
                namespaces.bind(n + 6, attribute);
            break;
        case 'y':
            if (!std::strcmp(n, "y"))
                a.y = attribute;
            else if (!std::strcmp(n, "y1"))
                a.y1 = attribute;
            else if (!std::strcmp(n, "y2"))
                a.y2 = attribute;
            break;
        default:
            break;
        }
    }
    return a;
}

// An attribute's value with its references decoded; scratch holds it when it had any.
std::string_view valueOf(pugi::xml_attribute attribute, std::string& scratch) {
    const char* raw = attribute.value();
    if (!std::strchr(raw, '&'))
        return raw;
    scratch = decodeReferences(raw);
    return scratch;
}

// A length attribute; fallback when absent, empty when present but not a usable length.
std::optional<double> length(pugi::xml_attribute attribute, double fallback) {
    if (!attribute)
        return fallback;
    std::string scratch;
    return parseLength(valueOf(attribute, scratch));
}

// Elements that a <switch> chooses among: the ones that draw or hold what draws.
bool isRenderable(std::string_view name) {
    static constexpr std::string_view kNames[] = {
        "g",    "a",    "switch",   "svg",     "use",  "image",  "text",   "foreignObject",
        "path", "line", "polyline", "polygon", "rect", "circle", "ellipse"};
    return std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
}

// Whether an element's conditions hold in this host: it has no extensions to offer, and
// its language is English.
bool conditionsHold(const Attributes& a) {
    if (a.requiredExtensions)
        return false;
    if (!a.systemLanguage)
        return true;
    std::string scratch;
    std::string_view languages = valueOf(a.systemLanguage, scratch);
    while (!languages.empty()) {
        const size_t comma = languages.find(',');
        const std::string_view language = trimSpace(languages.substr(0, comma));
        if (equalsIgnoringCase(language.substr(0, 2), "en") && (language.size() == 2 || language[2] == '-'))
            return true;
        languages = comma == std::string_view::npos ? std::string_view() : languages.substr(comma + 1);
    }
    return false;
}

// XML Schema's true values, as editors write them.
bool isTrue(std::string_view value) {
    value = trimSpace(value);
    return equalsIgnoringCase(value, "true") || value == "1";
}

// A size of the root element in points: a unitless or px size counts 1 px as 1 pt, as a
// host that works in print units does. Empty for a relative size or none at all.
std::optional<double> sizeInPoints(pugi::xml_attribute attribute) {
    if (!attribute)
        return std::nullopt;
    std::string scratch;
    const std::string_view text = trimSpace(valueOf(attribute, scratch));
    size_t pos = 0;
    double value = 0;
    if (scanNumber(text, pos, value) != NumberScan::ok || !(value > 0))
        return std::nullopt;
    const std::string_view unit = text.substr(pos);
    if (unit.empty() || unit == "px" || unit == "pt")
        return value;
    if (unit == "pc")
        return value * 12;
    if (unit == "in")
        return value * 72;
    if (unit == "cm")
        return value * 72 / 2.54;
    if (unit == "mm")
        return value * 72 / 25.4;
    return std::nullopt;
}

// The scale from the root's viewBox to its width and height in points, as
// preserveAspectRatio says. Only the scale: the origin stays where the user space has it, so
// that coordinates stay exact where the scale is 1. The identity without a usable viewBox:
// user units are then pixels, and a pixel is a point.
Transform viewportTransform(pugi::xml_node root) {
    std::string scratch;
    const pugi::xml_attribute viewBox = root.attribute("viewBox");
    if (!viewBox)
        return {};
    const std::string_view text = valueOf(viewBox, scratch);
    double box[4];
    size_t pos = skipSpace(text, 0);
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            skipCommaSpace(text, pos);
        if (scanNumber(text, pos, box[i]) != NumberScan::ok)
            return {};
    }
    if (skipSpace(text, pos) != text.size() || !(box[2] > 0) || !(box[3] > 0))
        return {};
    const std::optional<double> width = sizeInPoints(root.attribute("width"));
    const std::optional<double> height = sizeInPoints(root.attribute("height"));
    double sx = width ? *width / box[2] : 1, sy = height ? *height / box[3] : 1;
    if (width && !height)
        sy = sx;
    else if (height && !width)
        sx = sy;
    std::string_view aspect = "xMidYMid meet";
    std::string aspectScratch;
    if (const pugi::xml_attribute attribute = root.attribute("preserveAspectRatio"))
        aspect = trimSpace(valueOf(attribute, aspectScratch));
    if (aspect.starts_with("defer"))
        aspect = trimSpace(aspect.substr(5));
    if (!aspect.starts_with("none"))
        sx = sy = aspect.find("slice") != std::string_view::npos ? std::max(sx, sy) : std::min(sx, sy);
    if (!inFloatRange(sx) || !inFloatRange(sy) || !(sx > 0) || !(sy > 0))
        return {};
    return Transform::scale(sx, sy);
}

class SvgReader {
  public:
    SvgReader(std::string source, const std::string& file)
        : file_(file), document_(std::make_unique<Document>(file, std::move(source))) {}

    std::unique_ptr<Document> read() {
        const std::string& source = document_->source();
        checkEncoding(source);
        // The source stays as read, for writing; the parser works in a copy of its own.
        buffer_ = source;
        // As a fragment, so that the parser keeps the text it would pass over outside the root
        // element, which makes a document not well-formed.
        const pugi::xml_parse_result parsed = xml_.load_buffer_inplace(
            buffer_.data(), buffer_.size(),
            pugi::parse_minimal | pugi::parse_cdata | pugi::parse_doctype | pugi::parse_fragment,
            pugi::encoding_utf8);
        // The parser tells of memory running out as of a fault in the text; it is not one.
        if (parsed.status == pugi::status_out_of_memory)
            throw std::bad_alloc();
        if (!parsed) {
            std::string description = parsed.description();
            if (!description.empty())
                description[0] = char(std::tolower(static_cast<unsigned char>(description[0])));
            fail(size_t(parsed.offset), "not well-formed XML: " + description);
        }
        const pugi::xml_node root = xml_.document_element();
        if (!root)
            fail(buffer_.empty() ? 0 : buffer_.size() - 1, "not well-formed XML: no document element found");
        for (const pugi::xml_node node : xml_.children())
            if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
                fail(offsetOfText(node), "not well-formed XML: text outside the root element");
        const Attributes rootAttributes = readRoot(root);
        collectReferences(root);
        walk(root, rootAttributes);
        if (implicitLayer_ != SIZE_MAX)
            document_->moveLayerToEnd(implicitLayer_);
        hideGroupsWithNothingVisible();
        return std::move(document_);
    }

  private:
    struct Frame {
        pugi::xml_node next; // the next child to read
        ArtId parent;        // kNoArt for the root's children
        Transform ctm;       // the children's user space to the root's
        uint32_t ctmIndex;   // ctm's index in the document, UINT32_MAX until a path needs it
        bool singular;       // ctm maps everything onto a line or a point
        bool invisible;      // the children inherit visibility hidden
        bool isSwitch;       // the children are the choices of a <switch>
        bool chosen;         // of a <switch>: its one rendered child has been met
        bool svgDefault;     // the children's default namespace is SVG's
        uint32_t scope;      // the count of prefixes bound for the children
    };

    // What an element says of its own look; visibility is inherited unless it sets it.
    enum class Visibility : uint8_t { inherit, visible, hidden };
    struct Look {
        bool displayNone = false;
        Visibility visibility = Visibility::inherit;
        bool locked = false;
    };

    [[noreturn]] void fail(size_t offset, const std::string& message) const {
        const TextPosition at = positionOf(document_->source(), offset);
        throw InputError(file_, at.line, at.column, message);
    }

    void checkEncoding(const std::string& source) const { host::checkEncoding(source, file_); }

    size_t offsetOf(pugi::xml_node node) const { return size_t(node.name() - buffer_.data()) - 1; }

    // Where a text outside the root shows: its first character that is no blank, or the start
    // of a CDATA section's markup.
    size_t offsetOfText(pugi::xml_node text) const {
        size_t at = size_t(text.value() - buffer_.data());
        if (text.type() == pugi::node_cdata)
            return at - std::string_view("<![CDATA[").size();
        while (at < buffer_.size() && isSvgSpace(buffer_[at]))
            ++at;
        return at;
    }

    size_t offsetOf(pugi::xml_attribute attribute, pugi::xml_node owner) const {
        const char* value = attribute.value();
        if (value >= buffer_.data() && value <= buffer_.data() + buffer_.size())
            return size_t(value - buffer_.data());
        return offsetOf(owner);
    }

    std::string describe(pugi::xml_node node, const Attributes& a) const {
        std::string what = std::string("<") + node.name();
        if (a.id)
            return what + " id=\"" + a.id.value() + "\">";
        return "the " + what + "> on line " +
               std::to_string(positionOf(document_->source(), offsetOf(node)).line);
    }

    // Reports a fault found at offset in the decoded value of an attribute.
    [[noreturn]] void failIn(pugi::xml_node node, const Attributes& a, pugi::xml_attribute attribute,
                             const char* what, const ParseError& error) const {
        const size_t raw = rawOffsetOf(attribute.value(), error.offset);
        fail(offsetOf(attribute, node) + raw, std::string(what) + " of " + describe(node, a) + ", offset " +
                                                  std::to_string(error.offset) + " of " + attribute.name() +
                                                  ": " + error.message);
    }

    // The root's attributes, once it is known to be <svg> in SVG's namespace or in none.
    Attributes readRoot(pugi::xml_node root) {
        for (pugi::xml_node node = xml_.first_child(); node; node = node.next_sibling())
            if (node.type() == pugi::node_doctype)
                namespaceNames_.setDoctype(node.value());
        const Attributes a = collect(root, namespaces_);
        const QualifiedName name = split(root.name());
        const std::string_view qualified = root.name();
        const PrintableText shownName = printable(qualified.substr(0, kShownBytes), qualified.size());
        auto refuse = [&] {
            fail(offsetOf(root),
                 "not an SVG drawing: the root element is <" + shownName.text + ">" + shownName.cut);
        };
        if (name.local != "svg")
            refuse();
        checkUniqueAttributes(root);
        const pugi::xml_attribute declaration =
            name.prefix.empty() ? a.xmlns : declarationOf(root, name.prefix);
        const NamespaceName uri = declaration ? namespaceNames_.of(declaration) : NamespaceName::none;
        if (uri == NamespaceName::other)
            fail(offsetOf(root), "not an SVG drawing: the root element <" + shownName.text + ">" +
                                     shownName.cut + " is in the namespace " +
                                     namespaceNames_.shown(declaration));
        // Bound nowhere, or to an entity declared outside the file: known by its name.
        if (uri != NamespaceName::svg && !name.prefix.empty() && !Namespaces::bySvgConvention(name.prefix))
            refuse();
        return a;
    }

    // The declaration of a prefix (xmlns:prefix) or, for none, of the default namespace
    // (xmlns) on one element.
    static pugi::xml_attribute declarationOf(pugi::xml_node element, std::string_view prefix) {
        for (pugi::xml_attribute attribute : element.attributes()) {
            const std::string_view n = attribute.name();
            if (n.starts_with("xmlns") &&
                (prefix.empty() ? n.size() == 5
                                : n.size() == 6 + prefix.size() && n[5] == ':' && n.ends_with(prefix)))
                return attribute;
        }
        return {};
    }

    // Whether a default namespace declaration leaves unprefixed elements SVG's: one that
    // names SVG's; one that undeclares the default, since elements in no namespace within
    // SVG are SVG's, as in a drawing that declares no namespace; and one that cannot be read,
    // as a file that declares its namespaces outside was read.
    bool isSvgDefault(pugi::xml_attribute declaration) {
        return namespaceNames_.of(declaration) != NamespaceName::other;
    }

    // The local name of an element in SVG's namespace; empty for elements of other
    // vocabularies (an editor's own metadata), which are not art.
    std::string_view svgName(pugi::xml_node node, bool svgDefault) const {
        const char* qualified = node.name();
        if (!std::strchr(qualified, ':'))
            return svgDefault ? qualified : std::string_view();
        const QualifiedName name = split(qualified);
        return namespaces_.isSvg(name.prefix) ? name.local : std::string_view();
    }

    void walk(pugi::xml_node root, const Attributes& rootAttributes) {
        // SVG 2 lets the root carry a transform too; it applies outside the viewBox.
        const Transform rootCtm = ownTransform(root, rootAttributes) * viewportTransform(root);
        const bool svgDefault = !rootAttributes.xmlns || isSvgDefault(rootAttributes.xmlns);
        std::vector<Frame> frames{{root.first_child(), kNoArt, rootCtm, UINT32_MAX, !rootCtm.inverse(), false,
                                   false, false, svgDefault, uint32_t(namespaces_.size())}};
        while (!frames.empty()) {
            const pugi::xml_node node = frames.back().next;
            if (!node) {
                frames.pop_back();
                continue;
            }
            frames.back().next = node.next_sibling();
            if (node.type() != pugi::node_element)
                continue;
            // A leaf's own prefixes, or those of a group left, go out of scope.
            namespaces_.truncate(frames.back().scope);
            const Attributes a = collect(node, namespaces_);
            const bool ownDefault = a.xmlns ? isSvgDefault(a.xmlns) : frames.back().svgDefault;
            const std::string_view name = svgName(node, ownDefault);
            if (isDescriptive(name))
                continue;
            element(node, name, a, ownDefault, frames);
        }
    }

    // The ids that something in the drawing points at: href and xlink:href (of <use>,
    // <textPath>, a link, an animation) and url(#id) in any attribute or in a style sheet,
    // SVG's <style> wherever it stands. Its own scopes of prefixes: this walk goes everywhere.
    void collectReferences(pugi::xml_node root) {
        std::vector<size_t> begins; // of ids that end in one place
        auto urls = [&](std::string_view text) {
            // An id runs to its end mark; url(#a url(#b ... with no mark between names ids
            // that end in one place, whose end is looked for once.
            size_t end = 0;
            begins.clear();
            for (size_t at = text.find("url("); at != std::string_view::npos;
                 at = text.find("url(", at + 4)) {
                size_t pos = skipSpace(text, at + 4);
                if (pos < text.size() && (text[pos] == '"' || text[pos] == '\''))
                    ++pos;
                if (pos >= text.size() || text[pos] != '#')
                    continue;
                const size_t begin = pos + 1;
                if (begins.empty() || begin > end) {
                    if (!begins.empty())
                        referenced_.addEndingWith(text.substr(0, end), begins);
                    begins.clear();
                    end = begin;
                    while (end < text.size() && text[end] != ')' && text[end] != '"' && text[end] != '\'' &&
                           !isSvgSpace(text[end]))
                        ++end;
                }
                begins.push_back(begin);
            }
            if (!begins.empty())
                referenced_.addEndingWith(text.substr(0, end), begins);
        };
        Namespaces scopes(namespaceNames_);
        struct Open {
            pugi::xml_node next; // the next child to read
            size_t scope;        // the count of prefixes bound outside the element
            bool svgDefault;     // the element's default namespace is SVG's
            bool styleSheet;     // the element is SVG's <style>
        };
        std::vector<Open> open;
        auto enter = [&](pugi::xml_node element, bool svgDefault) {
            const size_t scope = scopes.size();
            // Backwards, so that the first of two declarations of a name on one element counts.
            for (pugi::xml_attribute attribute = element.last_attribute(); attribute;
                 attribute = attribute.previous_attribute()) {
                const std::string_view name(attribute.name());
                if (name == "xmlns")
                    svgDefault = isSvgDefault(attribute);
                else if (name.starts_with("xmlns:"))
                    scopes.bind(name.substr(6), attribute);
                const bool href = name == "href" || name.ends_with(":href");
                const char* raw = attribute.value();
                if (!href && !std::strstr(raw, "url("))
                    continue;
                // Ids point into the value: a decoded one is kept as long as they are.
                const std::string_view value =
                    std::strchr(raw, '&') ? referenced_.keep(decodeReferences(raw)) : std::string_view(raw);
                if (href) {
                    const std::string_view target = trimSpace(value);
                    if (target.starts_with('#'))
                        referenced_.add(target.substr(1));
                } else {
                    urls(value);
                }
            }
            const QualifiedName name = split(element.name());
            const bool styleSheet =
                name.local == "style" && (name.prefix.empty() ? svgDefault : scopes.isSvg(name.prefix));
            open.push_back({element.first_child(), scope, svgDefault, styleSheet});
        };
        enter(root, true);
        while (!open.empty()) {
            const pugi::xml_node node = open.back().next;
            if (!node) {
                scopes.truncate(open.back().scope);
                open.pop_back();
                continue;
            }
            open.back().next = node.next_sibling();
            if (node.type() == pugi::node_element)
                enter(node, open.back().svgDefault);
            else if ((node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) &&
                     open.back().styleSheet)
                urls(node.value());
        }
    }

    // A group whose visibility hides it, and in which nothing sets itself visible again,
    // is hidden as a whole.
    void hideGroupsWithNothingVisible() {
        for (ArtId group : invisibleGroups_)
            if (group >= visibleInside_.size() || !visibleInside_[group])
                document_->setAttributes(group, kArtHidden, kArtHidden);
    }

    // Marks the groups above a visible element as holding something visible.
    void markVisibleInside(ArtId parent) {
        if (visibleInside_.size() < document_->artCount())
            visibleInside_.resize(document_->artCount() + document_->artCount() / 2 + 16);
        for (ArtId g = parent; g != kNoArt && !visibleInside_[g]; g = document_->art(g).parent)
            visibleInside_[g] = true;
    }

    Transform ownTransform(pugi::xml_node node, const Attributes& a) const {
        if (!a.transform)
            return {};
        std::string scratch;
        const TransformParse parsed = parseTransformList(valueOf(a.transform, scratch));
        if (parsed.error)
            failIn(node, a, a.transform, "transform", *parsed.error);
        return parsed.transform;
    }

    static Look lookOf(const Attributes& a) {
        Look look;
        std::string scratch;
        auto visibility = [](std::string_view v) {
            if (v == "hidden" || v == "collapse")
                return Visibility::hidden;
            return v == "visible" ? Visibility::visible : Visibility::inherit;
        };
        if (a.display)
            look.displayNone = trimSpace(valueOf(a.display, scratch)) == "none";
        if (a.visibility)
            look.visibility = visibility(trimSpace(valueOf(a.visibility, scratch)));
        if (a.style) {
            const std::string_view style = valueOf(a.style, scratch);
            if (auto display = styleProperty(style, "display"))
                look.displayNone = *display == "none";
            if (auto v = styleProperty(style, "visibility"))
                look.visibility = visibility(*v);
        }
        look.locked = a.insensitive && isTrue(valueOf(a.insensitive, scratch));
        return look;
    }

    static std::string decoded(pugi::xml_attribute attribute) {
        std::string scratch;
        return std::string(valueOf(attribute, scratch));
    }

    ArtId implicitLayerGroup() {
        if (implicitLayer_ == SIZE_MAX) {
            Art group;
            group.kind = ArtKind::group;
            implicitLayer_ = document_->layers().size();
            document_->addLayer({document_->addArt(kNoArt, std::move(group)), ""});
        }
        return document_->layers()[implicitLayer_].group;
    }

    // XML forbids an attribute twice in one tag, and pugixml does not check: the reader
    // and the writer would not agree which d counts.
    void checkUniqueAttributes(pugi::xml_node node) {
        names_.clear();
        for (pugi::xml_attribute attribute : node.attributes())
            names_.push_back(attribute.name());
        if (names_.size() < 2)
            return;
        std::sort(names_.begin(), names_.end());
        for (size_t i = 1; i < names_.size(); ++i)
            if (names_[i] == names_[i - 1]) {
                size_t offset = offsetOf(node);
                for (pugi::xml_attribute attribute : node.attributes())
                    if (names_[i] == attribute.name())
                        offset = size_t(attribute.name() - buffer_.data());
                fail(offset, "not well-formed XML: attribute " + std::string(names_[i]) + " appears twice");
            }
    }

    void element(pugi::xml_node node, std::string_view name, const Attributes& a, bool svgDefault,
                 std::vector<Frame>& frames) {
        checkUniqueAttributes(node);
        Frame& frame = frames.back();
        const bool topLevel = frame.parent == kNoArt;
        // A <switch> draws its first child whose conditions hold; the others draw nothing.
        bool rendered = true;
        if (frame.isSwitch) {
            rendered = !frame.chosen && isRenderable(name) && conditionsHold(a);
            frame.chosen = frame.chosen || rendered;
        }
        Transform ctm = frame.ctm;
        const bool ownCtm = bool(a.transform);
        bool singular = frame.singular;
        if (ownCtm) {
            ctm = ctm * ownTransform(node, a);
            singular = !ctm.inverse();
        }
        const Look look = lookOf(a);
        const bool invisible = look.visibility == Visibility::hidden ||
                               (look.visibility == Visibility::inherit && frame.invisible);

        Art art;
        art.offset = offsetOf(node);
        if (look.displayNone || !rendered)
            art.attributes |= kArtHidden;
        if (look.locked)
            art.attributes |= kArtLocked;
        if (a.id)
            art.id = decoded(a.id);

        const bool group = name == "g" || name == "a" || name == "switch";
        if (group && rendered) {
            // Only a <g> at the top is a layer: that is how drawing editors write them.
            const bool layer = topLevel && name == "g";
            art.kind = ArtKind::group;
            art.element = ElementKind::group;
            const ArtId parent = layer ? kNoArt : topLevel ? implicitLayerGroup() : frame.parent;
            const ArtId id = document_->addArt(parent, std::move(art));
            if (layer)
                document_->addLayer({id, a.label ? decoded(a.label) : a.id ? decoded(a.id) : ""});
            if (invisible)
                invisibleGroups_.push_back(id);
            const uint32_t ctmIndex = ownCtm ? UINT32_MAX : frame.ctmIndex;
            frames.push_back({node.first_child(), id, ctm, ctmIndex, singular, invisible, name == "switch",
                              false, svgDefault, uint32_t(namespaces_.size())});
            return;
        }
        const ArtId parent = topLevel ? implicitLayerGroup() : frame.parent;
        if (!rendered) {
            art.kind = ArtKind::other;
            art.element = ElementKind::other;
            document_->addArt(parent, std::move(art));
            return;
        }
        if (invisible)
            art.attributes |= kArtHidden;
        else if (!look.displayNone)
            markVisibleInside(parent);
        // Art that others point at, or that a transform flattens, cannot be edited: a
        // change would leave a reference dangling or could not be written back.
        const bool editable = !singular && (art.id.empty() || !referenced_.contains(art.id));
        std::vector<Subpath> subpaths = geometry(node, name, a, art.element);
        std::vector<std::vector<SegPoint>> converted(subpaths.size());
        bool drawable = editable && !subpaths.empty();
        for (size_t i = 0; drawable && i < subpaths.size(); ++i)
            drawable = toSegments(subpaths[i], ctm, converted[i]);
        if (!drawable) {
            art.kind = ArtKind::other;
            art.element = ElementKind::other;
            document_->addArt(parent, std::move(art));
            return;
        }
        if (ownCtm) {
            art.transform = document_->addTransform(ctm);
        } else {
            if (frame.ctmIndex == UINT32_MAX)
                frame.ctmIndex = document_->addTransform(frame.ctm);
            art.transform = frame.ctmIndex;
        }
        if (subpaths.size() == 1) {
            art.kind = ArtKind::path;
            art.closed = subpaths[0].closed;
            art.segments = std::move(converted[0]);
            document_->addArt(parent, std::move(art));
            return;
        }
        art.kind = ArtKind::compoundPath;
        const uint32_t transform = art.transform;
        const ArtId compound = document_->addArt(parent, std::move(art));
        for (size_t i = 0; i < subpaths.size(); ++i) {
            Art member;
            member.kind = ArtKind::path;
            member.transform = transform;
            member.closed = subpaths[i].closed;
            member.segments = std::move(converted[i]);
            document_->addArt(compound, std::move(member));
        }
    }

    // The subpaths an element draws in its own user space; none when it draws nothing this
    // host can edit (an empty path, a zero radius, a length in relative units).
    std::vector<Subpath> geometry(pugi::xml_node node, std::string_view name, const Attributes& a,
                                  ElementKind& kind) const {
        std::string scratch;
        PathBuilder b;
        if (name == "path") {
            kind = ElementKind::path;
            if (!a.d)
                return {};
            PathDataParse parsed = parsePathData(valueOf(a.d, scratch));
            if (parsed.error)
                failIn(node, a, a.d, "path data", *parsed.error);
            return std::move(parsed.subpaths);
        }
        if (name == "line") {
            kind = ElementKind::line;
            const auto x1 = length(a.x1, 0), y1 = length(a.y1, 0), x2 = length(a.x2, 0), y2 = length(a.y2, 0);
            if (!x1 || !y1 || !x2 || !y2)
                return {};
            b.moveTo({*x1, *y1});
            b.lineTo({*x2, *y2});
            return b.take();
        }
        if (name == "polyline" || name == "polygon") {
            kind = name == "polyline" ? ElementKind::polyline : ElementKind::polygon;
            if (!a.points)
                return {};
            const std::vector<double> values = points(node, a);
            for (size_t i = 0; i + 1 < values.size(); i += 2) {
                if (i == 0)
                    b.moveTo({values[0], values[1]});
                else
                    b.lineTo({values[i], values[i + 1]});
            }
            if (kind == ElementKind::polygon)
                b.close();
            return b.take();
        }
        if (name == "rect") {
            kind = ElementKind::rect;
            const auto x = length(a.x, 0), y = length(a.y, 0);
            const auto w = length(a.width, 0), h = length(a.height, 0);
            if (!x || !y || !w || !h || !(*w > 0) || !(*h > 0))
                return {};
            // A missing or unusable radius takes the other's value, and both stay within half the side.
            // -1 stands for "none": plain doubles, since gcc's optional analysis warns here.
            auto radius = [&](const auto& attribute) {
                if (!attribute)
                    return -1.0;
                auto r = length(attribute, 0);
                return r && *r >= 0 ? *r : -1.0;
            };
            const double rx = radius(a.rx), ry = radius(a.ry);
            double radiusX = rx >= 0 ? rx : ry >= 0 ? ry : 0;
            double radiusY = ry >= 0 ? ry : rx >= 0 ? rx : 0;
            radiusX = std::min(radiusX, *w / 2);
            radiusY = std::min(radiusY, *h / 2);
            rectangle(b, *x, *y, *w, *h, radiusX, radiusY);
            return b.take();
        }
        if (name == "circle" || name == "ellipse") {
            kind = name == "circle" ? ElementKind::circle : ElementKind::ellipse;
            const auto cx = length(a.cx, 0), cy = length(a.cy, 0);
            std::optional<double> rx, ry;
            if (kind == ElementKind::circle) {
                rx = ry = a.r ? length(a.r, 0) : std::nullopt;
            } else {
                rx = a.rx ? length(a.rx, 0) : std::nullopt;
                ry = a.ry ? length(a.ry, 0) : std::nullopt;
                if (!rx)
                    rx = ry;
                if (!ry)
                    ry = rx;
            }
            if (!cx || !cy || !rx || !ry || !(*rx > 0) || !(*ry > 0))
                return {};
            ellipse(b, *cx, *cy, *rx, *ry);
            return b.take();
        }
        kind = ElementKind::other;
        return {};
    }

    std::vector<double> points(pugi::xml_node node, const Attributes& a) const {
        std::string scratch;
        const std::string_view text = valueOf(a.points, scratch);
        std::vector<double> values;
        size_t pos = skipSpace(text, 0);
        while (pos < text.size()) {
            if (!values.empty()) {
                const bool comma = skipCommaSpace(text, pos);
                if (pos == text.size()) {
                    if (comma)
                        failIn(node, a, a.points, "point list", {pos, "expected a number after ','"});
                    break;
                }
            }
            double v = 0;
            const NumberScan scan = scanNumber(text, pos, v);
            if (scan == NumberScan::outOfRange)
                failIn(node, a, a.points, "point list", {pos, "number out of range"});
            if (scan != NumberScan::ok)
                failIn(node, a, a.points, "point list", {pos, "expected a number"});
            values.push_back(v);
        }
        if (values.size() % 2 != 0)
            failIn(node, a, a.points, "point list", {text.size(), "the last point has no y"});
        return values;
    }

    static void rectangle(PathBuilder& b, double x, double y, double w, double h, double rx, double ry) {
        if (rx <= 0 || ry <= 0) {
            b.moveTo({x, y});
            b.lineTo({x + w, y});
            b.lineTo({x + w, y + h});
            b.lineTo({x, y + h});
            b.close();
            return;
        }
        // Clockwise on the page from the top edge, as SVG defines the rectangle's path.
        const bool horizontal = w > 2 * rx, vertical = h > 2 * ry;
        b.moveTo({x + rx, y});
        if (horizontal)
            b.lineTo({x + w - rx, y});
        b.arcTo(rx, ry, 0, false, true, {x + w, y + ry});
        if (vertical)
            b.lineTo({x + w, y + h - ry});
        b.arcTo(rx, ry, 0, false, true, {x + w - rx, y + h});
        if (horizontal)
            b.lineTo({x + rx, y + h});
        b.arcTo(rx, ry, 0, false, true, {x, y + h - ry});
        if (vertical)
            b.lineTo({x, y + ry});
        b.arcTo(rx, ry, 0, false, true, {x + rx, y});
        b.close();
    }

    static void ellipse(PathBuilder& b, double cx, double cy, double rx, double ry) {
        b.moveTo({cx + rx, cy});
        b.arcTo(rx, ry, 0, false, true, {cx, cy + ry});
        b.arcTo(rx, ry, 0, false, true, {cx - rx, cy});
        b.arcTo(rx, ry, 0, false, true, {cx, cy - ry});
        b.arcTo(rx, ry, 0, false, true, {cx + rx, cy});
        b.close();
    }

    const std::string& file_;
    std::unique_ptr<Document> document_;
    std::string buffer_; // parsed in place: names and values point into it
    pugi::xml_document xml_;
    size_t implicitLayer_ = SIZE_MAX;
    NamespaceNames namespaceNames_;
    Namespaces namespaces_{namespaceNames_};
    std::vector<std::string_view> names_; // reused for every element
    ReferencedIds referenced_;
    std::vector<ArtId> invisibleGroups_;
    std::vector<bool> visibleInside_; // by art id: a group holds something visible
};

} // namespace

std::unique_ptr<Document> readSvg(std::string source, const std::string& file) {
    return SvgReader(std::move(source), file).read();
}

} // namespace host
