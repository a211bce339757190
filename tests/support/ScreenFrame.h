#pragma once
// Which frame of a button strip the screen shows at a place: the frames are compared
// pixel for pixel (the strips are opaque, so the screen shows them exactly).

#include "platform/Image.h"
#include "support/XSession.h"

namespace testsupport {

// The index of the frame (of `frames` stacked ones) that the screen shows with its
// top-left corner at (x, y), or -1 when none matches.
int ShownFrame(XSession& x, int left, int top, const platform::Image& strip, int frames = 4);

}  // namespace testsupport
