// The host's Unicode strings, the user suite (progress and numbers) and the runtime facts.
#include "host/suites/StringSuites.h"
#include "host/Utf8.h"
#include "host/suites/Bridge.h"
#include "host/suites/NumberFormat.h"
#include "host/ui/Progress.h"
#include "platform/sdk/AIRuntime.h"
#include "platform/sdk/AIUser.h"

#include <cstring>
#include <mutex>
#include <unordered_map>

namespace host {

namespace {
// Strings live in a table keyed by id, so a disposed or forged string is refused, not read.
struct StringTable {
    // Guards next and texts. The string entries run on any thread, so each access to the table
    // must hold this lock.
    std::mutex lock;
    // Ids start at 1 and only grow, so a disposed id is never reissued and its old handle stays
    // refused.
    uint64_t next = 1;
    std::unordered_map<uint64_t, std::string> texts;
};
StringTable& strings() {
    // A function-local static, created on first use.
    static StringTable table;
    return table;
}

// The caller must hold the lock. The returned reference stays valid only while it does. An id that
// is not in the table is refused with kSPStaleHandleError.
std::string& textOf(AIUnicodeStringRef ref) {
    auto& t = strings();
    auto it = t.texts.find(fromHandle(ref));
    require(it != t.texts.end(), kSPStaleHandleError, "unknown or disposed string");
    return it->second;
}

SPErr newEmpty(AIUnicodeStringRef* out) {
    return guarded("NewEmpty", anyThread, [&] {
        require(out, kSPBadParameterError, "null result pointer");
        auto& t = strings();
        std::lock_guard guard(t.lock);
        uint64_t id = t.next++;
        // operator[] inserts an empty string under the new id.
        t.texts[id];
        *out = toHandle<AIUnicodeStringRef>(id);
    });
}
SPErr newFromUtf8(const char* utf8, size_t length, AIUnicodeStringRef* out) {
    return guarded("NewFromUTF8", anyThread, [&] {
        require(out && (utf8 || length == 0), kSPBadParameterError, "null argument");
        *out = nullptr;
        // Checked before an id is taken, so refused text consumes no id.
        require(utf8::isValid({utf8, length}), kSPBadParameterError, "invalid UTF-8");
        auto& t = strings();
        std::lock_guard guard(t.lock);
        uint64_t id = t.next++;
        t.texts[id].assign(utf8, length);
        *out = toHandle<AIUnicodeStringRef>(id);
    });
}
SPErr getUtf8(AIUnicodeStringRef ref, char* buffer, size_t capacity, size_t* length) {
    return guarded("GetUTF8", anyThread, [&] {
        require(length, kSPBadParameterError, "null length pointer");
        std::lock_guard guard(strings().lock);
        const std::string& text = textOf(ref);
        *length = text.size();
        // A null buffer with capacity 0 asks only for the length.
        if (!buffer && capacity == 0)
            return;
        // The capacity must include the terminating NUL: "abc" needs 4 bytes, and 3 is refused.
        if (capacity < text.size() + 1)
            throw Refusal(kSPBufferTooSmallError, "buffer too small", false);
        std::memcpy(buffer, text.data(), text.size());
        buffer[text.size()] = '\0';
    });
}
SPErr setUtf8(AIUnicodeStringRef ref, const char* utf8, size_t length) {
    return guarded("SetUTF8", anyThread, [&] {
        require(utf8 || length == 0, kSPBadParameterError, "null text");
        require(utf8::isValid({utf8, length}), kSPBadParameterError, "invalid UTF-8");
        std::lock_guard guard(strings().lock);
        textOf(ref).assign(utf8, length);
    });
}
SPErr dispose(AIUnicodeStringRef ref) {
    return guarded("Dispose", anyThread, [&] {
        // A null handle is accepted and does nothing.
        if (!ref)
            return;
        auto& t = strings();
        std::lock_guard guard(t.lock);
        // erase returns 0 for an absent id, so disposing the same string a second time is refused.
        require(t.texts.erase(fromHandle(ref)) == 1, kSPStaleHandleError, "string disposed twice or unknown");
    });
}

const AIUnicodeStringSuite unicodeSuite{newEmpty, newFromUtf8, getUtf8, setUtf8, dispose};

// The user suite.
// The progress functions answer nothing, so a refused call just does nothing.
SPBoolean cancel() {
    // Stays 0 when the call is refused or no host exists.
    SPBoolean cancelled = 0;
    guarded("Cancel", mainThread, [&] {
        Host* h = Host::currentOrNull();
        cancelled = h && h->progress().cancelTest();
    });
    return cancelled;
}
void updateProgress(int32_t current, int32_t maximum) {
    guarded("UpdateProgress", mainThread, [&] {
        if (Host* h = Host::currentOrNull())
            h->progress().update(current, maximum);
    });
}
void setProgressText(AIUnicodeStringRef text) {
    Host* h = Host::currentOrNull();
    if (!h)
        return;
    std::string copy;
    // The text is copied under the lock, and setText runs after the lock is released and only when
    // the lookup succeeded.
    if (guarded("SetProgressText", mainThread, [&] {
            std::lock_guard guard(strings().lock);
            copy = textOf(text);
        }) == kSPNoError)
        h->progress().setText(copy);
}
void closeProgress() {
    guarded("CloseProgress", mainThread, [&] {
        if (Host* h = Host::currentOrNull())
            h->progress().close();
    });
}
SPErr stringToReal(AIUnicodeStringRef text, float* value) {
    return guarded("StringToReal", mainThread, [&] {
        require(value, kSPBadParameterError, "null result pointer");
        *value = 0;
        std::lock_guard guard(strings().lock);
        *value = parseNumber(textOf(text));
    });
}
SPErr realToString(float value, int16_t precision, AIUnicodeStringRef text) {
    return guarded("RealToString", mainThread, [&] {
        std::lock_guard guard(strings().lock);
        // The string's previous text is replaced whole.
        textOf(text) = formatNumber(value, precision);
    });
}
const AIUserSuite userSuite{cancel,       updateProgress, setProgressText, closeProgress,
                            stringToReal, nullptr,        realToString};

// The runtime suite.
SPErr majorVersion(int32_t* major) {
    return guarded("GetAppMajorVersion", mainThread, [&] {
        require(major, kSPBadParameterError, "null result pointer");
        *major = Host::current().majorVersion();
    });
}
SPErr bitness(int32_t* bits) {
    return guarded("GetAppBitness", mainThread, [&] {
        require(bits, kSPBadParameterError, "null result pointer");
        *bits = int32_t(sizeof(void*) * 8);
    });
}
SPErr userName(AIUnicodeStringRef name) {
    return guarded("GetUserName", mainThread, [&] {
        std::lock_guard guard(strings().lock);
        // The handle must already name a live string; its text is overwritten with the configured
        // user name.
        textOf(name) = Host::current().options().userName;
    });
}
SPErr organization(AIUnicodeStringRef org) {
    return guarded("GetUserOrganization", mainThread, [&] {
        std::lock_guard guard(strings().lock);
        textOf(org) = Host::current().options().organization;
    });
}
const AIRuntimeSuite runtimeSuite{majorVersion, bitness, userName, organization};
} // namespace

// Each suite table is a static of this file, so it outlives the registry as add requires.
void registerStringSuites(SuiteRegistry& registry) {
    registry.add(kAIUnicodeStringSuite, kAIUnicodeStringSuiteVersion, &unicodeSuite);
    registry.add(kAIUserSuite, kAIUserSuiteVersion, &userSuite);
    registry.add(kAIRuntimeSuite, kAIRuntimeSuiteVersion, &runtimeSuite);
}

size_t liveHostStrings() {
    // Counts strings created but not yet disposed, read under the lock.
    std::lock_guard guard(strings().lock);
    return strings().texts.size();
}

} // namespace host
