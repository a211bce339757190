// The conversions between wide text and narrow text in a character set: the first byte
// picks the set (stateful ones included), the rest is converted both ways.

#include <cstring>
#include <string>

#include "FuzzCheck.h"
#include "platform/TextConv.h"
#include "platform/Utf8.h"

namespace {

constexpr const char* kCharsets[] = {"UTF-8",           "GBK",    "GB18030",     "BIG5",
                                     "SHIFT_JIS",       "EUC-JP", "ISO-2022-JP", "ISO-2022-KR",
                                     "ISO-2022-CN-EXT", "UTF-7",  "ISO-8859-1",  "ANSI_X3.4-1968"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const char* charset = kCharsets[data[0] % std::size(kCharsets)];
    const std::string_view bytes = FuzzText(data + 1, size - 1);

    // Every byte gives at most one character (a surrogate pair at most for four bytes).
    const std::u16string wide = platform::NarrowToWide(bytes, charset);
    FUZZ_CHECK(wide.size() <= bytes.size() + 1);

    std::u16string units((size - 1) / 2, u'\0');
    std::memcpy(units.data(), data + 1, units.size() * 2);
    const std::string narrow = platform::WideToNarrow(units, charset);
    if (std::strcmp(charset, "UTF-8") == 0) {
        // The GTK side's conversion: whatever it replaced, its result converts back whole.
        const std::u16string fromUtf8 = platform::FromUtf8(bytes);
        FUZZ_CHECK(platform::FromUtf8(platform::ToUtf8(fromUtf8)) == fromUtf8);
        FUZZ_CHECK(platform::ToUtf8(platform::FromUtf8(platform::ToUtf8(units))) ==
                   platform::ToUtf8(units));
        // UTF-8 holds every character: only broken surrogates turn into '?'.
        const std::u16string back = platform::NarrowToWide(narrow, charset);
        FUZZ_CHECK(back.size() <= units.size());
    }
    return 0;
}
