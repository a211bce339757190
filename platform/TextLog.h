#pragma once
// An append-only text log. Each line and its line feed go to the end of the file in one
// unbuffered write, so readers see it at once and lines of concurrent writers do not
// interleave. A log that cannot be opened silently writes nothing.
//
// Outside text cannot make a log large or forge entries: a line is cut to
// kMaxLoggedBytes with its full length noted, control characters are written escaped
// (reversibly: the backslash is escaped too), and a file about to pass its size cap is
// first moved to "<path>.1" (replacing the previous one), so a log never takes more than
// twice its cap. Writers of one file, in one process or several, take turns under a lock
// on it, so the cap holds for each of them.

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
    // \r, tab as \t, a backslash as \\, every other control character as \xHH (a C1
    // control, U+0080 to U+009F, as the two bytes of its UTF-8), so one call is always one
    // line, a terminal showing the log runs no escape sequence, and the line can be read
    // back exactly.
    void WriteLine(std::string_view line);

private:
    // Locks the file now at the path, with room for size more bytes: a file that would
    // pass the cap is moved aside first, and a file that another writer moved aside is
    // followed to the new one. False (nothing locked) when no file could be opened.
    bool TakeTurn(std::size_t size);

    std::string m_path;
    std::uint64_t m_sizeCap;
    int m_fd;
};

// The record WriteLine appends for line, line feed included.
std::string LogRecord(std::string_view line);

}  // namespace platform
