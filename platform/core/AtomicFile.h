#pragma once
// Replacing a file so that it holds either its old bytes or all of the new ones, never a
// part: a crash or a full disk half way leaves the old file as it was.
#include <filesystem>
#include <string_view>

namespace hdi::core {

// Writes bytes to a temporary file in target's folder, flushes it to the disk and renames
// it over target. A target that exists keeps its permission bits; a new one is readable and
// writable by its owner alone. False when any step fails (including a target that is a
// folder or that its owner made read-only); target is then untouched and the temporary
// file removed.
bool replaceFileAtomically(const std::filesystem::path& target, std::string_view bytes);

} // namespace hdi::core
