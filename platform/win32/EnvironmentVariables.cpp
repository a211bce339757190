#include "platform/EnvironmentVariables.h"

#include <windows.h>

#include "platform/AsciiText.h"
#include "platform/TextConv.h"
#include "platform/win32/WideText.h"

namespace platform {

bool SameVariableName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && StartsWithIgnoringAsciiCase(a, b);
}

std::optional<std::string> VariableValue(const char* name) {
    const std::u16string wideName = NarrowToWide(name);
    const DWORD size = GetEnvironmentVariableW(win32::Wide(wideName), nullptr, 0);
    if (size == 0) return std::nullopt;
    std::u16string value(size, u'\0');
    const DWORD length = GetEnvironmentVariableW(win32::Wide(wideName),
                                                 reinterpret_cast<wchar_t*>(value.data()), size);
    value.resize(length);
    return WideToNarrow(value);
}

// The process's variables and the C runtime's copy of them (getenv) both change.
void SetVariable(const char* name, const char* value) {
    const std::u16string wideName = NarrowToWide(name);
    if (value != nullptr) {
        const std::u16string wideValue = NarrowToWide(value);
        SetEnvironmentVariableW(win32::Wide(wideName), win32::Wide(wideValue));
        _wputenv_s(win32::Wide(wideName), win32::Wide(wideValue));
    } else {
        SetEnvironmentVariableW(win32::Wide(wideName), nullptr);
        _wputenv_s(win32::Wide(wideName), L"");
    }
}

std::vector<std::string> ProcessEnvironment() {
    std::vector<std::string> entries;
    wchar_t* block = GetEnvironmentStringsW();
    // Entries that start with '=' are the shell's per-drive directories, not variables.
    for (const wchar_t* e = block; e != nullptr && *e != L'\0'; e += wcslen(e) + 1)
        if (*e != L'=') entries.push_back(WideToNarrow(win32::FromWide(e)));
    FreeEnvironmentStringsW(block);
    return entries;
}

}  // namespace platform
