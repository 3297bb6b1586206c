#include "host/os/AtomicFile.h"

#include "host/os/StandardStreams.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

namespace {

// Links followed before giving up, as the kernel's own limit for a path lookup.
constexpr int kMaxLinks = 40;

[[noreturn]] void fail(const std::filesystem::path& target, const std::string& why) {
    throw std::runtime_error("cannot write " + target.string() + ": " + why);
}

[[noreturn]] void failErrno(const std::filesystem::path& target, const char* step, int error) {
    fail(target, std::string(std::strerror(error)) + " (" + step + ")");
}

// So that the rename itself survives a crash; a folder that refuses is no reason to fail.
void syncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

struct Resolved {
    std::filesystem::path path; // the file the links lead to
    bool inPlace = false;       // a link into /proc: its target is no file to replace
};

// Follows target's symbolic links to the file they name, which need not exist yet.
Resolved resolveLinks(const std::filesystem::path& target) {
    Resolved r{target};
    for (int i = 0; i < kMaxLinks; ++i) {
        struct stat link {};
        if (::lstat(r.path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
            return r;
        // /dev/stdout and /proc/self/fd/N name an open file, which may be a pipe.
        std::error_code error;
        const std::filesystem::path folder = std::filesystem::weakly_canonical(r.path.parent_path(), error);
        if (!error && (folder / "").string().starts_with("/proc/")) {
            r.inPlace = true;
            return r;
        }
        std::string text(size_t(link.st_size > 0 ? link.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(r.path.c_str(), text.data(), text.size());
        if (n < 0 || size_t(n) >= text.size())
            fail(target, "its symbolic link cannot be read");
        text.resize(size_t(n));
        const std::filesystem::path next(text);
        r.path = next.is_absolute() ? next : r.path.parent_path() / next;
    }
    failErrno(target, "following its links", ELOOP);
}

// Creates a new file with a short random name in folder: short, so that a target whose
// name is as long as the file system allows still has room beside it.
int createTemporary(const std::filesystem::path& folder, mode_t mode, std::string& name) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device entropy;
    std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string base = ".tmp-";
        for (int i = 0; i < 6; ++i)
            base += kLetters[pick(entropy)];
        name = (folder / base).string();
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

void writeInPlace(const std::filesystem::path& target, const std::filesystem::path& file,
                  std::string_view bytes, const WaitCancel& cancel) {
    const int fd = openCancellable(file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC, cancel);
    if (fd < 0)
        failErrno(target, "open", errno);
    // An open file of its own: waiting for room with poll changes nobody else's.
    const int status = ::fcntl(fd, F_GETFL);
    if (cancel.fd >= 0 && status >= 0)
        ::fcntl(fd, F_SETFL, status | O_NONBLOCK);
    try {
        writeOpenFile(fd, target.string(), bytes, cancel);
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::close(fd) != 0)
        failErrno(target, "close", errno);
}

} // namespace

void writeOpenFile(int fd, const std::string& name, std::string_view bytes, const WaitCancel& cancel) {
    if (standardStreamClosed(fd))
        fail(name, "it is closed");
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    // A pipe or a terminal cannot be synced; a file can and must be.
    const char* failed = !writeAllCancellable(fd, bytes, cancel) ? "write"
                         : regular && ::fsync(fd) != 0           ? "sync"
                                                                 : nullptr;
    if (failed)
        failErrno(name, failed, errno);
}

void writeFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         const WaitCancel& cancel) {
    if (target.filename().empty())
        fail(target, "no file name");
    const Resolved resolved = resolveLinks(target);
    const std::filesystem::path& file = resolved.path;
    struct stat old {};
    const bool exists = ::stat(file.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        fail(target, "it is a folder");
    if (const char* stream = exists ? closedStandardStreamOf(old) : nullptr)
        fail(target, std::string("it is ") + stream + ", which is closed");
    if (resolved.inPlace || (exists && !S_ISREG(old.st_mode))) {
        writeInPlace(target, file, bytes, cancel);
        return;
    }
    // Replacing by rename would get past a read-only file; writing in place would not.
    if (exists && ::access(file.c_str(), W_OK) != 0)
        failErrno(target, "the file is not writable", errno);

    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    std::string temporary;
    const int fd = createTemporary(folder, exists ? 0600 : 0666, temporary);
    if (fd < 0)
        failErrno(target, "creating a temporary file beside it", errno);
    auto undo = [&](const char* step, int error) {
        ::close(fd);
        ::unlink(temporary.c_str());
        failErrno(target, step, error);
    };
    if (!writeAllCancellable(fd, bytes, cancel))
        undo("write", errno);
    if (exists && ::fchmod(fd, old.st_mode & 07777) != 0)
        undo("keeping its mode", errno);
    if (::fsync(fd) != 0)
        undo("sync", errno);
    if (::close(fd) != 0) {
        const int saved = errno;
        ::unlink(temporary.c_str());
        failErrno(target, "close", saved);
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const int saved = errno;
        ::unlink(temporary.c_str());
        failErrno(target, "replacing it", saved);
    }
    syncFolder(folder);
}

} // namespace host
