/*
 * Writes a command's result straight to stdout after flushing std::cout, so both reach the stream
 * in their order, and turns a short write or a failed flush into an exception that says why.
 */
#include "host/programs/StandardOutput.h"

#include "host/os/StandardStreams.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace host {

void printOnStandardOutput(std::string_view text) {
    // After whatever was printed through the stream before, in its order.
    std::cout.flush();
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0)
        return;
    // errno is kept before clearerr and the closed-stream check run, since either may change it;
    // clearerr lets a later write try again.
    const int error = errno;
    std::clearerr(stdout);
    throw std::runtime_error(std::string("cannot write standard output: ") +
                             (standardStreamClosed(STDOUT_FILENO) ? "it is closed" : std::strerror(error)));
}

} // namespace host
