#include "platform/Splash.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <span>
#include <thread>

#include "platform/PngImage.h"
#include "platform/Resource.h"
#include "platform/Scale.h"
#include "platform/StartupTrace.h"
#include "platform/Window.h"
#include "platform/gtk/InstanceSelection.h"
#include "platform/gtk/WindowManager.h"
#include "platform/gtk/XDesktop.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// How long the picture stays over the main window's first frame: long enough for the
// compositor to have shown that frame.
constexpr auto kOverlap = std::chrono::milliseconds(40);
constexpr auto kMaxLife = std::chrono::seconds(2);
constexpr unsigned kChildLifeSeconds = 4;  // should the parent never end it
constexpr guint kPollMs = 5;

// What the program tells the child once its GUI runs.
struct Order {
    bool show = false;
    Point at;
};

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

// The place the program will give the picture (see Splash::Show), where the X server
// alone tells it: nothing while another launcher holds the display, where the window
// manager places the main window itself, without a compositor, at a desktop scale other
// than 1, on a work area too small for the picture, or where GDK could read the monitors
// otherwise.
std::optional<Point> EarlyPlace(Display* d, Size size) {
    const Atom instance = XInternAtom(d, gtk::InstanceSelection(d).c_str(), True);
    if (instance != None && XGetSelectionOwner(d, instance) != None) return std::nullopt;
    if (!gtk::WindowManagerHonoursPlacement(gtk::XWindowManagerName(d))) return std::nullopt;
    if (!gtk::XCompositing(d) || gtk::XDesktopScale(d) != 1) return std::nullopt;
    const std::optional<Rect> area = gtk::XPrimaryWorkArea(d);
    if (!area || area->Width() < size.cx || area->Height() < size.cy) return std::nullopt;
    return CentreOver(*area, *area, size);
}

