/*
 * Keeps an unfinished file apart from its target until a rename swaps it in. Open creates the
 * temporary, Write appends to it, and Commit syncs, closes and renames it; m_fd and m_tempPath
 * carry the state between these calls. A Commit that fails leaves m_tempPath set, so a later
 * Discard, at the latest the destructor's, unlinks the temporary.
 */
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace platform {
namespace {

// "a.bin" gives ".", "/a.bin" gives "/", and "/d/a.bin" gives "/d".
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

}  // namespace

AtomicFile::AtomicFile(std::string target) : m_target(std::move(target)) {}

AtomicFile::~AtomicFile() {
    Discard();
}

int AtomicFile::Open() {
    Discard();
    // Staying in the target's directory keeps both names on one file system, which rename
    // requires.
    std::string name = DirectoryOf(m_target) + "/." + FileNameOf(m_target) + ".XXXXXX";
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    m_fd = fd;
    m_tempPath = std::move(name);
    return 0;
}

int AtomicFile::Write(const void* data, size_t size) {
    if (m_fd < 0) return EBADF;
    const char* p = static_cast<const char*>(data);
    // write may take fewer bytes than asked, so the loop goes on from where it stopped; a signal
    // before any byte was written just repeats the call.
    while (size > 0) {
        const ssize_t n = write(m_fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return 0;
}

void AtomicFile::StartWriteback() {
    if (m_fd >= 0) sync_file_range(m_fd, 0, 0, SYNC_FILE_RANGE_WRITE);
}

int AtomicFile::Commit(mode_t mode) {
    if (m_fd < 0) return EBADF;
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // incomplete contents. mkostemp creates the file with mode 0600, hence the fchmod.
    if (fsync(m_fd) != 0 || fchmod(m_fd, mode) != 0) return errno;
    // The descriptor is given up before close, so that Discard cannot close it again if close
    // reports an error.
    const int fd = std::exchange(m_fd, -1);
    if (close(fd) != 0) return errno;
    if (rename(m_tempPath.c_str(), m_target.c_str()) != 0) return errno;
    // The temporary name no longer exists; clearing it keeps Discard from unlinking it.
    m_tempPath.clear();
    SyncDirectory(DirectoryOf(m_target));
    return 0;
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
