#include "host/os/FileWaits.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace host {

namespace {

// Waits until fd is ready for events (or has an error) or the person cancels; partlySent
// for the Cancelled thrown then.
void waitFor(int fd, short events, const WaitCancel& cancel, bool partlySent = false) {
    pollfd watched[2] = {{fd, events, 0}, {cancel.fd, POLLIN, 0}};
    nfds_t count = cancel.fd >= 0 ? 2 : 1;
    while (true) {
        if (::poll(watched, count, -1) < 0) {
            if (errno == EINTR)
                continue;
            return; // the read or write that follows reports what is wrong
        }
        if (count == 2 && watched[1].revents) {
            if (watched[1].revents & POLLIN)
                throw Cancelled(partlySent);
            count = 1; // a cancel descriptor that broke cancels nothing
        }
        if (watched[0].revents)
            return;
    }
}

bool isRegular(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

// Holds SIGPIPE back from this thread while it lives and takes away one that its writes
// raised, so that a pipe without a reader is the write's EPIPE, not the end of the process.
class SigpipeHeld {
  public:
    SigpipeHeld() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_, &before_);
        sigset_t pending;
        sigemptyset(&pending);
        pendingBefore_ = ::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
    }
    ~SigpipeHeld() {
        const int error = errno; // of the write that failed
        if (!pendingBefore_) {
            const timespec now{};
            while (::sigtimedwait(&pipe_, nullptr, &now) == SIGPIPE) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &before_, nullptr);
        errno = error;
    }
    SigpipeHeld(const SigpipeHeld&) = delete;
    SigpipeHeld& operator=(const SigpipeHeld&) = delete;

  private:
    sigset_t pipe_, before_;
    bool pendingBefore_ = false;
};

} // namespace

bool WaitCancel::requested() const {
    if (fd < 0)
        return false;
    pollfd watched{fd, POLLIN, 0};
    return ::poll(&watched, 1, 0) > 0 && (watched.revents & POLLIN);
}

int openCancellable(const char* path, int flags, const WaitCancel& cancel) {
    struct stat info {};
    if (cancel.fd < 0 || ::stat(path, &info) != 0 || !S_ISFIFO(info.st_mode))
        return ::open(path, flags);
    if (cancel.requested())
        throw Cancelled();
    // The open waits for the FIFO's other end and no poll can watch it. At a cancel a watcher
    // becomes that other end, so the open returns whether it had begun to wait or not.
    int stop[2];
    if (::pipe2(stop, O_CLOEXEC) != 0)
        return -1;
    int partner = -1;
    auto watch = [&] {
        pollfd watched[2] = {{cancel.fd, POLLIN, 0}, {stop[0], POLLIN, 0}};
        while (::poll(watched, 2, -1) < 0 && errno == EINTR) {
        }
        if (!(watched[0].revents & POLLIN) || watched[1].revents)
            return;
        // Neither open waits: a reader end always opens, and on Linux so does a FIFO opened
        // for both ends; a writer end opens once the reader waits.
        if ((flags & O_ACCMODE) != O_RDONLY)
            partner = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        else if ((partner = ::open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC)) < 0)
            partner = ::open(path, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    };
    std::optional<std::thread> watcher;
    try {
        watcher.emplace(watch);
    } catch (...) {
        ::close(stop[0]);
        ::close(stop[1]);
        throw;
    }
    int fd;
    do
        fd = ::open(path, flags);
    while (fd < 0 && errno == EINTR && !cancel.requested());
    const int error = errno;
    [[maybe_unused]] const ssize_t told = ::write(stop[1], "", 1);
    watcher->join();
    for (int end : {partner, stop[0], stop[1]})
        if (end >= 0)
            ::close(end);
    if (cancel.requested()) {
        if (fd >= 0)
            ::close(fd);
        throw Cancelled();
    }
    errno = error;
    return fd;
}

void waitToRead(int fd, const WaitCancel& cancel) {
    waitFor(fd, POLLIN, cancel);
}

bool writeAllCancellable(int fd, std::string_view bytes, const WaitCancel& cancel) {
    const bool waits = !isRegular(fd);
    const int status = ::fcntl(fd, F_GETFL);
    const bool nonBlocking = status >= 0 && (status & O_NONBLOCK);
    std::optional<SigpipeHeld> held;
    if (waits)
        held.emplace();
    size_t done = 0;
    while (done < bytes.size()) {
        size_t size = bytes.size() - done;
        if (waits && !nonBlocking && cancel.fd >= 0) {
            // A blocking write waits until it is all taken; one of PIPE_BUF bytes where poll
            // found room does not wait.
            waitFor(fd, POLLOUT, cancel, done > 0);
            size = std::min(size, size_t(PIPE_BUF));
        }
        const ssize_t n = ::write(fd, bytes.data() + done, size);
        if (n >= 0) {
            done += size_t(n);
            continue;
        }
        if (errno == EINTR)
            continue;
        // A reader that the same Ctrl+C ended leaves a broken pipe: still the cancel.
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            if (waits && cancel.requested())
                throw Cancelled(done > 0);
            return false;
        }
        waitFor(fd, POLLOUT, cancel, done > 0);
    }
    return true;
}

} // namespace host
