#include "platform/TextConv.h"

#include <iconv.h>
#include <langinfo.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <vector>

namespace platform {
namespace {

constexpr const char* kUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// One iconv descriptor for the length of a conversion.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter() {
        if (Valid()) iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // iconv_open's failure value is (iconv_t)-1.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    bool Valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts as much of [*in, *in + *inLeft) as it can into out (appending). Stops at
    // the end of the input or at a sequence it cannot convert; returns errno then (0 at
    // the end).
    int Run(const char** in, size_t* inLeft, std::string& out) {
        char buffer[4096];
        for (;;) {
            char* dst = buffer;
            size_t dstLeft = sizeof buffer;
            char* src = const_cast<char*>(*in);
            const size_t rc = iconv(m_cd, *inLeft > 0 ? &src : nullptr, inLeft, &dst, &dstLeft);
            const int err = rc == static_cast<size_t>(-1) ? errno : 0;
            *in = src;
            out.append(buffer, dst);
            if (err != E2BIG) return err;
        }
    }

    void Reset() { iconv(m_cd, nullptr, nullptr, nullptr, nullptr); }

private:
    iconv_t m_cd;
};

std::string WideToAscii(std::u16string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) ++i;
        out += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return out;
}

std::u16string AsciiToWide(std::string_view text) {
    std::u16string out;
    for (unsigned char c : text) out += c < 0x80 ? static_cast<char16_t>(c) : u'?';
    return out;
}

std::u16string FromUtf16Bytes(const std::string& bytes) {
    std::u16string out(bytes.size() / 2, u'\0');
    std::memcpy(out.data(), bytes.data(), out.size() * 2);
    return out;
}

}  // namespace

std::string LocaleCharset() {
    return nl_langinfo(CODESET);
}

std::string WideToNarrow(std::u16string_view text) {
    return WideToNarrow(text, LocaleCharset().c_str());
}

std::u16string NarrowToWide(std::string_view text) {
    return NarrowToWide(text, LocaleCharset().c_str());
}

std::string WideToNarrow(std::u16string_view text, const char* charset) {
    Converter conv(charset, kUtf16);
    if (!conv.Valid()) return WideToAscii(text);
    std::string out;
    const char* in = reinterpret_cast<const char*>(text.data());
    size_t left = text.size() * 2;
    while (left > 0) {
        if (conv.Run(&in, &left, out) == 0) break;
        // Some encoders refuse a character only once they have taken all of it.
        if (left < 2) {
            out += '?';
            break;
        }
        // Unmappable or invalid: one '?' for the character (a whole surrogate pair counts
        // as one), then go on behind it.
        const size_t at = text.size() - left / 2;
        const bool pair =
            IsHighSurrogate(text[at]) && at + 1 < text.size() && IsLowSurrogate(text[at + 1]);
        const size_t skip = std::min(left, size_t{pair ? 4u : 2u});
        in += skip;
        left -= skip;
        conv.Reset();
        out += '?';
    }
    const char* none = nullptr;
    size_t zero = 0;
    conv.Run(&none, &zero, out);  // shift back to the initial state, for stateful sets
    return out;
}

std::u16string NarrowToWide(std::string_view text, const char* charset) {
    Converter conv(kUtf16, charset);
    if (!conv.Valid()) return AsciiToWide(text);
    std::string bytes;
    const char* in = text.data();
    size_t left = text.size();
    while (left > 0) {
        const int err = conv.Run(&in, &left, bytes);
        if (err == 0) break;
        // EILSEQ: skip one byte; EINVAL: an incomplete sequence ends the text. Some
        // decoders refuse a sequence only once they have taken all of it.
        bytes.append(reinterpret_cast<const char*>(u"?"), 2);
        conv.Reset();
        if (err != EILSEQ || left == 0) break;
        ++in;
        --left;
    }
    return FromUtf16Bytes(bytes);
}

}  // namespace platform
