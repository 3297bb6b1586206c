// The preferences document wrapper: loading, get-or-create and saving.
#include "platform/core/Preferences.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/PlatformPath.h"
#include "platform/core/PrefTree.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <limits>

namespace hdi::core {

using detail::PrefValue;

namespace {

constexpr std::string_view kPrefsKey = "Prefs";
constexpr std::string_view kSaveCountKey = "SaveCount";

// Adds value under key unless the object already has the key.
PrefValue& addMissing(PrefValue& object, std::string_view key, std::unique_ptr<PrefValue> value) {
    auto [where, added] = object.members.try_emplace(std::string(key), nullptr);
    if (added)
        where->second = std::move(value);
    return *where->second;
}

std::unique_ptr<PrefValue> makeScalar(PrefKind kind) {
    auto value = std::make_unique<PrefValue>();
    value->kind = kind;
    return value;
}

// Gives a parsed tree the shape the program relies on: a root object holding a "Prefs"
// object with the three bookkeeping members. A root that is not an object is replaced
// whole; a "Prefs" that is not an object is replaced and the root's other members kept.
std::unique_ptr<PrefValue> completeDocument(std::unique_ptr<PrefValue> root) {
    if (!root || root->kind != PrefKind::object)
        root = PrefValue::makeObject();
    auto& prefs = root->members[std::string(kPrefsKey)];
    if (!prefs || prefs->kind != PrefKind::object)
        prefs = PrefValue::makeObject();
    addMissing(*prefs, kSaveCountKey, makeScalar(PrefKind::integer));
    addMissing(*prefs, "__vn", makeScalar(PrefKind::integer));
    addMissing(*prefs, "__vs", makeScalar(PrefKind::string));
    return root;
}

PrefValue* prefsObject(const std::shared_ptr<PrefValue>& root) {
    PrefValue* prefs = root ? root->member(kPrefsKey) : nullptr;
    return prefs && prefs->kind == PrefKind::object ? prefs : nullptr;
}

// The common part of the four get-or-create operations. accepts tells whether a stored
// value is of the kind asked for; make builds the default.
template <class Accepts, class Make>
std::shared_ptr<PrefValue> getOrCreate(const std::shared_ptr<PrefValue>& root, std::string_view key,
                                       Accepts accepts, Make make) {
    PrefValue* prefs = prefsObject(root);
    if (!prefs)
        return nullptr;
    if (PrefValue* stored = prefs->member(key)) {
        if (accepts(stored->kind))
            return std::shared_ptr<PrefValue>(root, stored);
        // Another kind: the caller works with the default, and the file keeps what it holds.
        return std::shared_ptr<PrefValue>(make());
    }
    PrefValue& added = addMissing(*prefs, key, make());
    return std::shared_ptr<PrefValue>(root, &added);
}

bool isNumber(PrefKind kind) {
    return kind == PrefKind::integer || kind == PrefKind::real;
}

} // namespace

const char* PrefParseResult::description() const {
    switch (status) {
    case PrefParseStatus::ok:
        return "no error";
    case PrefParseStatus::fileNotRead:
        return "file missing or unreadable";
    case PrefParseStatus::emptyText:
        return "empty text";
    case PrefParseStatus::unexpectedEnd:
        return "object, array or string not closed";
    case PrefParseStatus::unexpectedCharacter:
        return "unexpected character";
    case PrefParseStatus::badLiteral:
        return "misspelt true, false or null";
    case PrefParseStatus::badNumber:
        return "malformed number";
    case PrefParseStatus::tooDeep:
        return "nested too deeply";
    case PrefParseStatus::rootNotObject:
        return "text is not an object";
    }
    return "unknown error";
}

Preferences::Preferences() = default;
Preferences::Preferences(Preferences&&) noexcept = default;
Preferences& Preferences::operator=(Preferences&&) noexcept = default;
Preferences::~Preferences() = default;

PrefParseResult Preferences::loadText(std::string_view text) {
    auto parsed = std::make_unique<PrefValue>();
    PrefParseResult result = detail::parsePrefText(text, *parsed);
    if (!result)
        parsed.reset(); // unparsable text gives a new document
    root_ = std::shared_ptr<PrefValue>(completeDocument(std::move(parsed)));
    unreadablePath_ = {};
    unreadableBytes_ = {};
    return result;
}

PrefParseResult Preferences::loadFile(const std::string& path) {
    const std::filesystem::path file = platformPath(path);
    std::string bytes;
    std::error_code error;
    // Only a plain file is read: a folder cannot be, and a pipe or device might never end.
    bool read = std::filesystem::is_regular_file(file, error);
    if (read) {
        std::ifstream in(file, std::ios::binary);
        char chunk[1 << 16];
        while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
            bytes.append(chunk, static_cast<size_t>(in.gcount()));
        read = in.eof() && !in.bad();
    }
    if (!read) {
        loadText({});
        PrefParseResult result;
        result.status = PrefParseStatus::fileNotRead;
        return result;
    }
    PrefParseResult result = loadText(bytes);
    // The person's values and other versions' members are in there somewhere: kept until
    // the new document replaces the file. White space alone holds nothing to keep.
    if (!result && result.status != PrefParseStatus::emptyText) {
        unreadablePath_ = path;
        unreadableBytes_ = std::move(bytes);
    }
    return result;
}

bool Preferences::getOrCreateDoublePref(std::string_view key, double defaultValue, NumberPref& out) {
    auto bound = getOrCreate(root_, key, isNumber, [&] {
        auto value = makeScalar(PrefKind::real);
        value->real = detail::finiteOrClamped(defaultValue);
        return value;
    });
    if (!bound)
        return false;
    out.value_ = std::move(bound);
    return true;
}

bool Preferences::getOrCreateIntPref(std::string_view key, int64_t defaultValue, NumberPref& out) {
    auto bound = getOrCreate(root_, key, isNumber, [&] {
        auto value = makeScalar(PrefKind::integer);
        value->integer = defaultValue;
        return value;
    });
    if (!bound)
        return false;
    out.value_ = std::move(bound);
    return true;
}

bool Preferences::getOrCreateBoolPref(std::string_view key, bool defaultValue, BoolPref& out) {
    auto bound = getOrCreate(
        root_, key, [](PrefKind kind) { return kind == PrefKind::boolean; },
        [&] {
            auto value = makeScalar(PrefKind::boolean);
            value->boolean = defaultValue;
            return value;
        });
    if (!bound)
        return false;
    out.value_ = std::move(bound);
    return true;
}

bool Preferences::getOrCreateStringPref(std::string_view key, std::string_view defaultValue,
                                        StringPref& out) {
    auto bound = getOrCreate(
        root_, key, [](PrefKind kind) { return kind == PrefKind::string; },
        [&] {
            auto value = makeScalar(PrefKind::string);
            value->text = defaultValue;
            return value;
        });
    if (!bound)
        return false;
    out.value_ = std::move(bound);
    return true;
}

PrefNode Preferences::root() const {
    return root_ ? PrefNode(root_) : PrefNode();
}

PrefNode Preferences::prefs() const {
    return root().member(kPrefsKey);
}

bool Preferences::save(PrefByteSink& sink) const {
    if (!root_)
        return false;
    detail::writePrefText(*root_, sink);
    return true;
}

bool Preferences::persistPreferences(const std::string& path) {
    if (!root_)
        return false;
    if (PrefValue* prefs = prefsObject(root_)) {
        PrefValue* count = prefs->member(kSaveCountKey);
        if (count && isNumber(count->kind)) {
            int64_t before =
                count->kind == PrefKind::integer ? count->integer : detail::roundToInt64(count->real);
            count->kind = PrefKind::integer;
            // Saturates rather than overflow on a count that a hand-edited file set near the end.
            count->integer = before == std::numeric_limits<int64_t>::max() ? before : before + 1;
        }
    }
    try {
        PrefStringSink text;
        detail::writePrefText(*root_, text);
        const std::filesystem::path file = platformPath(path);
        const bool replacesUnreadable = !unreadablePath_.empty() && platformPath(unreadablePath_) == file;
        if (replacesUnreadable) {
            // Before the new document replaces it. Best effort: failing to keep the copy
            // (a folder that takes no new file) must not keep the preferences from being saved.
            replaceFileAtomically(platformPath(path + std::string(kUnreadablePrefsSuffix)), unreadableBytes_);
        }
        if (!replaceFileAtomically(file, text.bytes()))
            return false;
        if (replacesUnreadable) {
            unreadablePath_ = {};
            unreadableBytes_ = {};
        }
        return true;
    } catch (const std::exception&) {
        return false; // no memory for the text: the old file stays
    }
}

bool loadPreferencesFile(const std::string& path, Preferences& prefs) {
    try {
        Preferences loaded;
        loaded.loadFile(path);
        prefs = std::move(loaded);
        return true;
    } catch (const std::exception&) {
        return false; // no memory for a document; prefs stays as it was
    }
}

} // namespace hdi::core
