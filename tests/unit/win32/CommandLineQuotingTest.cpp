// The command line CreateProcessW gets is split back by the system into the same words.
#include <windows.h>
// CommandLineToArgvW
#include <shellapi.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/WideCommandLine.h"

namespace {

// CommandLineToArgvW returns one allocated block that holds both the pointer array and the
// strings, so the words are copied out before the single LocalFree. The casts rely on wchar_t
// being 16 bits wide on Windows, the same as char16_t.
std::vector<std::u16string> Split(const std::u16string& line) {
    int count = 0;
    wchar_t** words = CommandLineToArgvW(reinterpret_cast<const wchar_t*>(line.c_str()), &count);
    std::vector<std::u16string> out;
    for (int i = 0; i < count; ++i) out.emplace_back(reinterpret_cast<const char16_t*>(words[i]));
    LocalFree(words);
    return out;
}

TEST(CommandLineQuoting, SplitsBackIntoTheSameWords) {
    const std::vector<std::vector<std::u16string>> cases = {
        {u"C:\\Program Files\\Game\\launch.exe", u"id=1,auth_key=k"},
        {u"a.exe", u""},
        {u"a.exe", u"say \"hi\"", u"\\\"", u"end\\"},
        {u"a.exe", u"two  spaces", u"tab\tin", u"\\\\unc\\share\\"},
        {u"a.exe", u"启动游戏", u"a\\\\\"b"},
    };
    for (const auto& words : cases)
        EXPECT_EQ(Split(platform::win32::QuoteCommandLine(words)), words);
    // Pins the exact text: the round trips above would still pass if every word were wrapped in
    // quotes.
    EXPECT_EQ(platform::win32::QuoteCommandLine({u"a.exe", u"plain"}), u"a.exe plain");
}

}  // namespace
