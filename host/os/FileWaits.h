#pragma once
// Waits on a file that a person's cancel ends at once: a FIFO waiting for its other end, a
// pipe or a terminal waiting for bytes or for room. The program hands the host a descriptor
// that becomes readable when the person cancels (its Ctrl+C handler writes to a pipe), and
// each wait watches it alongside the file, so a cancel that comes just before a wait begins
// is not lost.
#include <stdexcept>
#include <string_view>

namespace host {

struct WaitCancel {
    // Readable, and staying so, once the person has cancelled; -1: nothing cancels a wait.
    int fd = -1;
    // Whether the person has cancelled; false when fd cannot tell.
    bool requested() const;
};

// Thrown by a wait that the person cancelled.
class Cancelled : public std::runtime_error {
  public:
    explicit Cancelled(bool partlySent = false) : std::runtime_error("cancelled"), partlySent_(partlySent) {}
    // Whether some of the bytes had been written (into a pipe, a FIFO, onto a terminal)
    // before the cancel: the reader has them, and they cannot be taken back.
    bool partlySent() const { return partlySent_; }

  private:
    bool partlySent_;
};

// open(2) of path (flags without O_CREAT). The open of a FIFO, which waits for the FIFO's
// other end, ends at a cancel: Cancelled is thrown and nothing is left open. -1 with errno
// set when the open fails.
int openCancellable(const char* path, int flags, const WaitCancel& cancel);

// Waits until fd has bytes to read, its end or an error. Throws Cancelled at a cancel.
void waitToRead(int fd, const WaitCancel& cancel);

// Writes all of bytes to fd; false with errno set when a write fails. A pipe or FIFO whose
// reader has gone fails with EPIPE instead of ending the process with SIGPIPE. Where fd is
// not a regular file, each wait for room ends at a cancel, and a write that fails after a
// cancel fails by it: Cancelled is thrown, saying whether some bytes were written.
bool writeAllCancellable(int fd, std::string_view bytes, const WaitCancel& cancel);

} // namespace host
