#include "platform/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <memory>
#include <string_view>
#include <utility>

#include "platform/SystemError.h"
#include "platform/TemporaryName.h"

namespace platform {
namespace {

std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string FileNameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Best effort: once renamed the file is in place, whether or not the entry is on disk yet.
void SyncDirectory(const std::string& dir) {
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// Removes the entry when it still names the file open at fd.
void UnlinkIfSame(int dirFd, const char* name, int fd) {
    struct stat held {};
    struct stat named {};
    if (fstat(fd, &held) == 0 && fstatat(dirFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino)
        unlinkat(dirFd, name, 0);
}

bool IsStale(int fd, std::time_t now) {
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) return false;
    if (now - st.st_mtime < kStaleTemporaryAge) return false;
    // An owner that is still running holds its lock.
    return flock(fd, LOCK_EX | LOCK_NB) == 0;
}

// A failure with its errno and what was being done.
Result<void> FileFailure(int error, const char* doing, const std::string& path) {
    return Fail(error, std::string(doing) + " " + path + ": " + ErrorText(error));
}

}  // namespace

void RemoveStaleTemporaries(const std::string& target) {
    const auto close = [](DIR* d) { closedir(d); };
    const std::unique_ptr<DIR, decltype(close)> dir(opendir(DirectoryOf(target).c_str()), close);
    if (!dir) return;
    const std::string prefix = "." + FileNameOf(target) + ".";
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = readdir(dir.get())) {
        if (!IsTemporaryName(entry->d_name, prefix)) continue;
        const int fd = openat(dirfd(dir.get()), entry->d_name,
                              O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        if (IsStale(fd, now)) UnlinkIfSame(dirfd(dir.get()), entry->d_name, fd);
        ::close(fd);
    }
}

AtomicFile::AtomicFile(std::string target) : m_target(std::move(target)) {}

AtomicFile::~AtomicFile() {
    Discard();
}

Result<void> AtomicFile::Open() {
    Discard();
    RemoveStaleTemporaries(m_target);
    std::string name = DirectoryOf(m_target) + "/." + FileNameOf(m_target) + ".XXXXXX";
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return FileFailure(errno, "cannot create a temporary file beside", m_target);
    // Held until the file is closed: it tells a later run that the owner is alive.
    flock(fd, LOCK_EX | LOCK_NB);
    m_fd = fd;
    m_tempPath = std::move(name);
    return {};
}

std::uint64_t AtomicFile::AdoptLeftover() {
    Discard();
    const auto close = [](DIR* d) { closedir(d); };
    const std::unique_ptr<DIR, decltype(close)> dir(opendir(DirectoryOf(m_target).c_str()), close);
    if (!dir) return 0;
    const std::string prefix = "." + FileNameOf(m_target) + ".";
    std::uint64_t size = 0;
    while (const dirent* entry = readdir(dir.get())) {
        if (!IsTemporaryName(entry->d_name, prefix)) continue;
        const int fd = openat(dirfd(dir.get()), entry->d_name,
                              O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        // The lock is kept with the file taken, and goes with the others.
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() ||
            st.st_size <= 0 || static_cast<std::uint64_t>(st.st_size) <= size ||
            flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        if (m_fd >= 0) ::close(m_fd);
        m_fd = fd;
        m_tempPath = DirectoryOf(m_target) + "/" + entry->d_name;
        size = static_cast<std::uint64_t>(st.st_size);
    }
    return size;
}

Result<void> AtomicFile::Write(const void* data, size_t size) {
    if (m_fd < 0) return FileFailure(EBADF, "cannot write", m_tempPath);
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(m_fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return FileFailure(errno, "cannot write", m_tempPath);
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return {};
}

void AtomicFile::StartWriteback() {
    if (m_fd >= 0) sync_file_range(m_fd, 0, 0, SYNC_FILE_RANGE_WRITE);
}

Result<void> AtomicFile::Commit(unsigned mode) {
    if (m_fd < 0) return FileFailure(EBADF, "cannot put in place", m_target);
    if (fsync(m_fd) != 0 || fchmod(m_fd, static_cast<mode_t>(mode)) != 0)
        return FileFailure(errno, "cannot put in place", m_target);
    const int fd = std::exchange(m_fd, -1);
    if (close(fd) != 0) return FileFailure(errno, "cannot put in place", m_target);
    if (rename(m_tempPath.c_str(), m_target.c_str()) != 0)
        return FileFailure(errno, "cannot put in place", m_target);
    m_tempPath.clear();
    SyncDirectory(DirectoryOf(m_target));
    return {};
}

std::string AtomicFile::Directory() const {
    return DirectoryOf(m_target);
}

std::optional<std::uint64_t> AtomicFile::FreeSpace() const {
    struct statvfs fs {};
    if (statvfs(Directory().c_str(), &fs) != 0) return std::nullopt;
    return std::uint64_t{fs.f_bavail} * fs.f_frsize;
}

void AtomicFile::Discard() {
    if (m_fd >= 0) close(std::exchange(m_fd, -1));
    if (!m_tempPath.empty()) unlink(m_tempPath.c_str());
    m_tempPath.clear();
}

}  // namespace platform
