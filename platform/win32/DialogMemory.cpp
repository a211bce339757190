#include "platform/win32/DialogMemory.h"

#include <windows.h>

#include <string>

#include "platform/Utf8.h"

namespace platform::win32 {
namespace {

class Writer {
public:
    template <typename T>
    void Put(T value) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
        m_bytes.insert(m_bytes.end(), bytes, bytes + sizeof value);
    }
    void PutText(const std::u16string& text) {
        for (const char16_t c : text) Put<WORD>(c);
        Put<WORD>(0);
    }
    void AlignTo(std::size_t n) {
        while (m_bytes.size() % n != 0) m_bytes.push_back(0);
    }
    std::vector<std::uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<std::uint8_t> m_bytes;
};

}  // namespace

bool IsActiveXItem(const DialogItem& item) {
    return !item.windowClass.empty() && item.windowClass.front() == '{';
}

std::vector<std::uint8_t> BuildDialogTemplate(const DialogTemplate& t) {
    WORD count = 0;
    for (const DialogItem& item : t.items) count += IsActiveXItem(item) ? 0 : 1;
    Writer out;
    out.Put<WORD>(1);       // dlgVer
    out.Put<WORD>(0xFFFF);  // signature: the extended form
    out.Put<DWORD>(0);      // helpID
    out.Put<DWORD>(t.exStyle);
    out.Put<DWORD>(t.style | DS_SETFONT);
    out.Put<WORD>(count);
    out.Put<short>(static_cast<short>(t.x));
    out.Put<short>(static_cast<short>(t.y));
    out.Put<short>(static_cast<short>(t.cx));
    out.Put<short>(static_cast<short>(t.cy));
    out.Put<WORD>(0);  // no menu
    out.Put<WORD>(0);  // the dialog class
    out.PutText(t.caption);
    out.Put<WORD>(static_cast<WORD>(t.pointSize));
    out.Put<WORD>(static_cast<WORD>(t.weight));
    out.Put<BYTE>(FALSE);  // italic
    out.Put<BYTE>(static_cast<BYTE>(t.charset));
    out.PutText(t.fontFace);
    for (const DialogItem& item : t.items) {
        if (IsActiveXItem(item)) continue;
        out.AlignTo(4);
        out.Put<DWORD>(0);  // helpID
        out.Put<DWORD>(item.exStyle);
        out.Put<DWORD>(item.style);
        out.Put<short>(static_cast<short>(item.x));
        out.Put<short>(static_cast<short>(item.y));
        out.Put<short>(static_cast<short>(item.cx));
        out.Put<short>(static_cast<short>(item.cy));
        out.Put<DWORD>(static_cast<DWORD>(item.id));
        out.PutText(FromUtf8(item.windowClass));
        out.PutText(item.text);
        out.Put<WORD>(0);  // no creation data
    }
    return out.Take();
}

}  // namespace platform::win32
