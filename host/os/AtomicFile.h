#pragma once
// Replacing a file so that a reader sees either the old or the new bytes, never a part.
#include <filesystem>
#include <string_view>

namespace host {

// Writes bytes to target by the rules every output file of the host follows:
// - a symbolic link is followed and the file it names is replaced; the link stays a link;
// - a regular file is replaced atomically: a temporary file with a short name beside it is
//   written, flushed to the disk and renamed over it; an existing file keeps its permission
//   bits, a new one gets 0666 less the file-creation mask;
// - what is not a regular file (a FIFO, a device, a link into /proc such as /dev/stdout)
//   is written in place, never replaced by a regular file.
// Throws std::runtime_error naming the file and the reason when target is a folder, a file
// its owner made read-only, in a folder that does not exist or takes no new file, or when
// any step fails; a replaced target is then untouched and no temporary file is left.
void writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);

} // namespace host
