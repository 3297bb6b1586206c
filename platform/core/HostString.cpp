/*
 * Converts between UTF-8 and the host's Unicode strings through the string suite. Each failing
 * host code becomes an ai::Error that carries it, and new strings belong to the caller.
 */
#include "platform/core/HostString.h"

#include "platform/core/SuiteNames.h"

namespace hdi::core {

AIUnicodeStringRef emptyHostUnicodeString() {
    AIUnicodeStringRef s = nullptr;
    if (SPErr e = suite<AIUnicodeStringSuite>().NewEmpty(&s); e != kSPNoError)
        throw ai::Error(e);
    return s;
}

AIUnicodeStringRef utf8ToHostUnicodeString(const std::string& text) {
    AIUnicodeStringRef s = nullptr;
    if (SPErr e = suite<AIUnicodeStringSuite>().NewFromUTF8(text.data(), text.size(), &s); e != kSPNoError)
        throw ai::Error(e);
    return s;
}

std::string hostUnicodeStringToUtf8(AIUnicodeStringRef string) {
    const auto& strings = suite<AIUnicodeStringSuite>();
    size_t length = 0;
    if (SPErr e = strings.GetUTF8(string, nullptr, 0, &length); e != kSPNoError)
        throw ai::Error(e);
    // The first call only measured the text. One more byte leaves room for a terminator the host
    // may write, and resize then cuts the text back to the length it reported.
    std::string text(length + 1, '\0');
    if (SPErr e = strings.GetUTF8(string, text.data(), text.size(), &length); e != kSPNoError)
        throw ai::Error(e);
    text.resize(length);
    return text;
}

void releaseHostUnicodeString(AIUnicodeStringRef string) {
    if (string)
        suite<AIUnicodeStringSuite>().Dispose(string);
}

} // namespace hdi::core
