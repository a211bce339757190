#pragma once
// A dialog template as the dialog manager takes it from memory (DLGTEMPLATEEX and its
// items), for CreateDialogIndirectParamW and DialogBoxIndirectParamW.

#include <cstdint>
#include <vector>

#include "platform/DialogTemplate.h"

namespace platform::win32 {

// Items whose class is a control's class id ("{8856F961-...}", the browser) are left
// out: the dialog manager cannot create an ActiveX control, so its host puts the control
// at the item's rectangle once the dialog exists.
std::vector<std::uint8_t> BuildDialogTemplate(const DialogTemplate& t);

bool IsActiveXItem(const DialogItem& item);

}  // namespace platform::win32
