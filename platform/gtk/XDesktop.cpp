/*
 * Reads the desktop's scale, primary work area, compositing and window manager name over a
 * caller's X connection, mostly from root window properties and selection owners. An empty
 * optional means the answer can't be told, which differs from a default such as scale 1. Atoms are
 * looked up without being created, so a missing atom already shows that nobody set the property.
 * Where another client's window is read, the process-wide X error handler is swapped for a silent
 * one and put back before returning.
 */
#include "platform/gtk/XDesktop.h"

#include <X11/Xatom.h>
#include <X11/Xresource.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/Scale.h"

namespace platform::gtk {
namespace {

// A property of the root window as 32-bit items (Xlib hands them over as longs).
std::vector<long> CardinalsOf(Display* d, const char* name) {
    const Atom property = XInternAtom(d, name, True);
    if (property == None) return {};
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    // The length counts 32-bit units, so at most 1024 items come back. A property of another type
    // yields no items.
    if (XGetWindowProperty(d, DefaultRootWindow(d), property, 0, 1024, False, XA_CARDINAL, &type,
                           &format, &items, &after, &data) == Success &&
        format == 32 && data != nullptr) {
        // Format 32 arrives as an array of long, 8 bytes apiece on 64-bit Linux, so reading it as
        // 32-bit integers would mix up the items.
        const auto* longs = reinterpret_cast<const long*>(data);
        values.assign(longs, longs + items);
    }
    if (data != nullptr) XFree(data);
    return values;
}

// The rectangle of the output marked primary, or of the only monitor when none is marked. Several
// monitors without a primary give no answer.
std::optional<Rect> PrimaryMonitor(Display* d) {
    int event = 0, error = 0, major = 0, minor = 0;
    // RandR 1.3 brought both the primary output and the resource query used below.
    if (!XRRQueryExtension(d, &event, &error) || !XRRQueryVersion(d, &major, &minor) ||
        (major == 1 && minor < 3))
        return std::nullopt;
    const ::Window root = DefaultRootWindow(d);
    // The "Current" call returns what the server already knows; the plain one may probe the
    // hardware, which is slow.
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(d, root);
    if (resources == nullptr) return std::nullopt;
    const RROutput primary = XRRGetOutputPrimary(d, root);
    std::vector<Rect> monitors;
    std::optional<Rect> primaryRect;
    for (int i = 0; i < resources->noutput; ++i) {
        XRROutputInfo* output = XRRGetOutputInfo(d, resources, resources->outputs[i]);
        if (output == nullptr) continue;
        // An output without a CRTC shows no picture, even with a monitor plugged in.
        if (output->connection != RR_Disconnected && output->crtc != 0) {
            if (XRRCrtcInfo* crtc = XRRGetCrtcInfo(d, resources, output->crtc)) {
                if (crtc->mode != None && crtc->width > 0 && crtc->height > 0) {
                    const Rect r{crtc->x, crtc->y, crtc->x + static_cast<int>(crtc->width),
                                 crtc->y + static_cast<int>(crtc->height)};
                    // Mirrored outputs share one rectangle and count once, so a laptop mirrored to
                    // a projector still passes as a single monitor.
                    if (std::find(monitors.begin(), monitors.end(), r) == monitors.end())
                        monitors.push_back(r);
                    if (resources->outputs[i] == primary) primaryRect = r;
                }
                XRRFreeCrtcInfo(crtc);
            }
        }
        XRRFreeOutputInfo(output);
    }
    XRRFreeScreenResources(resources);
    if (primaryRect) return primaryRect;
    if (monitors.size() == 1) return monitors.front();
    return std::nullopt;
}

}  // namespace

// The size in bytes of a root window property of whatever type: empty if it doesn't exist, 0 if it
// exists without content.
std::optional<std::size_t> XRootPropertyBytes(Display* d, const std::string& name) {
    const Atom property = XInternAtom(d, name.c_str(), True);
    if (property == None) return std::nullopt;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // Asked for none of its bytes, the server tells how many there are.
    const bool found =
        XGetWindowProperty(d, DefaultRootWindow(d), property, 0, 0, False, AnyPropertyType, &type,
                           &format, &items, &after, &data) == Success &&
        type != None;
    if (data != nullptr) XFree(data);
    if (!found) return std::nullopt;
    return after;
}

std::string XftDpi(Display* d) {
    std::string dpi;
    // Xlib keeps this string from the opening of the connection: it isn't ours to free, and later
    // changes to the resources don't show in it.
    if (const char* resources = XResourceManagerString(d)) {
        XrmInitialize();
        XrmDatabase db = XrmGetStringDatabase(resources);
        char* type = nullptr;
        XrmValue value{};
        // The value points into the database, so it is copied before that is destroyed. Its size
        // may count the closing NUL, where strnlen stops: "96" with size 3 gives two characters.
        if (db != nullptr && XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) &&
            value.addr != nullptr)
            dpi.assign(value.addr, value.size > 0 ? strnlen(value.addr, value.size) : 0);
        if (db != nullptr) XrmDestroyDatabase(db);
    }
    return dpi;
}

