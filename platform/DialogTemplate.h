#pragma once
// Dialog templates kept as program resources: the dialog's style, its rectangle in
// dialog units, its font and its controls. They only give a dialog its first state;
// code places everything in pixels afterwards.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Window styles that the templates use.
inline constexpr std::uint32_t WS_POPUP = 0x80000000u;
inline constexpr std::uint32_t WS_CHILD = 0x40000000u;
inline constexpr std::uint32_t WS_VISIBLE = 0x10000000u;
inline constexpr std::uint32_t WS_CAPTION = 0x00C00000u;
inline constexpr std::uint32_t WS_SYSMENU = 0x00080000u;
inline constexpr std::uint32_t WS_GROUP = 0x00020000u;
inline constexpr std::uint32_t WS_TABSTOP = 0x00010000u;
inline constexpr std::uint32_t WS_EX_TRANSPARENT = 0x00000020u;
inline constexpr std::uint32_t WS_EX_APPWINDOW = 0x00040000u;
inline constexpr std::uint32_t WS_EX_LAYERED = 0x00080000u;
// Control styles: a button's type and a static's alignment are the low bits.
inline constexpr std::uint32_t BS_PUSHBUTTON = 0x0000u;
inline constexpr std::uint32_t BS_OWNERDRAW = 0x000Bu;
inline constexpr std::uint32_t BS_TYPEMASK = 0x000Fu;
inline constexpr std::uint32_t SS_LEFT = 0x0000u;
inline constexpr std::uint32_t SS_CENTER = 0x0001u;
inline constexpr std::uint32_t SS_RIGHT = 0x0002u;
inline constexpr std::uint32_t SS_TYPEMASK = 0x001Fu;

struct DialogItem {
    int id = 0;
    std::string windowClass;  // "BUTTON", "STATIC", or the browser's class id
    std::u16string text;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
};

struct DialogTemplate {
    int id = 0;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    std::u16string caption;
    std::u16string fontFace;
    int pointSize = 0;
    int weight = 0;
    int charset = 0;
    std::vector<DialogItem> items;

    const DialogItem* Item(int itemId) const {
        for (const DialogItem& item : items)
            if (item.id == itemId) return &item;
        return nullptr;
    }
};

// A template from its JSON text, or nothing when the text is not a valid template (one
// whose font is larger than kMaxPointSize included).
std::optional<DialogTemplate> ParseDialogTemplate(std::span<const std::uint8_t> bytes);

// The template with that id from the program's resources, or nothing.
std::optional<DialogTemplate> LoadDialogTemplate(int id);

// The template font's average character width and its height in pixels, as the dialog
// manager measures them (the width of the 52 letters, halved and rounded over 26).
struct DialogBaseUnits {
    int x, y;
};
DialogBaseUnits DialogFontBaseUnits(const DialogTemplate& t);

// Dialog units to pixels for a template's font (horizontal units are a quarter of the
// font's average character width, vertical ones an eighth of its height).
int DialogUnitsToPixelsX(const DialogTemplate& t, int units);
int DialogUnitsToPixelsY(const DialogTemplate& t, int units);

}  // namespace platform
