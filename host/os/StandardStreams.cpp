#include "host/os/StandardStreams.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace host {

namespace {

constexpr int kStreams = 3;
constexpr const char* kNames[kStreams] = {"standard input", "standard output", "standard error"};

// The stand-ins, by their file's identity; st_ino 0 where the stream is open.
struct stat standIns[kStreams] = {};

} // namespace

void holdClosedStandardStreams() {
    for (int fd = 0; fd < kStreams; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        // A socket connected to nothing: reads and writes fail, poll returns at once and the
        // kernel refuses to open it again by name. Closed on exec, so that a program started
        // from here finds the stream closed too.
        const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (socket < 0)
            continue;
        if (socket != fd) {
            const int placed = ::dup3(socket, fd, O_CLOEXEC);
            ::close(socket);
            if (placed != fd)
                continue;
        }
        if (::fstat(fd, &standIns[fd]) != 0)
            standIns[fd].st_ino = 0;
    }
}

bool standardStreamClosed(int fd) {
    return fd >= 0 && fd < kStreams && standIns[fd].st_ino != 0;
}

const char* closedStandardStreamOf(const struct stat& file) {
    for (int fd = 0; fd < kStreams; ++fd)
        if (standIns[fd].st_ino != 0 && standIns[fd].st_dev == file.st_dev &&
            standIns[fd].st_ino == file.st_ino)
            return kNames[fd];
    return nullptr;
}

} // namespace host
