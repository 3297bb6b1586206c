/*
 * Keeps the host's integer preferences in a map keyed by prefix and suffix, loads them from the
 * file once at construction, and writes the whole map back after every change; the AIPreference
 * suite serves them to plug-ins. The suite's key check keeps tabs and line ends out of keys, which
 * is what lets the lines save writes parse back in the constructor.
 */
#include "host/os/HostPreferences.h"

#include "host/os/AtomicFile.h"
#include "host/suites/Bridge.h"
#include "platform/sdk/AIPreference.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace host {

// The file holds one value per line: prefix, tab, suffix, tab, decimal value. Tabs and
// line ends cannot occur in keys (the suite refuses them), so no escaping is needed.
HostPreferences::HostPreferences(std::filesystem::path file) : file_(std::move(file)) {
    // A missing or unreadable file leaves the map empty; a line without two tabs, or whose value
    // is not wholly an int32, is skipped, e.g. ui, tab, zoom, tab, 150 loads (ui, zoom) = 150,
    // while a value of 15x, 3000000000 or one with a trailing carriage return is dropped; a later
    // line for the same key wins.
    std::ifstream in(file_);
    std::string line;
    while (std::getline(in, line)) {
        auto a = line.find('\t');
        auto b = a == std::string::npos ? a : line.find('\t', a + 1);
        if (b == std::string::npos)
            continue;
        int32_t value = 0;
        const char* first = line.data() + b + 1;
        auto [end, error] = std::from_chars(first, line.data() + line.size(), value);
        if (error == std::errc() && end == line.data() + line.size())
            values_[{line.substr(0, a), line.substr(a + 1, b - a - 1)}] = value;
    }
}

std::optional<int32_t> HostPreferences::integer(const std::string& prefix, const std::string& suffix) const {
    auto it = values_.find({prefix, suffix});
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

bool HostPreferences::setInteger(const std::string& prefix, const std::string& suffix, int32_t value) {
    values_[{prefix, suffix}] = value;
    return save();
}

void HostPreferences::erase(const std::string& prefix, const std::string& suffix) {
    values_.erase({prefix, suffix});
    // A failed write is not reported here; the entry is gone from memory either way.
    save();
}

bool HostPreferences::save() const {
    std::ostringstream out;
    // Lines come out in key order, the order the map keeps.
    for (const auto& [key, value] : values_)
        out << key.first << '\t' << key.second << '\t' << value << '\n';
    // Any exception from making the folder or writing the file becomes false, so a caller only
    // ever sees the boolean.
    try {
        std::filesystem::create_directories(file_.parent_path());
        writeFileAtomically(file_, out.str());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

namespace {
void checkKey(const char* prefix, const char* suffix) {
    require(prefix && suffix, kSPBadParameterError, "null key");
    // Empty keys pass; only tab, newline and carriage return are refused, the three characters
    // that would split a line of the file.
    for (const char* s : {prefix, suffix})
        for (; *s; ++s)
            require(*s != '\t' && *s != '\n' && *s != '\r', kSPBadParameterError, "control character in key");
}
SPErr getInteger(const char* prefix, const char* suffix, int32_t* value) {
    return guarded("GetIntegerPreference", mainThread, [&] {
        checkKey(prefix, suffix);
        require(value, kSPBadParameterError, "null result pointer");
        auto stored = Host::current().preferences().integer(prefix, suffix);
        // *value is left untouched when the key is missing.
        if (!stored)
            throw Refusal(kSPNotFoundError, "no such preference", false);
        *value = *stored;
    });
}
SPErr putInteger(const char* prefix, const char* suffix, int32_t value) {
    return guarded("PutIntegerPreference", mainThread, [&] {
        checkKey(prefix, suffix);
        // The change is recorded before the write, so the record shows the attempt even when
        // saving fails.
        Host::current().record(std::string("put host preference ") + prefix + "/" + suffix + "=" +
                               std::to_string(value));
        if (!Host::current().preferences().setInteger(prefix, suffix, value))
            throw Refusal(kSPIOError, "cannot write the host preferences", false);
    });
}
const AIPreferenceSuite preferenceSuite{getInteger, putInteger};
} // namespace

void HostPreferences::registerSuites(SuiteRegistry& registry) {
    registry.add(kAIPreferenceSuite, kAIPreferenceSuiteVersion, &preferenceSuite);
}

} // namespace host
