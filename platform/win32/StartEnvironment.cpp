#include "platform/StartEnvironment.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/AsciiText.h"
#include "platform/TextConv.h"
#include "platform/win32/WideText.h"

namespace platform {
namespace {

struct Original {
    std::string name;
    std::optional<std::u16string> value;
};

std::vector<Original>& Originals() {
    static std::vector<Original> originals;
    return originals;
}

// Windows' variable names know no case: Path and PATH are one variable.
bool HasName(std::string_view entry, std::string_view name) {
    return entry.size() > name.size() && entry[name.size()] == '=' &&
           StartsWithIgnoringAsciiCase(entry, name);
}

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && StartsWithIgnoringAsciiCase(a, b);
}

std::optional<std::u16string> Variable(const std::u16string& name) {
    const DWORD size = GetEnvironmentVariableW(win32::Wide(name), nullptr, 0);
    if (size == 0) return std::nullopt;
    std::u16string value(size, u'\0');
    const DWORD length =
        GetEnvironmentVariableW(win32::Wide(name), reinterpret_cast<wchar_t*>(value.data()), size);
    value.resize(length);
    return value;
}

}  // namespace

// The process's variables and the C runtime's copy of them (getenv) both change.
void OverrideEnvironment(const char* name, const char* value) {
    std::vector<Original>& originals = Originals();
    const std::u16string wideName = NarrowToWide(name);
    if (std::none_of(originals.begin(), originals.end(),
                     [&](const Original& o) { return SameName(o.name, name); }))
        originals.push_back({name, Variable(wideName)});
    SetEnvironmentVariableW(win32::Wide(wideName), win32::Wide(NarrowToWide(value)));
    _wputenv_s(win32::Wide(wideName), win32::Wide(NarrowToWide(value)));
}

void EndOverride(const char* name) {
    std::vector<Original>& originals = Originals();
    const auto original = std::find_if(originals.begin(), originals.end(),
                                       [&](const Original& o) { return SameName(o.name, name); });
    if (original == originals.end() || original->value) return;
    const std::u16string wideName = NarrowToWide(name);
    SetEnvironmentVariableW(win32::Wide(wideName), nullptr);
    _wputenv_s(win32::Wide(wideName), L"");
    originals.erase(original);
}

std::vector<std::string> StartEnvironment() {
    std::vector<std::string> entries;
    wchar_t* block = GetEnvironmentStringsW();
    // Entries that start with '=' are the shell's per-drive directories, not variables.
    for (const wchar_t* e = block; e != nullptr && *e != L'\0'; e += wcslen(e) + 1)
        if (*e != L'=') entries.push_back(WideToNarrow(win32::FromWide(e)));
    FreeEnvironmentStringsW(block);
    for (const Original& o : Originals()) {
        std::erase_if(entries, [&](const std::string& entry) { return HasName(entry, o.name); });
        if (o.value) entries.push_back(o.name + "=" + WideToNarrow(*o.value));
    }
    return entries;
}

void SetEnvironmentEntry(std::vector<std::string>& entries, std::string_view name,
                         std::string_view value) {
    std::string entry(name);
    entry += '=';
    entry += value;
    for (std::string& e : entries) {
        if (HasName(e, name)) {
            e = std::move(entry);
            return;
        }
    }
    entries.push_back(std::move(entry));
}

const char* EnvironmentEntry(const std::vector<std::string>& entries, std::string_view name) {
    for (const std::string& e : entries)
        if (HasName(e, name)) return e.c_str() + name.size() + 1;
    return nullptr;
}

}  // namespace platform
