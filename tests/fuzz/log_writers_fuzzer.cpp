// Two writers of one text log with a small cap, in the order the input says, each line
// from the input: the file never passes its cap (a record larger than the cap only ever
// alone in a file), and the two files read back, unescaped, as the newest of the lines
// written, in their order, each exactly as it was given.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzFiles.h"
#include "platform/TextLog.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kCap = 300;

const fs::path& Dir() {
    static const fs::path dir = FuzzDirectory("log");
    return dir;
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The line a record stands for: the escapes undone. Any other backslash is no record of
// ours.
std::string Unescape(std::string_view record) {
    std::string line;
    for (std::size_t i = 0; i < record.size(); ++i) {
        if (record[i] != '\\') {
            line += record[i];
            continue;
        }
        FUZZ_CHECK(i + 1 < record.size());
        const char e = record[++i];
        if (e == 'n') {
            line += '\n';
        } else if (e == 'r') {
            line += '\r';
        } else if (e == 't') {
            line += '\t';
        } else if (e == '\\') {
            line += '\\';
        } else {
            FUZZ_CHECK(e == 'x' && i + 2 < record.size() && Hex(record[i + 1]) >= 0 &&
                       Hex(record[i + 2]) >= 0);
            line += static_cast<char>(Hex(record[i + 1]) * 16 + Hex(record[i + 2]));
            i += 2;
        }
    }
    return line;
}

std::vector<std::string> Records(const std::string& text) {
    std::vector<std::string> records;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        records.push_back(Unescape(std::string_view(text).substr(start, end - start)));
    FUZZ_CHECK(start == text.size());  // every record ends with its line feed
    return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path file = Dir() / "log.txt";
    fs::remove(file);
    fs::remove(Dir() / "log.txt.1");
    std::vector<std::string> written;
    {
        platform::TextLog writers[2] = {platform::TextLog(file.string(), kCap),
                                        platform::TextLog(file.string(), kCap)};
        // Each line: a byte choosing the writer and the length, then the line itself.
        std::string_view input = FuzzText(data, size);
        while (!input.empty()) {
            const auto head = static_cast<unsigned char>(input.front());
            input.remove_prefix(1);
            const std::size_t length = std::min<std::size_t>(head >> 1, input.size());
            const std::string line(input.substr(0, length));
            input.remove_prefix(length);
            const std::string record = platform::LogRecord(line);
            writers[head & 1].WriteLine(line);
            written.push_back(line);
            const std::uint64_t now = fs::file_size(file);
            FUZZ_CHECK(now <= kCap || now == record.size());
            FUZZ_CHECK(FuzzReadFile(file).ends_with(record));
        }
    }
    if (written.empty()) return 0;
    std::vector<std::string> kept = fs::exists(Dir() / "log.txt.1")
                                        ? Records(FuzzReadFile(Dir() / "log.txt.1"))
                                        : std::vector<std::string>{};
    for (std::string& r : Records(FuzzReadFile(file))) kept.push_back(std::move(r));
    FUZZ_CHECK(!kept.empty() && kept.size() <= written.size());
    // The newest lines, in their order, each as given (a line is cut only past 4 KiB,
    // longer than any here).
    for (std::size_t i = 0; i < kept.size(); ++i)
        FUZZ_CHECK(kept[i] == written[written.size() - kept.size() + i]);
    return 0;
}
