#pragma once
// The ids that something in a drawing points at: href="#id" and url(#id).
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace host {

// The ids are kept as views of the texts that name them; each is hashed so that ids which
// share their end (url(#a url(#b ... with nothing to end the first) are added in time in
// proportion to the text rather than to the sum of their lengths.
class ReferencedIds {
  public:
    // Adds the id. It must stay where it is while this set is used (see keep).
    void add(std::string_view id);

    // Adds text.substr(begin) for each of begins, which ascend.
    void addEndingWith(std::string_view text, const std::vector<size_t>& begins);

    bool contains(std::string_view id) const;

    // A text that outlives this set, for ids that point into a decoded value.
    std::string_view keep(std::string text);

  private:
    struct Id {
        std::string_view text;
        uint64_t hash;
    };
    struct ByHash {
        size_t operator()(const Id& id) const { return size_t(id.hash); }
    };
    struct SameText {
        bool operator()(const Id& a, const Id& b) const { return a.text == b.text; }
    };

    std::unordered_set<Id, ByHash, SameText> ids_;
    std::deque<std::string> kept_;
};

} // namespace host
