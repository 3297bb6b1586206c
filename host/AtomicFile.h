#pragma once
// Replacing a file so that a reader sees either the old or the new bytes, never a part.
#include <filesystem>
#include <string_view>

namespace host {

// Writes bytes to a temporary file beside target, flushes it and renames it over target.
// Throws std::runtime_error naming the file when any step fails; target is then untouched.
void writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);

} // namespace host
