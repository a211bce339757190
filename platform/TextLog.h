#pragma once
// An append-only text log. Each line and its line feed go to the end of the file in one
// unbuffered write, so readers see it at once and lines of concurrent writers do not
// interleave. A log that cannot be opened silently writes nothing.
//
// Outside text cannot make a log large or forge entries: a line is cut to
// kMaxLoggedBytes with its full length noted, control characters are written escaped,
// and a file about to pass its size cap is first moved to "<path>.1" (replacing the
// previous one), so a log never takes more than twice its cap.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::size_t kMaxLoggedBytes = 4096;
inline constexpr std::uint64_t kLogSizeCap = std::uint64_t{1} << 20;

class TextLog {
public:
    // Opens (creating when missing) the file at path, relative to the current working
    // directory unless absolute.
    explicit TextLog(std::string path, std::uint64_t sizeCap = kLogSizeCap);
    ~TextLog();
    TextLog(const TextLog&) = delete;
    TextLog& operator=(const TextLog&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    // Appends line and a line feed. Line feed and carriage return are written as \n and
    // \r, tab as \t, every other control character as \xHH, so one call is always one
    // line and a terminal showing the log runs no escape sequence.
    void WriteLine(std::string_view line);

private:
    // Moves a file that would pass the cap with size more bytes aside and opens a new one;
    // follows a file that another writer has moved aside to the new one.
    void RotateBefore(std::size_t size);

    std::string m_path;
    std::uint64_t m_sizeCap;
    int m_fd;
};

// The record WriteLine appends for line, line feed included.
std::string LogRecord(std::string_view line);

}  // namespace platform
