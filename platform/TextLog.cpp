#include "platform/TextLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

TextLog::TextLog(const std::string& path)
    : m_fd(open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644)) {}

TextLog::~TextLog() {
    if (m_fd >= 0) close(m_fd);
}

void TextLog::WriteLine(std::string_view line) {
    if (m_fd < 0) return;
    std::string record;
    record.reserve(line.size() + 1);
    for (char c : line) {
        if (c == '\n')
            record += "\\n";
        else if (c == '\r')
            record += "\\r";
        else
            record += c;
    }
    record += '\n';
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
