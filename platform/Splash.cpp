#include "platform/Splash.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <cairo-xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/PngImage.h"
#include "platform/Resource.h"
#include "platform/Scale.h"
#include "platform/Window.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// How long the picture stays over the main window's first frame: long enough for the
// compositor to have shown that frame.
constexpr auto kOverlap = std::chrono::milliseconds(40);
constexpr auto kMaxLife = std::chrono::seconds(2);
constexpr unsigned kChildLifeSeconds = 4;  // should the parent never end it
constexpr guint kPollMs = 5;

// The child: its own X connection, the picture decoded and shown until it is ended.
[[noreturn]] void ShowPicture(unsigned id, const Rect& area, pid_t parent) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(0);
    alarm(kChildLifeSeconds);
    // The parent's connections (to the X server, its own selection's) are not this
    // process's to use or to keep open.
    close_range(3, ~0U, 0);
    Display* d = XOpenDisplay(nullptr);
    const auto resource = FindResource(RT_PNG, id);
    const auto image = resource ? DecodePng(resource->Bytes()) : nullptr;
    XVisualInfo info{};
    if (d == nullptr || image == nullptr ||
        !XMatchVisualInfo(d, DefaultScreen(d), 32, TrueColor, &info))
        _exit(0);
    const Size size{image->Width(), image->Height()};
    const Point at = CentreOver(area, area, size);
    XSetWindowAttributes attrs{};
    attrs.override_redirect = True;
    attrs.colormap = XCreateColormap(d, DefaultRootWindow(d), info.visual, AllocNone);
    attrs.border_pixel = 0;
    attrs.background_pixel = 0;
    attrs.event_mask = ExposureMask;
    const ::Window window = XCreateWindow(
        d, DefaultRootWindow(d), at.x, at.y, size.cx, size.cy, 0, 32, InputOutput, info.visual,
        CWOverrideRedirect | CWColormap | CWBorderPixel | CWBackPixel | CWEventMask, &attrs);
    // An empty input shape: every click goes through.
    XShapeCombineRectangles(d, window, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
    XMapRaised(d, window);
    cairo_surface_t* target = cairo_xlib_surface_create(d, window, info.visual, size.cx, size.cy);
    for (XEvent event;;) {
        XNextEvent(d, &event);
        if (event.type != Expose || event.xexpose.count != 0) continue;
        cairo_t* cr = cairo_create(target);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, image->Surface(), 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(target);
        XFlush(d);
    }
}

// The size in a PNG's header (IHDR, right after the signature), without decoding it.
std::optional<Size> PngSize(std::span<const std::uint8_t> png) {
    constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), png.begin()) ||
        !std::equal(png.begin() + 12, png.begin() + 16, "IHDR"))
        return std::nullopt;
    const auto be32 = [&](std::size_t at) {
        return static_cast<int>((std::uint32_t{png[at]} << 24) |
                                (std::uint32_t{png[at + 1]} << 16) |
                                (std::uint32_t{png[at + 2]} << 8) | png[at + 3]);
    };
    return Size{be32(16), be32(20)};
}

// A message box (a start-up failure) is never to be hidden under the picture.
bool MessageBoxShown() {
    GList* windows = gtk_window_list_toplevels();
    bool shown = false;
    for (GList* w = windows; w != nullptr; w = w->next)
        shown = shown ||
                (GTK_IS_MESSAGE_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data)));
    g_list_free(windows);
    return shown;
}

}  // namespace

Splash::Splash(unsigned id) : m_started(Clock::now()), m_endAt(m_started + kMaxLife) {
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display) || !IsCompositing() ||
        !HasPerPixelAlpha())
        return;
    // The picture is shown pixel for pixel: where the main window is scaled (the desktop's
    // scale, or a work area too small for it) it would not match.
    const auto resource = FindResource(RT_PNG, id);
    const std::optional<Size> size = resource ? PngSize(resource->Bytes()) : std::nullopt;
    if (!size || DesktopScale() != 1 || FitScale(*size) < 1) return;
    const Rect area = PrimaryWorkArea();
    const pid_t parent = getpid();
    m_pid = fork();
    if (m_pid == 0) ShowPicture(id, area, parent);
    if (m_pid > 0) m_poll = g_timeout_add(kPollMs, OnPoll, this);
}

Splash::~Splash() {
    if (m_poll != 0) g_source_remove(m_poll);
    End();
}

gboolean Splash::OnPoll(gpointer self) {
    auto* splash = static_cast<Splash*>(self);
    const Window* main = MainWindow();
    const auto now = Clock::now();
    if (main != nullptr && main->FirstFrameShown())
        splash->m_endAt = std::min(splash->m_endAt, now + kOverlap);
    if (now < splash->m_endAt && !MessageBoxShown()) return G_SOURCE_CONTINUE;
    splash->m_poll = 0;
    splash->End();
    return G_SOURCE_REMOVE;
}

void Splash::End() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

}  // namespace platform