::Window MapPicture(Display* d, const XVisualInfo& info, Pixmap picture, Size size, Point at) {
    XSetWindowAttributes attrs{};
    attrs.override_redirect = True;
    attrs.colormap = XCreateColormap(d, DefaultRootWindow(d), info.visual, AllocNone);
    attrs.border_pixel = 0;
    attrs.background_pixmap = picture;
    const ::Window window = XCreateWindow(
        d, DefaultRootWindow(d), at.x, at.y, size.cx, size.cy, 0, 32, InputOutput, info.visual,
        CWOverrideRedirect | CWColormap | CWBorderPixel | CWBackPixmap, &attrs);
    // An empty input shape: every click goes through.
    XShapeCombineRectangles(d, window, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
    XMapRaised(d, window);
    XFlush(d);
    TraceMark("picture-mapped");
    return window;
}

// The premultiplied ARGB pixels into a 32-bit pixmap, through the connection.
void Upload(Display* d, const XVisualInfo& info, Pixmap picture, const Image& image) {
    auto* pixels = reinterpret_cast<char*>(const_cast<std::uint32_t*>(image.Pixels()));
    XImage* x = XCreateImage(d, info.visual, 32, ZPixmap, 0, pixels, image.PixelWidth(),
                             image.PixelHeight(), 32, image.PixelWidth() * 4);
    if (x == nullptr) return;
    // The words are in this machine's order; Xlib turns them to the server's.
    x->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    const GC gc = XCreateGC(d, picture, 0, nullptr);
    XPutImage(d, picture, gc, x, 0, 0, 0, 0, image.PixelWidth(), image.PixelHeight());
    XFreeGC(d, gc);
    x->data = nullptr;  // the image's own
    XDestroyImage(x);
}

// The child: its own X connection and the picture decoded while the program starts,
// shown where it is told, until it is ended.
[[noreturn]] void ShowPicture(unsigned id, int orders, pid_t parent) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(0);
    alarm(kChildLifeSeconds);
    // Nothing of the parent's but the socket is this process's to keep open.
    if (orders != 3) {
        dup2(orders, 3);
        orders = 3;
    }
    close_range(4, ~0U, 0);
    // The picture is decoded beside the X connection's set-up and the questions about
    // where it goes.
    const auto resource = FindProgramResource(kPngResource, id);
    const std::optional<Size> size = resource ? PngSize(resource->Bytes()) : std::nullopt;
    std::unique_ptr<Image> image;
    std::thread decode([&] {
        if (size) image = DecodePng(resource->Bytes());
    });
    Display* d = XOpenDisplay(nullptr);
    XVisualInfo info{};
    const bool usable =
        d != nullptr && size && XMatchVisualInfo(d, DefaultScreen(d), 32, TrueColor, &info);
    // Where the X server alone says plainly where the main window will go, the picture
    // is shown as soon as it is there, without waiting for the toolkit; the program's word
    // then only moves it should GDK see the desktop otherwise.
    const std::optional<Point> early = usable ? EarlyPlace(d, *size) : std::nullopt;
    decode.join();
    if (!usable || image == nullptr || image->PixelWidth() != size->cx ||
        image->PixelHeight() != size->cy)
        _exit(0);
    // The picture goes to the X server now, as the window's background: once told where,
    // the window shows it on its own, without a round of exposure and painting.
    const Pixmap picture = XCreatePixmap(d, DefaultRootWindow(d), size->cx, size->cy, 32);
    Upload(d, info, picture, *image);
    const ::Window shown = early ? MapPicture(d, info, picture, *size, *early) : 0;
    Order order;
    if (read(orders, &order, sizeof order) != sizeof order || !order.show) _exit(0);
    if (shown == 0)
        MapPicture(d, info, picture, *size, order.at);
    else if (!(order.at == *early))
        XMoveWindow(d, shown, order.at.x, order.at.y);
    XFlush(d);
    // Until the program ends this process.
    for (;;) pause();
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

struct Splash::Signals {
    static gboolean OnPoll(gpointer self);
};

Splash::Splash(unsigned id) : m_id(id) {
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return;
    const pid_t parent = getpid();
    m_pid = fork();
    if (m_pid == 0) {
        close(pair[0]);
        ShowPicture(id, pair[1], parent);
    }
    close(pair[1]);
    if (m_pid > 0)
        m_orders = pair[0];
    else
        close(pair[0]);
}

void Splash::Show() {
    if (m_pid <= 0) return;
    GdkDisplay* display = gdk_display_get_default();
    // The picture is shown pixel for pixel: where the main window is scaled (the desktop's
    // scale, or a work area too small for it) it would not match. Where the window manager
    // places the main window itself, the picture would show at one place and the window
    // come at another.
    const auto resource = FindProgramResource(kPngResource, m_id);
    const std::optional<Size> size = resource ? PngSize(resource->Bytes()) : std::nullopt;
    Order order;
    order.show = display != nullptr && GDK_IS_X11_DISPLAY(display) && IsCompositing() &&
                 HasPerPixelAlpha() && size && DesktopScale() == 1 && FitScale(*size) >= 1 &&
                 gtk::WindowManagerHonoursPlacement(gtk::WindowManagerName());
    if (order.show) {
        const Rect area = PrimaryWorkArea();
        order.at = CentreOver(area, area, *size);
    }
    // The child may have ended already (no display of its own): no SIGPIPE for that.
    const bool sent = send(m_orders, &order, sizeof order, MSG_NOSIGNAL) == sizeof order;
    if (!order.show || !sent) {
        End();
        return;
    }
    m_endAt = Clock::now() + kMaxLife;
    m_poll = g_timeout_add(kPollMs, Signals::OnPoll, this);
}

Splash::~Splash() {
    if (m_poll != 0) g_source_remove(m_poll);
    End();
}

gboolean Splash::Signals::OnPoll(gpointer self) {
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
    if (m_orders >= 0) close(m_orders);
    m_orders = -1;
    if (m_pid <= 0) return;
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

}  // namespace platform
