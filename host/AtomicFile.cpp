/*
 * Replaces a file by writing a hidden temporary beside it with mkstemp, syncing it and renaming it
 * over the target; a failure at any step removes the temporary and throws with the errno captured
 * before cleanup could change it.
 */
#include "host/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace host {

void writeFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
    std::filesystem::path dir = target.parent_path().empty() ? "." : target.parent_path();
    std::string pattern = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    int fd = mkstemp(pattern.data());
    if (fd < 0)
        throw std::runtime_error("cannot write " + target.string() + ": " + std::strerror(errno));
    auto fail = [&](const char* step) {
        int saved = errno;
        ::close(fd);
        ::unlink(pattern.c_str());
        throw std::runtime_error("cannot write " + target.string() + " (" + step + "): " + std::strerror(saved));
    };
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked; the loop resumes at done until all are written,
        // and retries a call interrupted by a signal.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail("write");
        }
        done += size_t(n);
    }
    // mkstemp creates the file readable only by its owner, so the mode is set to 0644 before the
    // rename exposes it.
    if (::fchmod(fd, 0644) != 0 || ::fsync(fd) != 0)
        fail("sync");
    if (::close(fd) != 0) {
        int saved = errno;
        ::unlink(pattern.c_str());
        throw std::runtime_error("cannot write " + target.string() + ": " + std::strerror(saved));
    }
    if (::rename(pattern.c_str(), target.c_str()) != 0) {
        int saved = errno;
        ::unlink(pattern.c_str());
        throw std::runtime_error("cannot replace " + target.string() + ": " + std::strerror(saved));
    }
}

} // namespace host
