#pragma once
// The skinned push button: one frame of a four-frame PNG strip (normal, hover, pressed)
// drawn at its top-left corner over whatever lies beneath, the hand cursor anywhere over
// its window, and otherwise a standard push button whose owner gets BN_CLICKED.
//
// The owner binds it with DDX_Control, starts the image layer for it (StartImageLayerFor),
// gives it its strip with SetPngImage and may then move and resize it.

#include <cstdint>
#include <memory>

#include "platform/Button.h"
#include "platform/Graphics.h"
#include "platform/Image.h"
#include "ui/PngButtonState.h"

class CPngButton : public platform::Button, public PngButtonTracking {
public:
    CPngButton() = default;
    ~CPngButton() override;

    // Loads the strip from the PNG resource with that id, sizes the button to one frame
    // (its position stays), raises it above its siblings and makes its drawing surface.
    void SetPngImage(unsigned nID);
    void DrawItem(const platform::DRAWITEMSTRUCT& item) override;

    // Token of the image layer's start-up that the owner performs for this button; the
    // button never reads it.
    std::uintptr_t m_gdiplusToken = 0;
    std::unique_ptr<platform::Image> m_pImage;
    std::unique_ptr<platform::Graphics> m_pGraphics;
    int m_nImageWidth = 0;
    int m_nImageHeight = 0;
    int m_nFrameHeight = 0;

protected:
    void PreSubclassWindow() override;
    void OnMouseMove(platform::Point point) override;
    void OnMouseHover() override;
    void OnMouseLeave() override;
    void OnLButtonDown(platform::Point point) override;
    void OnLButtonUp(platform::Point point) override;
};
