#pragma once
// The preferences document's values, and the text reader and writer that work on them.
// Internal to the preferences store; the program uses Preferences.h.
#include "platform/core/Preferences.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hdi::core::detail {

// One value of the tree. Only the fields of its kind are meaningful. Children are held by
// pointer so that their addresses stay put while handles point at them.
struct PrefValue {
    PrefKind kind = PrefKind::null;
    bool boolean = false;
    int64_t integer = 0;
    double real = 0.0;
    std::string text;
    std::vector<std::unique_ptr<PrefValue>> elements;                       // array
    std::map<std::string, std::unique_ptr<PrefValue>, std::less<>> members; // object, byte order

    static std::unique_ptr<PrefValue> makeObject();
    const PrefValue* member(std::string_view key) const;
    PrefValue* member(std::string_view key);
};

// Parses the file's bytes into out (which must be a fresh value) by the file format's rules:
// CRs are not part of the text (an LF inside a string reads as CR LF), literals in any case,
// the first of duplicate keys wins. On failure out holds whatever was read so far.
PrefParseResult parsePrefText(std::string_view bytes, PrefValue& out);

// Writes value as the root of the file's layout.
void writePrefText(const PrefValue& root, PrefByteSink& sink);

// A double's nearest integer, a half going away from zero, clamped to the 64-bit range.
int64_t roundToInt64(double value);

// NaN becomes 0 and an infinity the largest finite double of its sign.
double finiteOrClamped(double value);

} // namespace hdi::core::detail
