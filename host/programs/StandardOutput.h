#pragma once
// What a command prints as its result (the menus, the modules' descriptions, a session's
// transcript) goes to standard output at once, so that a write that fails is known and the
// command fails with it instead of exiting 0 with its output lost.
#include <string_view>

namespace host {

// Writes text to standard output and flushes it. Throws std::runtime_error "cannot write
// standard output: REASON" when it cannot be written whole (a full disk, a closed stream).
void printOnStandardOutput(std::string_view text);

} // namespace host
