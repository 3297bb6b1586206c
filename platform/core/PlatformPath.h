#pragma once
// Paths as the framework's callers give them: UTF-8 text joined with backslashes, as on the
// platform the plug-in was written for. Here a backslash is taken as the directory separator.
#include <filesystem>
#include <string_view>

namespace hdi::core {

// The file-system path for a UTF-8 path whose separators may be backslashes or slashes.
std::filesystem::path platformPath(std::string_view utf8Path);

} // namespace hdi::core
