#include "platform/TextLog.h"

#include <fcntl.h>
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

void TextLog::RotateBefore(std::size_t size) {
    struct stat held {};
    struct stat named {};
    if (fstat(m_fd, &held) != 0) return;
    // Another writer may have moved the file already: then only follow it to the new one.
    const bool moved = stat(m_path.c_str(), &named) != 0 || named.st_dev != held.st_dev ||
                       named.st_ino != held.st_ino;
    if (!moved) {
        if (held.st_size == 0 || static_cast<std::uint64_t>(held.st_size) + size <= m_sizeCap)
            return;
        rename(m_path.c_str(), (m_path + ".1").c_str());
    }
    close(m_fd);
    m_fd = OpenLog(m_path);
}

void TextLog::WriteLine(std::string_view line) {
    if (m_fd < 0) return;
    const std::string record = LogRecord(line);
    RotateBefore(record.size());
    if (m_fd < 0) return;
    const char* p = record.data();
    size_t left = record.size();
    while (left > 0) {
        const ssize_t n = write(m_fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // a full disk loses the line, as an unopened log would
        p += n;
        left -= static_cast<size_t>(n);
    }
}

}  // namespace platform
