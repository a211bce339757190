#include "platform/Resource.h"

#include <windows.h>

#include <string>

#include "platform/win32/WideText.h"

namespace platform {
namespace {

// The program's resources are compiled in by windres (cmake/Windows.cmake). The bytes
// are the files as they are, so the types are names of our own: windres would read
// BITMAP, ICON and DIALOG as the system's kinds, and take a bitmap file's header off.
const wchar_t* ResourceTypeName(std::string_view type, bool doubled) {
    if (type == "PNG") return doubled ? L"PNG2X" : L"PNG";
    if (type == "BITMAP") return doubled ? L"BMPFILE2X" : L"BMPFILE";
    if (type == "ICON") return L"ICONPNG";
    if (type == "DIALOG") return L"DLGJSON";
    return nullptr;
}

std::optional<ResourceData> Lookup(std::string_view type, unsigned id, bool doubled) {
    const wchar_t* name = ResourceTypeName(type, doubled);
    if (name == nullptr || id > 0xFFFF) return std::nullopt;
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(id), name);
    if (found == nullptr) return std::nullopt;
    HGLOBAL loaded = LoadResource(nullptr, found);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (bytes == nullptr) return std::nullopt;
    // The module's image holds the bytes for as long as the program runs.
    return ResourceData({static_cast<const std::uint8_t*>(bytes), SizeofResource(nullptr, found)},
                        nullptr, doubled ? 2 : 1);
}

}  // namespace

std::optional<ResourceData> FindProgramResource(std::string_view type, unsigned id, int scale) {
    if (scale >= 2) {
        if (auto doubled = Lookup(type, id, true)) return doubled;
    }
    return Lookup(type, id, false);
}

}  // namespace platform
