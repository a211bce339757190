#pragma once
// The pictures and where the program places things over them.

#include "Draw.h"

namespace artgen {

struct Box {
    int x, y, w, h;
};

// The main window's skin and what the browser dialog lays over it (pixels).
inline constexpr int kMainWidth = 1334, kMainHeight = 725;
inline constexpr Box kBrowser{560, 177, 631, 446};
inline constexpr Box kCloseButton{1208, 115, 54, 54};
inline constexpr Box kMinimiseButton{1173, 137, 39, 39};

// The confirmation dialog's background and the two button frames on it.
inline constexpr int kDialogWidth = 256, kDialogHeight = 110;
inline constexpr Box kConfirmButton{40, 72, 74, 26};
inline constexpr Box kCancelButton{140, 72, 74, 26};
inline constexpr Box kDialogTitle{79, 10, 100, 30};

// The download progress window's background: its title plaque, the groove of its bar
// and its cancel button.
inline constexpr int kProgressWidth = 320, kProgressHeight = 138;
inline constexpr Box kProgressTitle{100, 10, 120, 30};
inline constexpr Box kProgressGroove{24, 64, 272, 12};
inline constexpr Box kProgressCancel{123, 104, 74, 26};

// Button strips hold four frames stacked top to bottom.
enum class Frame { Normal, Hover, Pressed, Disabled };
inline constexpr Frame kFrames[] = {Frame::Normal, Frame::Hover, Frame::Pressed, Frame::Disabled};

Surface DrawMainImage();
Surface DrawDialogBackground();
Surface DrawProgressBackground();
// The round title-bar buttons, each frame drawn over the skin's pixels beneath it.
Surface DrawCloseButton(cairo_surface_t* mainImage);
Surface DrawMinimiseButton(cairo_surface_t* mainImage);
// A labelled dialog button over the dialog background's pixels beneath it.
Surface DrawDialogButton(cairo_surface_t* dialogBackground, Box where, const char* label, Rgb tint);
Surface DrawIcon(int size);

// Paints the emblem (a crested shield with the V) into a size x size square at the origin.
void PaintEmblem(cairo_t* cr, double size);

}  // namespace artgen
