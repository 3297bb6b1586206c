#include "host/svg/InternalEntities.h"

#include "host/svg/SvgText.h"

#include <algorithm>
#include <utility>

namespace host {

namespace {

// What a '&' begins.
struct Reference {
    enum class Kind : uint8_t { none, decoded, entity } kind = Kind::none;
    std::string decoded;   // a character reference's or a predefined entity's text
    std::string_view name; // an entity's name
    size_t length = 1;     // in the text, from the '&' on
};

Reference referenceAt(std::string_view text, size_t amp) {
    if (auto known = knownReference(text, amp))
        return {Reference::Kind::decoded, std::move(known->first), {}, known->second};
    // A name runs to its ';'. Stopping at the next '&' keeps a run of them from searching the
    // rest of the text for each one.
    size_t end = amp + 1;
    while (end < text.size() && text[end] != ';' && text[end] != '&')
        ++end;
    if (end == text.size() || text[end] != ';' || end == amp + 1 || text[amp + 1] == '#')
        return {};
    return {Reference::Kind::entity, {}, text.substr(amp + 1, end - amp - 1), end - amp + 1};
}

uint64_t saturatingAdd(uint64_t a, uint64_t b) {
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

void append(Expansion& to, std::string_view text, size_t limit) {
    to.length = saturatingAdd(to.length, text.size());
    if (to.head.size() < limit)
        to.head.append(text.substr(0, limit - to.head.size()));
}

void append(Expansion& to, const Expansion& part, size_t limit) {
    to.length = saturatingAdd(to.length, part.length);
    if (to.head.size() < limit)
        to.head.append(std::string_view(part.head).substr(0, limit - to.head.size()));
}

// An entity's literal value with its character references decoded, as XML does where the
// entity is declared; references to entities are replaced only where it is used.
std::string replacementText(std::string_view literal) {
    std::string text;
    size_t pos = 0;
    for (size_t amp = literal.find('&'); amp != std::string_view::npos; amp = literal.find('&', pos)) {
        text.append(literal.substr(pos, amp - pos));
        pos = amp + 1;
        if (amp + 1 < literal.size() && literal[amp + 1] == '#')
            if (auto character = knownReference(literal, amp)) {
                text += character->first;
                pos = amp + character->second;
                continue;
            }
        text += '&';
    }
    text.append(literal.substr(pos));
    return text;
}

} // namespace

// General entities of the internal subset: <!ENTITY name "value">. Parameter entities and
// external ones are not read; the first declaration of a name counts, as in XML.
void InternalEntities::readSubset() {
    subsetRead_ = true;
    const std::string_view text = doctype_;
    size_t pos = 0;
    auto isQuote = [](char c) { return c == '"' || c == '\''; };
    // Past the end of what begins at pos and ends with close, outside quoted literals when
    // quoted is set.
    auto skipTo = [&](std::string_view close, bool quoted) {
        while (pos < text.size() && !text.substr(pos).starts_with(close)) {
            if (quoted && isQuote(text[pos])) {
                const size_t end = text.find(text[pos], pos + 1);
                pos = end == std::string_view::npos ? text.size() : end + 1;
            } else {
                ++pos;
            }
        }
        pos = std::min(text.size(), pos + close.size());
    };
    skipTo("[", true);
    while (pos < text.size()) {
        const std::string_view rest = text.substr(pos);
        if (rest.starts_with("<!--")) {
            skipTo("-->", false);
        } else if (rest.starts_with("<?")) {
            skipTo("?>", false);
        } else if (rest.starts_with("<!ENTITY") && rest.size() > 8 && isSvgSpace(rest[8])) {
            pos = skipSpace(text, pos + 8);
            size_t end = pos;
            while (end < text.size() && !isSvgSpace(text[end]) && text[end] != '>' && !isQuote(text[end]))
                ++end;
            const std::string_view name = text.substr(pos, end - pos);
            pos = skipSpace(text, end);
            if (name != "%" && pos < text.size() && isQuote(text[pos])) {
                const size_t close = text.find(text[pos], pos + 1);
                if (close == std::string_view::npos)
                    return;
                if (byName_.emplace(name, entities_.size()).second)
                    entities_.push_back({replacementText(text.substr(pos + 1, close - pos - 1))});
            }
            skipTo(">", true);
        } else if (rest.starts_with("<")) {
            skipTo(">", true);
        } else {
            ++pos;
        }
    }
}

// Reads an entity's expansion, and first those of the entities it names, each once: without
// recursion, since a chain of entities may be as long as the subset.
void InternalEntities::readEntity(size_t first) {
    using State = Entity::State;
    std::vector<std::pair<size_t, size_t>> reading{{first, 0}}; // an entity, how far its text is read
    entities_[first].state = State::reading;
    while (!reading.empty()) {
        Entity& entity = entities_[reading.back().first];
        const std::string_view text = entity.text;
        size_t pos = reading.back().second;
        bool waits = false; // for an entity it names, now on top of the stack
        while (pos < text.size()) {
            const size_t amp = text.find('&', pos);
            if (amp == std::string_view::npos) {
                append(entity.expansion, text.substr(pos), kLongestHead);
                break;
            }
            append(entity.expansion, text.substr(pos, amp - pos), kLongestHead);
            pos = amp;
            const Reference reference = referenceAt(text, amp);
            if (reference.kind != Reference::Kind::entity) {
                append(entity.expansion, reference.kind == Reference::Kind::decoded ? reference.decoded : "&",
                       kLongestHead);
                pos += reference.length;
                continue;
            }
            const auto found = byName_.find(reference.name);
            if (found == byName_.end() || entities_[found->second].state == State::reading) {
                entity.expansion.known = false; // undeclared, or a loop
                break;
            }
            Entity& named = entities_[found->second];
            if (named.state == State::unread) {
                reading.back().second = pos; // the reference is read again once the entity is
                named.state = State::reading;
                reading.emplace_back(found->second, 0);
                waits = true;
                break;
            }
            if (!named.expansion.known) {
                entity.expansion.known = false;
                break;
            }
            append(entity.expansion, named.expansion, kLongestHead);
            pos += reference.length;
        }
        if (waits)
            continue;
        entity.state = State::read;
        reading.pop_back();
    }
}

Expansion InternalEntities::expand(std::string_view value, size_t limit) {
    limit = std::min(limit, kLongestHead);
    Expansion expansion;
    size_t pos = 0;
    for (size_t amp = value.find('&'); amp != std::string_view::npos; amp = value.find('&', pos)) {
        append(expansion, value.substr(pos, amp - pos), limit);
        const Reference reference = referenceAt(value, amp);
        pos = amp + reference.length;
        if (reference.kind != Reference::Kind::entity) {
            append(expansion, reference.kind == Reference::Kind::decoded ? reference.decoded : "&", limit);
            continue;
        }
        if (!subsetRead_)
            readSubset();
        const auto found = byName_.find(reference.name);
        if (found == byName_.end())
            return {false, {}, 0};
        if (entities_[found->second].state == Entity::State::unread)
            readEntity(found->second);
        const Expansion& named = entities_[found->second].expansion;
        if (!named.known)
            return {false, {}, 0};
        append(expansion, named, limit);
    }
    append(expansion, value.substr(pos), limit);
    return expansion;
}

} // namespace host
