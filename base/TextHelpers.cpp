#include "base/TextHelpers.h"

#include "base/UserSuite.h"
#include "platform/core/HostString.h"

std::string formatNumber(double value, int16_t precision) {
    uint16_t places = static_cast<uint16_t>(precision);
    if (places > 4)
        places = 4;
    hdi::core::HostUnicodeString text(hdi::core::emptyHostUnicodeString());
    userSuite->RealToString(static_cast<float>(value), static_cast<int16_t>(places), text.get());
    return hdi::core::hostUnicodeStringToUtf8(text.get());
}

std::string replaceAll(std::string text, std::string search, std::string replacement) {
    if (search.empty())
        return text;
    size_t at = 0;
    while ((at = text.find(search, at)) != std::string::npos) {
        text.replace(at, search.size(), replacement);
        at += replacement.size();
    }
    return text;
}

double parseHostNumber(const std::string& text) {
    float value = 0.0f;
    if (!userSuite)
        return value;
    hdi::core::HostUnicodeString string(hdi::core::utf8ToHostUnicodeString(text));
    userSuite->StringToReal(string.get(), &value);
    return value;
}
