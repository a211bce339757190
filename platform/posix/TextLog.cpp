#include "platform/TextLog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace platform {
namespace {

int OpenLog(const std::string& path) {
    return open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
}

}  // namespace

TextLog::TextLog(std::string path, std::uint64_t sizeCap)
    : m_path(std::move(path)), m_sizeCap(sizeCap), m_fd(OpenLog(m_path)) {}

TextLog::~TextLog() {
    if (m_fd >= 0) close(m_fd);
}

bool TextLog::TakeTurn(std::size_t size) {
    for (int turn = 0; turn < 8; ++turn) {
        // A lock that the file system does not offer leaves only the race of two writers.
        while (flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        struct stat held {};
        struct stat named {};
        if (fstat(m_fd, &held) != 0) break;
        // Another writer may have moved the file: then follow it to the new one, and judge
        // that one's size.
        const bool moved = stat(m_path.c_str(), &named) != 0 || named.st_dev != held.st_dev ||
                           named.st_ino != held.st_ino;
        if (!moved) {
            if (held.st_size == 0 || static_cast<std::uint64_t>(held.st_size) + size <= m_sizeCap)
                return true;
            rename(m_path.c_str(), (m_path + ".1").c_str());
        }
        flock(m_fd, LOCK_UN);
        close(m_fd);
        m_fd = OpenLog(m_path);
        if (m_fd < 0) return false;
    }
    flock(m_fd, LOCK_UN);
    return false;
}

void TextLog::WriteLine(std::string_view line) {
    if (m_fd < 0) return;
    const std::string record = LogRecord(line);
    if (!TakeTurn(record.size())) return;
    const char* p = record.data();
    size_t left = record.size();
    while (left > 0) {
        const ssize_t n = write(m_fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // a full disk loses the line, as an unopened log would
        p += n;
        left -= static_cast<size_t>(n);
    }
    flock(m_fd, LOCK_UN);
}

}  // namespace platform
