#pragma once
// Replacing a file so that a reader sees either the old or the new bytes, never a part.
#include "host/os/FileWaits.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace host {

// Writes bytes to target by the rules every output file of the host follows:
// - a symbolic link is followed and the file it names is replaced; the link stays a link;
// - a regular file is replaced atomically: a temporary file with a short name beside it is
//   written, flushed to the disk and renamed over it; an existing file keeps its permission
//   bits, a new one gets 0666 less the file-creation mask;
// - what is not a regular file (a FIFO, a device, a link into /proc such as /dev/stdout)
//   is written in place, never replaced by a regular file; a wait for a FIFO's reader or
//   for room in a pipe ends at cancel (see writeOpenFile).
// Throws std::runtime_error naming the file and the reason when target is a folder, a file
// its owner made read-only, in a folder that does not exist or takes no new file, a standard
// stream the program was started without (/dev/stdout), or when any step fails; a replaced
// target is then untouched and no temporary file is left.
void writeFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         const WaitCancel& cancel = {});

// Writes bytes in place to a file open for writing (standard output), flushing a regular
// file to the disk; name stands for it in messages. Throws std::runtime_error "cannot write
// NAME: REASON (STEP)" when a step fails (a pipe whose reader has gone: "Broken pipe") and
// "cannot write NAME: it is closed" for a standard stream the program was started without;
// Cancelled when cancel ends a wait for room, the bytes then written in part.
void writeOpenFile(int fd, const std::string& name, std::string_view bytes, const WaitCancel& cancel = {});

} // namespace host
