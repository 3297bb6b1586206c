#pragma once
// The general entities that a document type's internal subset declares, and attribute values
// with their references expanded as XML expands them, only as far as a reader asks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace host {

// As much of an expanded value as was asked for.
struct Expansion {
    // False when the value names an entity that the document does not declare, or one whose
    // expansion names itself again: XML gives such a value no meaning.
    bool known = true;
    std::string head;    // the expanded value's first bytes, at most as many as were asked for
    uint64_t length = 0; // the expanded value's length in bytes; UINT64_MAX when it is longer
};

class InternalEntities {
  public:
    // The most bytes of an expansion that expand gives.
    static constexpr size_t kLongestHead = 128;

    // doctype: the text of the document type declaration after "<!DOCTYPE", which must
    // outlive this object. Its subset is read when an entity is first named.
    explicit InternalEntities(std::string_view doctype = {}) : doctype_(doctype) {}

    // A value with its character references decoded and the entities it names replaced (the
    // predefined ones, those of the internal subset, and those that theirs name); a '&' that
    // begins no reference stays as written. head holds at most min(limit, kLongestHead)
    // bytes. Takes time in proportion to the value and the limit, whatever the entities
    // expand to; the subset is read once, in time in proportion to it.
    Expansion expand(std::string_view value, size_t limit);

  private:
    struct Entity {
        std::string text; // the replacement text: the literal with its character references decoded
        enum class State : uint8_t { unread, reading, read } state = State::unread;
        Expansion expansion; // once read: its first kLongestHead bytes
    };

    void readSubset();
    void readEntity(size_t index);

    std::string_view doctype_;
    bool subsetRead_ = false;
    std::vector<Entity> entities_;
    std::unordered_map<std::string_view, size_t> byName_; // names point into doctype_
};

} // namespace host
