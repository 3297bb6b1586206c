#include "host/svg/ReferencedIds.h"

namespace host {

namespace {

// A polynomial hash modulo the prime 2^61 - 1, which can be taken from either end: Horner's
// rule from the front, or powers of the base from the back, so that the hashes of all the
// texts that end in one place come in one pass.
constexpr uint64_t kPrime = (uint64_t(1) << 61) - 1;
constexpr uint64_t kBase = 1'000'003;

__extension__ typedef unsigned __int128 Wide;

uint64_t multiply(uint64_t a, uint64_t b) {
    const Wide product = Wide(a) * b;
    const uint64_t sum = uint64_t(product & kPrime) + uint64_t(product >> 61);
    return sum >= kPrime ? sum - kPrime : sum;
}

uint64_t sum(uint64_t a, uint64_t b) {
    const uint64_t s = a + b;
    return s >= kPrime ? s - kPrime : s;
}

uint64_t digit(char c) {
    return uint64_t(static_cast<unsigned char>(c)) + 1;
}

uint64_t hashOf(std::string_view text) {
    uint64_t hash = 0;
    for (char c : text)
        hash = sum(multiply(hash, kBase), digit(c));
    return hash;
}

} // namespace

void ReferencedIds::add(std::string_view id) {
    ids_.insert({id, hashOf(id)});
}

void ReferencedIds::addEndingWith(std::string_view text, const std::vector<size_t>& begins) {
    uint64_t hash = 0, power = 1;
    size_t pos = text.size();
    for (auto begin = begins.rbegin(); begin != begins.rend(); ++begin) {
        for (; pos > *begin; --pos) {
            hash = sum(hash, multiply(digit(text[pos - 1]), power));
            power = multiply(power, kBase);
        }
        ids_.insert({text.substr(*begin), hash});
    }
}

bool ReferencedIds::contains(std::string_view id) const {
    return ids_.contains({id, hashOf(id)});
}

std::string_view ReferencedIds::keep(std::string text) {
    return kept_.emplace_back(std::move(text));
}

} // namespace host
