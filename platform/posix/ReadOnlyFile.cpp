#include "platform/ReadOnlyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

ReadOnlyFile::ReadOnlyFile(const std::string& path)
    : m_fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)) {
    struct stat st {};
    if (m_fd >= 0 && (fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        close(m_fd);
        m_fd = -1;
    }
}

ReadOnlyFile::~ReadOnlyFile() {
    if (m_fd >= 0) close(m_fd);
}

bool ReadOnlyFile::ReadAt(std::uint64_t offset, void* out, std::size_t size) const {
    if (m_fd < 0) return false;
    ssize_t got = 0;
    do {
        got = pread(m_fd, out, size, static_cast<off_t>(offset));
    } while (got < 0 && errno == EINTR);
    return got == static_cast<ssize_t>(size);
}

}  // namespace platform
