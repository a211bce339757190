#include "platform/win32/WideCommandLine.h"

namespace platform::win32 {
namespace {

// Backslashes are literal unless a quote follows them: then each pair is one backslash,
// and an odd one makes the quote literal.
void AppendQuoted(std::u16string& line, const std::u16string& word) {
    if (!word.empty() && word.find_first_of(u" \t\n\v\"") == std::u16string::npos) {
        line += word;
        return;
    }
    line += u'"';
    std::size_t backslashes = 0;
    for (const char16_t c : word) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        if (c == u'"') backslashes = backslashes * 2 + 1;
        line.append(backslashes, u'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, u'\\');  // before the closing quote
    line += u'"';
}

}  // namespace

std::u16string QuoteCommandLine(const std::vector<std::u16string>& argv) {
    std::u16string line;
    for (const std::u16string& word : argv) {
        if (!line.empty()) line += u' ';
        AppendQuoted(line, word);
    }
    return line;
}

}  // namespace platform::win32
