// The physical reference for the skin on screen: the least an X11 program can do to show
// the skin, one managed ARGB window at the screen's centre with the PNG painted by cairo
// straight onto it, no toolkit. bench_startup reads its pixels back from the screen as it
// does the launcher's.
//
// usage: bench_skin_xlib SKIN.png

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo-xlib.h>
#include <cairo.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_skin_xlib SKIN.png\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return 1;
    cairo_surface_t* skin = cairo_image_surface_create_from_png(argv[1]);
    if (cairo_surface_status(skin) != CAIRO_STATUS_SUCCESS) return 1;
    const int w = cairo_image_surface_get_width(skin), h = cairo_image_surface_get_height(skin);
    const int screen = DefaultScreen(d);
    XVisualInfo info{};
    if (!XMatchVisualInfo(d, screen, 32, TrueColor, &info)) return 1;
    XSetWindowAttributes attrs{};
    attrs.colormap = XCreateColormap(d, RootWindow(d, screen), info.visual, AllocNone);
    attrs.border_pixel = 0;
    attrs.background_pixel = 0;
    attrs.event_mask = ExposureMask;
    const int x = (DisplayWidth(d, screen) - w) / 2, y = (DisplayHeight(d, screen) - h) / 2;
    const Window window =
        XCreateWindow(d, RootWindow(d, screen), x, y, w, h, 0, 32, InputOutput, info.visual,
                      CWColormap | CWBorderPixel | CWBackPixel | CWEventMask, &attrs);
    XSizeHints hints{};
    hints.flags = PPosition | USPosition;
    hints.x = x;
    hints.y = y;
    XSetWMNormalHints(d, window, &hints);
    // No frame from the window manager, as the launcher's windows have none.
    const Atom motif = XInternAtom(d, "_MOTIF_WM_HINTS", False);
    const long noDecorations[5] = {2, 0, 0, 0, 0};
    XChangeProperty(d, window, motif, motif, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(noDecorations), 5);
    XMapWindow(d, window);
    cairo_surface_t* target = cairo_xlib_surface_create(d, window, info.visual, w, h);
    for (XEvent event;;) {
        XNextEvent(d, &event);
        if (event.type != Expose || event.xexpose.count != 0) continue;
        cairo_t* cr = cairo_create(target);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, skin, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(target);
        XFlush(d);
    }
}
