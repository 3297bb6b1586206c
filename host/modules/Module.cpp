/*
 * Decides from a module's property list whether the host takes the module, and loads an accepted
 * module's code. parsePropertyList reads the list's fixed layout and keeps only four keys of
 * vendor 'ADBE'. refusalReason checks the kind, the interface version and the entry name, in that
 * order. The Module constructor then dlopens the file, or a private copy of it, and looks up the
 * named entry. The destructor undoes both the load and the copy.
 */
#include "host/modules/Module.h"

#include <atomic>
#include <cstring>
#include <dlfcn.h>
#include <stdexcept>
#include <unistd.h>

namespace host {

namespace {
// Packs four characters with the first in the high byte, the same order in which fourCharCode
// unpacks them.
constexpr uint32_t code(const char (&c)[5]) {
    return uint32_t(uint8_t(c[0])) << 24 | uint32_t(uint8_t(c[1])) << 16 | uint32_t(uint8_t(c[2])) << 8 |
           uint32_t(uint8_t(c[3]));
}

class Reader {
  public:
    explicit Reader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    template <class T> T read() {
        // at_ only grows by amounts already checked, so it never exceeds the size and the
        // subtraction cannot wrap.
        if (bytes_.size() - at_ < sizeof(T))
            throw std::runtime_error("property list is truncated");
        T value;
        std::memcpy(&value, bytes_.data() + at_, sizeof(T)); // the list is little-endian, as is this host
        at_ += sizeof(T);
        return value;
    }
    std::string bytes(size_t n) {
        if (bytes_.size() - at_ < n)
            throw std::runtime_error("property list is truncated");
        std::string s(reinterpret_cast<const char*>(bytes_.data() + at_), n);
        at_ += n;
        return s;
    }

  private:
    const std::vector<uint8_t>& bytes_;
    size_t at_ = 0;
};

std::string untilNul(const std::string& s) {
    return s.substr(0, s.find('\0'));
}
} // namespace

std::string fourCharCode(uint32_t c) {
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8) {
        char ch = char((c >> shift) & 0xff);
        s += (ch >= 0x20 && ch < 0x7f) ? ch : '?';
    }
    return s;
}

PropertyList parsePropertyList(const std::vector<uint8_t>& bytes) {
    Reader in(bytes);
    if (in.read<int16_t>() != 1)
        throw std::runtime_error("property list has an unknown layout version");
    // The 32-bit field before the count is read only to step past it.
    in.read<int32_t>();
    int32_t count = in.read<int32_t>();
    // The upper limit refuses an absurd count before the loop starts. A count within the limit
    // that overstates the data still ends in the truncation error.
    if (count < 0 || count > 1000)
        throw std::runtime_error("property list has an impossible property count");
    PropertyList list;
    for (int32_t i = 0; i < count; ++i) {
        uint32_t vendor = in.read<uint32_t>();
        uint32_t key = in.read<uint32_t>();
        in.read<int32_t>(); // property id
        int32_t length = in.read<int32_t>();
        if (length < 0)
            throw std::runtime_error("property list has a negative length");
        // The data is taken before the vendor check, so properties of other vendors are stepped
        // over and the reader stays aligned on the next property's header.
        std::string data = in.bytes(size_t(length));
        if (vendor != code("ADBE"))
            continue;
        // Kind or ivrs data shorter than four bytes is ignored and the default stays. The four
        // bytes are read in host order, which is little-endian. When a key repeats, the last one
        // wins.
        if (key == code("kind") && data.size() >= 4) {
            uint32_t kind;
            std::memcpy(&kind, data.data(), 4);
            list.kind = kind;
        } else if (key == code("ivrs") && data.size() >= 4) {
            std::memcpy(&list.interfaceVersion, data.data(), 4);
        } else if (key == code("wx86")) {
            // Anything after the first NUL is dropped; data with no NUL is kept whole.
            list.entryName = untilNul(data);
        } else if (key == code("pinm")) {
            list.name = untilNul(data);
        }
    }
    return list;
}

std::optional<std::string> refusalReason(const PropertyList& list) {
    // Only the first failing check is reported. For example, kind 'SPEA' with interface version 3
    // gives "its interface version is 3, not 2" without the entry ever being looked at.
    if (list.kind != code("SPEA"))
        return "its kind is '" + fourCharCode(list.kind) + "', not 'SPEA'";
    if (list.interfaceVersion != 2)
        return "its interface version is " + std::to_string(list.interfaceVersion) + ", not 2";
    if (list.entryName != "PluginMain")
        return "its entry is \"" + list.entryName + "\", not \"PluginMain\"";
    return std::nullopt;
}

Module::Module(const std::filesystem::path& file, PropertyList properties, bool privateCopy)
    : file_(file), properties_(std::move(properties)), name_(properties_.name) {
    std::filesystem::path load = file;
    if (privateCopy) {
        // The process id keeps copies made by different processes apart, and the atomic serial
        // keeps copies made within this process apart, even across threads. Two hosts loading the
        // same file therefore dlopen different paths.
        static std::atomic<unsigned> serial{0};
        privateCopy_ = std::filesystem::temp_directory_path() /
                       ("host-module-" + std::to_string(getpid()) + "-" + std::to_string(serial++) + "-" +
                        file.filename().string());
        std::filesystem::copy_file(file, privateCopy_, std::filesystem::copy_options::overwrite_existing);
        load = privateCopy_;
    }
    // RTLD_NOW resolves every undefined symbol now, so a missing symbol fails here rather than at
    // a later call. RTLD_LOCAL keeps the module's symbols from resolving references in modules
    // loaded later.
    handle_ = dlopen(load.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        // The message is copied at once because dlerror returns null once its message has been
        // read.
        std::string why = dlerror();
        // A constructor that throws runs no destructor, so the private copy must be removed here
        // or it would stay in the temporary directory.
        if (!privateCopy_.empty())
            std::filesystem::remove(privateCopy_);
        throw std::runtime_error("cannot load: " + why);
    }
    entry_ = reinterpret_cast<SPPluginMainProc>(dlsym(handle_, properties_.entryName.c_str()));
    if (!entry_) {
        // For the same reason the library is closed by hand, since ~Module will not run.
        dlclose(handle_);
        if (!privateCopy_.empty())
            std::filesystem::remove(privateCopy_);
        throw std::runtime_error("the code has no entry \"" + properties_.entryName + "\"");
    }
}

// handle_ stays null and privateCopy_ stays empty, so the destructor neither unloads nor removes
// anything.
Module::Module(PropertyList properties, SPPluginMainProc entry)
    : file_("(in process)"), properties_(std::move(properties)), name_(properties_.name), entry_(entry) {}

Module::~Module() {
    if (handle_)
        dlclose(handle_);
    // The error_code overload keeps the destructor from throwing, for instance when the copy is
    // already gone.
    std::error_code ignored;
    if (!privateCopy_.empty())
        std::filesystem::remove(privateCopy_, ignored);
}

} // namespace host
