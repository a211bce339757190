#pragma once
// An append-only text log. Each line and its line feed go to the end of the file in one
// unbuffered write, so readers see it at once and lines of concurrent writers do not
// interleave. A log that cannot be opened silently writes nothing.

#include <string>
#include <string_view>

namespace platform {

class TextLog {
public:
    // Opens (creating when missing) the file at path, relative to the current working
    // directory unless absolute.
    explicit TextLog(const std::string& path);
    ~TextLog();
    TextLog(const TextLog&) = delete;
    TextLog& operator=(const TextLog&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    // Appends line and a line feed. Line breaks inside it are written as \n and \r, so
    // one call is always one line and outside text cannot forge entries.
    void WriteLine(std::string_view line);

private:
    int m_fd;
};

}  // namespace platform
