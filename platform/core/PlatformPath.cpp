#include "platform/core/PlatformPath.h"

#include <string>

namespace hdi::core {

std::filesystem::path platformPath(std::string_view utf8Path) {
    std::string native(utf8Path);
    for (char& c : native)
        if (c == '\\')
            c = '/';
    // The bytes are UTF-8 already, which is what this file system takes.
    return std::filesystem::path(std::move(native));
}

} // namespace hdi::core
