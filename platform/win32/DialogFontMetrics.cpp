#include "platform/DialogTemplate.h"

#include <windows.h>

#include <map>
#include <mutex>
#include <tuple>

#include "platform/win32/DialogMemory.h"

namespace platform {
namespace {

INT_PTR CALLBACK NoHandling(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

// The dialog manager's own units for the template's font: a hidden dialog of that font,
// without controls, maps four by eight dialog units. Its font choice (the face, and the
// charset, which Wine's dialog manager does not pass on) is then the one our pixels
// follow too.
DialogBaseUnits Measure(const DialogTemplate& t) {
    DialogTemplate probe;
    probe.style = WS_POPUP;
    probe.cx = probe.cy = 8;
    probe.fontFace = t.fontFace;
    probe.pointSize = t.pointSize;
    probe.weight = t.weight;
    probe.charset = t.charset;
    const std::vector<std::uint8_t> bytes = win32::BuildDialogTemplate(probe);
    HWND dialog = CreateDialogIndirectParamW(
        nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), nullptr, NoHandling, 0);
    if (dialog == nullptr) return {0, 0};
    RECT units{0, 0, 4, 8};
    MapDialogRect(dialog, &units);
    DestroyWindow(dialog);
    return {units.right, units.bottom};
}

}  // namespace

DialogBaseUnits DialogFontBaseUnits(const DialogTemplate& t) {
    static std::mutex mutex;
    static std::map<std::tuple<std::u16string, int, int, int>, DialogBaseUnits> measured;
    const auto key = std::make_tuple(t.fontFace, t.pointSize, t.weight, t.charset);
    std::lock_guard lock(mutex);
    const auto found = measured.find(key);
    if (found != measured.end()) return found->second;
    const DialogBaseUnits units = Measure(t);
    if (units.x > 0) measured.emplace(key, units);
    return units;
}

}  // namespace platform