// Walks the settings block a manager publishes: a 12-byte header, then entries of varying length
// that must be stepped over one by one. Gives 1 when the block is sound but lacks the setting, and
// nothing when it is cut short or malformed.
std::optional<int> XSettingsWindowScale(std::span<const unsigned char> settings) {
    if (settings.size() < 12 || settings[0] > 1) return std::nullopt;
    const bool msbFirst = settings[0] == 1;
    std::size_t at = 0;
    bool short_ = false;
    // Reads an unsigned number in the block's byte order: 02 00 with the low byte first gives 2.
    // Running out of bytes sets the flag and parks the position at the end, so the position never
    // passes the size and the subtraction can't wrap.
    const auto take = [&](std::size_t bytes) -> std::uint32_t {
        if (settings.size() - at < bytes) {
            short_ = true;
            at = settings.size();
            return 0;
        }
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < bytes; ++i) {
            const std::uint32_t byte = settings[at + (msbFirst ? i : bytes - 1 - i)];
            value = (value << 8) | byte;
        }
        at += bytes;
        return value;
    };
    // Names and strings are filled up to a multiple of 4: the 23 bytes of
    // "Gdk/WindowScalingFactor" take 24.
    const auto padded = [](std::size_t n) { return (n + 3) & ~std::size_t{3}; };
    // Skips the byte order, its padding and the block's serial.
    at = 8;
    const std::uint32_t count = take(4);
    // The flag also ends the loop when the count promises more entries than the block holds.
    for (std::uint32_t i = 0; i < count && !short_; ++i) {
        const std::uint32_t type = take(1);
        take(1);
        const std::size_t nameLength = take(2);
        if (short_ || settings.size() - at < padded(nameLength)) return std::nullopt;
        const std::string_view name(reinterpret_cast<const char*>(settings.data() + at),
                                    nameLength);
        at += padded(nameLength);
        take(4);  // the serial of its last change
        switch (type) {
            case 0: {
                const auto value = static_cast<std::int32_t>(take(4));
                if (!short_ && name == "Gdk/WindowScalingFactor") return value;
                break;
            }
            case 1: {
                const std::size_t length = take(4);
                if (short_ || settings.size() - at < padded(length)) return std::nullopt;
                at += padded(length);
                break;
            }
            // A colour: four 16-bit channels, stepped over as 8 bytes.
            case 2:
                take(4);
                take(4);
                break;
            // The length of an unknown type is unknown too, so the next entry can't be found.
            default:
                return std::nullopt;
        }
    }
    if (short_) return std::nullopt;
    return 1;
}

