#include "platform/TextConv.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/Utf8.h"

namespace platform {
namespace {

constexpr UINT kAscii = 20127;

// A character set's name as iconv would know it, to a code page: "UTF-8", "CP936",
// "WINDOWS-1252", "GBK"... Unknown names give ASCII.
UINT CodePageOf(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    struct Alias {
        const char* name;
        UINT codePage;
    };
    static constexpr Alias kAliases[] = {
        {"UTF-8", CP_UTF8},    {"UTF8", CP_UTF8}, {"GBK", 936},         {"GB2312", 936},
        {"GB18030", 54936},    {"BIG5", 950},     {"SHIFT_JIS", 932},   {"SJIS", 932},
        {"EUC-KR", 949},       {"ASCII", kAscii}, {"US-ASCII", kAscii}, {"ANSI_X3.4-1968", kAscii},
        {"ISO-8859-1", 28591}, {"LATIN1", 28591},
    };
    for (const Alias& alias : kAliases)
        if (name == alias.name) return alias.codePage;
    for (const char* prefix : {"CP", "WINDOWS-"}) {
        const std::string p = prefix;
        if (name.size() > p.size() && name.compare(0, p.size(), p) == 0 &&
            std::all_of(name.begin() + p.size(), name.end(), ::isdigit)) {
            const UINT codePage = static_cast<UINT>(std::stoul(name.substr(p.size())));
            if (IsValidCodePage(codePage)) return codePage;
        }
    }
    return kAscii;
}

// CP_THREAD_ACP as a number, for the names above and for the checks below.
UINT ThreadCodePage() {
    UINT codePage = 0;
    if (GetLocaleInfoW(GetThreadLocale(), LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                       reinterpret_cast<wchar_t*>(&codePage),
                       sizeof codePage / sizeof(wchar_t)) == 0 ||
        codePage == 0)
        codePage = GetACP();
    return codePage;
}

// One character's bytes in codePage, or nothing when the set lacks it.
bool EncodeOne(UINT codePage, const wchar_t* text, int length, std::string& out) {
    char buffer[16];
    BOOL usedDefault = FALSE;
    // UTF-8 and UTF-7 take no default character; an invalid one fails there instead.
    const bool utf = codePage == CP_UTF8 || codePage == CP_UTF7;
    const int n =
        WideCharToMultiByte(codePage, utf ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS, text,
                            length, buffer, sizeof buffer, nullptr, utf ? nullptr : &usedDefault);
    if (n <= 0 || usedDefault) return false;
    out.append(buffer, static_cast<std::size_t>(n));
    return true;
}

// How many bytes the character at text[i] takes in codePage: a lead byte and its trail
// in a double-byte set, the whole sequence in UTF-8, else one.
std::size_t CharLength(UINT codePage, std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (codePage == CP_UTF8) {
        if (lead >= 0xF0) return 4;
        if (lead >= 0xE0) return 3;
        if (lead >= 0xC0) return 2;
        return 1;
    }
    return IsDBCSLeadByteEx(codePage, lead) ? 2 : 1;
}

std::string Encode(std::u16string_view text, UINT codePage) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const char32_t c = NextCodePoint(text, &i);
        const auto* wide = reinterpret_cast<const wchar_t*>(text.data() + start);
        if (IsSurrogate(c) || !EncodeOne(codePage, wide, static_cast<int>(i - start), out))
            out += '?';  // a lone surrogate, or a character the set lacks
    }
    return out;
}

std::u16string Decode(std::string_view text, UINT codePage) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = CharLength(codePage, text, i);
        if (length > text.size() - i) {  // a sequence cut at the end ends the text
            out += u'?';
            break;
        }
        // Code page 20127 would take a byte above 0x7F for the one 0x80 below it.
        if (codePage == kAscii && static_cast<unsigned char>(text[i]) > 0x7F) {
            out += u'?';
            ++i;
            continue;
        }
        wchar_t buffer[4];
        const int n = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data() + i,
                                          static_cast<int>(length), buffer, 4);
        if (n <= 0) {  // no character starts here: skip this one byte
            out += u'?';
            ++i;
            continue;
        }
        out.append(reinterpret_cast<const char16_t*>(buffer), static_cast<std::size_t>(n));
        i += length;
    }
    return out;
}

}  // namespace

std::string LocaleCharset() {
    const UINT codePage = ThreadCodePage();
    return codePage == CP_UTF8 ? "UTF-8" : "CP" + std::to_string(codePage);
}

// The thread's ANSI code page, as the launcher's narrow text is written in it.
std::string WideToNarrow(std::u16string_view text) {
    return Encode(text, ThreadCodePage());
}

std::u16string NarrowToWide(std::string_view text) {
    return Decode(text, ThreadCodePage());
}

std::string WideToNarrow(std::u16string_view text, const char* charset) {
    return Encode(text, CodePageOf(charset));
}

std::u16string NarrowToWide(std::string_view text, const char* charset) {
    return Decode(text, CodePageOf(charset));
}

}  // namespace platform
