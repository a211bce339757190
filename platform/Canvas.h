#pragma once
// What a paint draws with: the stand-in for a device context, as small as the windows
// need. Coordinates are the window's logical pixels (a window's paint starts at its
// client area's origin), changed by Scale; colours are COLORREFs, images premultiplied.

#include <span>

#include "platform/Image.h"
#include "platform/WinTypes.h"

namespace platform {

// A stop of a gradient: at offset (0 to 1) the colour.
struct GradientStop {
    double offset = 0;
    COLORREF color = 0;
};

class Canvas {
public:
    virtual ~Canvas() = default;

    // The coordinate system and clip, saved and brought back.
    virtual void Save() = 0;
    virtual void Restore() = 0;
    virtual void Scale(double sx, double sy) = 0;

    // Everything inside the clip becomes the colour (opaque).
    virtual void Fill(COLORREF color) = 0;
    // The image, in design units at (x, y), over what is there.
    virtual void DrawImage(const Image& image, double x, double y) = 0;
    // The image stretched onto dst, filtered, replacing what is there (alpha and all);
    // nothing is drawn outside dst.
    virtual void CopyImageStretched(const Image& image, const Rect& dst) = 0;
    // A bar with round ends (its height the diameter) over [x, x + width) x [y, y + height),
    // filled with a gradient running from its top to its bottom.
    virtual void FillRoundBar(double x, double y, double width, double height,
                              std::span<const GradientStop> gradient) = 0;
};

}  // namespace platform
