// The preferences reader on any bytes: it must never crash, always leave a bound document
// with the bookkeeping members, and whatever the writer makes of that document must read
// back, and settle to text that a further round trip keeps byte for byte.
#include "platform/core/Preferences.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

std::string roundTrip(std::string_view text, bool mustParse) {
    hdi::core::Preferences prefs;
    hdi::core::PrefParseResult result = prefs.loadText(text);
    check(!mustParse || static_cast<bool>(result));
    check(prefs.isBound());
    check(prefs.prefs().kind() == hdi::core::PrefKind::object);
    check(!prefs.prefs().member("SaveCount").empty());
    check(result.offset <= text.size());
    hdi::core::PrefStringSink sink;
    check(prefs.save(sink));
    return sink.bytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string first = roundTrip(input, false);
    // Numbers may change once (a double such as -0.0 is written as -0, read as the integer
    // 0 and then written as 0); after that the text must be stable.
    const std::string second = roundTrip(first, true);
    const std::string third = roundTrip(second, true);
    check(second == third);

    // The typed handles on the same document, including keys that hold another kind.
    hdi::core::Preferences prefs;
    prefs.loadText(input);
    hdi::core::NumberPref number;
    hdi::core::BoolPref flag;
    hdi::core::StringPref text;
    check(prefs.getOrCreateDoublePref("pDist", 0.05, number));
    check(prefs.getOrCreateBoolPref("pDist", true, flag));
    check(prefs.getOrCreateStringPref("vCheckDue", "2024-05-01", text));
    number.setDoubleValue(number.doubleValue() * 2);
    flag.setValue(!flag.value());
    text.setValue(text.value() + "\\");
    check(prefs.persistPreferences("/dev/null/cannot-be-written") == false);
    hdi::core::PrefStringSink sink;
    check(prefs.save(sink));
    hdi::core::Preferences again;
    check(static_cast<bool>(again.loadText(sink.bytes())));
    return 0;
}
