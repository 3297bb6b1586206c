#pragma once
// Host Unicode strings and their UTF-8 text.
#include "platform/sdk/AIUnicodeString.h"

#include <cstdint>
#include <exception>
#include <string>

namespace ai {

// The host SDK's error: a failed host call with its code.
class Error : public std::exception {
  public:
    explicit Error(int32_t code) : code_(code), text_("host error " + std::to_string(code)) {}
    int32_t code() const { return code_; }
    const char* what() const noexcept override { return text_.c_str(); }

  private:
    int32_t code_;
    std::string text_;
};

} // namespace ai

namespace hdi::core {

// A new empty host string; the caller releases it. Throws ai::Error.
AIUnicodeStringRef emptyHostUnicodeString();
// A new host string holding the UTF-8 text; the caller releases it. Throws ai::Error.
AIUnicodeStringRef utf8ToHostUnicodeString(const std::string& text);
// The string's text as UTF-8. Throws ai::Error when the host cannot convert it.
std::string hostUnicodeStringToUtf8(AIUnicodeStringRef string);
// Frees a host string; null is ignored.
void releaseHostUnicodeString(AIUnicodeStringRef string);

// Owns one host string for a scope.
class HostUnicodeString {
  public:
    explicit HostUnicodeString(AIUnicodeStringRef string) : string_(string) {}
    ~HostUnicodeString() { releaseHostUnicodeString(string_); }
    HostUnicodeString(const HostUnicodeString&) = delete;
    HostUnicodeString& operator=(const HostUnicodeString&) = delete;
    AIUnicodeStringRef get() const { return string_; }

  private:
    AIUnicodeStringRef string_;
};

} // namespace hdi::core
