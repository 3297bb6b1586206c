#include "platform/core/AtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace hdi::core {

namespace {

// Links followed before giving up, as the kernel's own limit for a path lookup.
constexpr int kMaxLinks = 40;

bool writeAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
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
    bool broken = false;        // a loop of links, or one that cannot be read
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
        std::string text(static_cast<size_t>(link.st_size > 0 ? link.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(r.path.c_str(), text.data(), text.size());
        if (n < 0 || static_cast<size_t>(n) >= text.size()) {
            r.broken = true;
            return r;
        }
        text.resize(static_cast<size_t>(n));
        const std::filesystem::path next(text);
        r.path = next.is_absolute() ? next : r.path.parent_path() / next;
    }
    r.broken = true;
    return r;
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

bool writeInPlace(const std::filesystem::path& file, std::string_view bytes, bool regular) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, bytes);
    // A pipe or a terminal cannot be synced; a file can and must be.
    if (ok && regular)
        ok = ::fsync(fd) == 0;
    return (::close(fd) == 0) && ok;
}

} // namespace

bool replaceFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
    if (target.filename().empty())
        return false;
    const Resolved resolved = resolveLinks(target);
    if (resolved.broken)
        return false;
    const std::filesystem::path& file = resolved.path;
    struct stat old {};
    const bool exists = ::stat(file.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return false;
    if (resolved.inPlace || (exists && !S_ISREG(old.st_mode)))
        return writeInPlace(file, bytes, exists && S_ISREG(old.st_mode));
    // Replacing by rename would get past a read-only file; writing in place would not.
    if (exists && ::access(file.c_str(), W_OK) != 0)
        return false;

    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    std::string temporary;
    const int fd = createTemporary(folder, exists ? 0600 : 0666, temporary);
    if (fd < 0) {
        // A folder that takes no new file may still hold a file that can be written.
        const bool folderRefused = errno == EACCES || errno == EPERM || errno == EROFS;
        return exists && folderRefused && writeInPlace(file, bytes, true);
    }
    bool ok = writeAll(fd, bytes);
    if (ok && exists)
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temporary.c_str(), file.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(folder);
    return true;
}

} // namespace hdi::core