// Asks in turn the environment, the Xft.dpi resource and the XSETTINGS manager; the first that
// settles the scale wins.
std::optional<int> XDesktopScale(Display* d) {
    if (const char* scale = std::getenv("GDK_SCALE")) {
        char* end = nullptr;
        const long value = std::strtol(scale, &end, 10);
        // The whole text must be a number from 1 up: "2" gives 2, while "2x", "0" or an empty
        // value ends the search without an answer.
        if (end == scale || *end != '\0' || value < 1) return std::nullopt;
        return static_cast<int>(value);
    }
    if (const std::string dpi = XftDpi(d); !dpi.empty()) {
        // The program asks GDK for Xft.dpi's scale from 2 up; an unreadable one it ignores.
        if (const std::optional<int> scale = ScaleForDpi(dpi.c_str()); scale && *scale >= 2)
            return scale;
    }
    // Each screen has its own manager, found as the owner of a selection: _XSETTINGS_S0 for screen
    // 0.
    const std::string manager = "_XSETTINGS_S" + std::to_string(DefaultScreen(d));
    const Atom selection = XInternAtom(d, manager.c_str(), True);
    const ::Window owner = selection != None ? XGetSelectionOwner(d, selection) : None;
    if (owner == None) return 1;
    const Atom property = XInternAtom(d, "_XSETTINGS_SETTINGS", True);
    if (property == None) return 1;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<int> scale;
    // The manager may go meanwhile: its window then answers with an error, not a crash.
    const auto previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    // Up to 256 KiB are read; bytes left over mean a truncated block, which leaves the scale
    // unknown. The type stays None when the window lacks the property or has gone, and that counts
    // as scale 1.
    if (XGetWindowProperty(d, owner, property, 0, 64 * 1024, False, AnyPropertyType, &type, &format,
                           &items, &after, &data) == Success &&
        format == 8 && after == 0)
        scale = XSettingsWindowScale({data, items});
    else if (type == None)
        scale = 1;
    // Makes the server answer everything sent so far, so that a late error still meets the silent
    // handler.
    XSync(d, False);
    XSetErrorHandler(previous);
    if (data != nullptr) XFree(data);
    return scale;
}

// A compositing manager owns this selection for as long as it runs, so an owner is proof enough.
bool XCompositing(Display* d) {
    const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(d));
    const Atom selection = XInternAtom(d, name.c_str(), True);
    return selection != None && XGetSelectionOwner(d, selection) != None;
}

// Takes two steps: the root window's property names a check window, and that window carries the
// name. Empty if either step fails.
std::string XWindowManagerName(Display* d) {
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
    const Atom name = XInternAtom(d, "_NET_WM_NAME", True);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", True);
    if (check == None || name == None || utf8 == None) return {};
    // The check window may go meanwhile: it then answers with an error, not a crash.
    const auto previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    std::string found;
    ::Window wm = None;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format,
                           &items, &after, &data) == Success &&
        format == 32 && items == 1 && data != nullptr)
        wm = static_cast<::Window>(*reinterpret_cast<const unsigned long*>(data));
    if (data != nullptr) XFree(data);
    // Without this, a skipped or failed second query would leave the freed pointer to be freed
    // again below.
    data = nullptr;
    if (wm != None &&
        XGetWindowProperty(d, wm, name, 0, 256, False, utf8, &type, &format, &items, &after,
                           &data) == Success &&
        format == 8 && data != nullptr)
        found.assign(reinterpret_cast<const char*>(data), items);
    if (data != nullptr) XFree(data);
    XSync(d, False);
    XSetErrorHandler(previous);
    return found;
}

// The primary monitor less the panels and docks that the window manager reserves on the current
// desktop; the whole monitor if no usable work area is published.
std::optional<Rect> XPrimaryWorkArea(Display* d) {
    const std::optional<Rect> monitor = PrimaryMonitor(d);
    if (!monitor) return std::nullopt;
    const std::vector<long> current = CardinalsOf(d, "_NET_CURRENT_DESKTOP");
    // Without the property, the first desktop is taken.
    const long desktop = current.empty() ? 0 : current.front();
    // GTK's own per-monitor work areas, which GDK prefers: not read here.
    if (XRootPropertyBytes(d, "_GTK_WORKAREAS_D" + std::to_string(desktop))) return std::nullopt;
    const std::vector<long> areas = CardinalsOf(d, "_NET_WORKAREA");
    const std::size_t first = static_cast<std::size_t>(desktop) * 4;
    // Each desktop has four items, so desktop 1 uses items 4 to 7 and needs at least 8.
    if (desktop < 0 || areas.size() < first + 4) return monitor;
    // The items are x, y, width and height; the rectangle wants edges.
    const Rect work{static_cast<int>(areas[first]), static_cast<int>(areas[first + 1]),
                    static_cast<int>(areas[first] + areas[first + 2]),
                    static_cast<int>(areas[first + 1] + areas[first + 3])};
    // The work area may span all monitors: 0,30 to 3840,1080 cut with a monitor at 1920,0 to
    // 3840,1080 leaves 1920,30 to 3840,1080.
    const Rect cut{std::max(monitor->left, work.left), std::max(monitor->top, work.top),
                   std::min(monitor->right, work.right), std::min(monitor->bottom, work.bottom)};
    if (cut.right <= cut.left || cut.bottom <= cut.top) return monitor;
    return cut;
}

}  // namespace platform::gtk
