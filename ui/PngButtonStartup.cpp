#include "ui/PngButtonStartup.h"

#include "platform/MessageBox.h"
#include "ui/PngButton.h"

bool StartImageLayerFor(CPngButton& button, ImageLayerStart start) {
    if (start(&button.m_gdiplusToken) == platform::ImageLayerStatus::Ok) return true;
    platform::MessageBoxW(nullptr, u"Initialize GDI+ library failed", u"Error", MB_ICONERROR);
    return false;
}
