#pragma once
// Dialog templates kept as program resources: the dialog's style, its rectangle in
// dialog units, its font and its controls. They only give a dialog its first state;
// code places everything in pixels afterwards. Styles are the WS_, BS_ and SS_ codes.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/WinTypes.h"

namespace platform {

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
