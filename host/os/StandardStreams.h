#pragma once
// Standard input, output and error that the program was started without. Each closed one
// gets a stand-in at once, so that no file, pipe or socket the program opens later takes its
// number and becomes the program's standard input or output; the stand-in refuses every
// read, write and reopening (through /dev/stdin or /proc/self/fd) as a closed one would, and
// the host names it as closed.
#include <sys/stat.h>

namespace host {

// Gives each of the descriptors 0, 1 and 2 that is closed a stand-in and remembers it. Call
// it first in main, before anything opens a file. One that cannot be made stays closed.
void holdClosedStandardStreams();

// Whether fd is 0, 1 or 2 and was closed when the program started.
bool standardStreamClosed(int fd);

// The name of the standard stream that was closed at start and that a file with these
// facts (from stat of /dev/stdout, say) is, such as "standard output"; null when it is none.
const char* closedStandardStreamOf(const struct stat& file);

} // namespace host
