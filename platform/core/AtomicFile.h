#pragma once
// Replacing a file so that it holds either its old bytes or all of the new ones, never a
// part: a crash or a full disk half way leaves the old file as it was.
#include <filesystem>
#include <string_view>

namespace hdi::core {

// Writes bytes to target by the rules every output file of the program follows:
// - a symbolic link is followed and the file it names is replaced; the link stays a link;
// - a regular file is replaced atomically: a temporary file with a short name beside it is
//   written, flushed to the disk and renamed over it; an existing file keeps its permission
//   bits, a new one gets 0666 less the file-creation mask;
// - what is not a regular file (a FIFO, a device, a link into /proc such as /dev/stdout)
//   is written in place, never replaced by a regular file;
// - a writable file in a folder where no temporary file can be made is written in place,
//   flushed and synced, rather than not at all.
// False when target is a folder, a file its owner made read-only, in a folder that does not
// exist, or when any step fails; a replaced target is then untouched and no temporary file
// is left.
bool replaceFileAtomically(const std::filesystem::path& target, std::string_view bytes);

} // namespace hdi::core
