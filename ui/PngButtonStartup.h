#pragma once
// The owner's start-up of the image layer for one of its image buttons, done before the
// button gets its image: the token goes to the button, and a failed start-up shows the
// error box. The owner goes on either way.

#include <cstdint>

#include "platform/ImageLayer.h"

class CPngButton;

using ImageLayerStart = platform::ImageLayerStatus (*)(std::uintptr_t* token);

// Returns whether the start-up succeeded. `start` is the layer's start-up call.
bool StartImageLayerFor(CPngButton& button, ImageLayerStart start = platform::StartImageLayer);
