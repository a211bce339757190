#pragma once
// Icons from the program's resources (type "ICON", a PNG each), as pixbufs for the
// window manager: the stand-in for an icon handle.

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <memory>

namespace platform {

struct PixbufRelease {
    void operator()(GdkPixbuf* pixbuf) const { g_object_unref(pixbuf); }
};
using IconPtr = std::unique_ptr<GdkPixbuf, PixbufRelease>;

// The icon with that id at its own size, or null when there is none or it cannot be read.
IconPtr LoadIcon(unsigned id);

}  // namespace platform
