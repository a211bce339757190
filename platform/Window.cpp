#include "platform/Window.h"

#include <cairo-xlib.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <cstring>

#include "platform/AlphaRegion.h"
#include "platform/ChildWindow.h"
#include "platform/DialogTemplate.h"
#include "platform/Scale.h"
#include "platform/StackingWatch.h"
#include "platform/Utf8.h"

namespace platform {
namespace {

// Status values of a show notification caused by the owner's minimise and restore.
constexpr int SW_PARENTCLOSING = 1;
constexpr int SW_PARENTOPENING = 3;

Window* g_mainWindow = nullptr;

bool IsWestonWindowManager() {
    GdkScreen* screen = gdk_screen_get_default();
    return screen != nullptr && GDK_IS_X11_SCREEN(screen) &&
           std::strcmp(gdk_x11_screen_get_window_manager_name(screen), "Weston WM") == 0;
}

constexpr COLORREF kDefaultBackground = RGB(240, 240, 240);

void SetSourceColor(cairo_t* cr, COLORREF c) {
    cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                         ((c >> 16) & 0xFF) / 255.0);
}

// from's pixels, alpha and all, at to's origin.
void CopyPixels(cairo_surface_t* to, cairo_surface_t* from) {
    cairo_t* cr = cairo_create(to);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, from, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
}

// An image's pixels onto an X pixmap of the same size and depth 32, through the connection
// itself. Painting it with cairo would stage the pixels in cairo's shared-memory segment,
// whose pages then stay with this process for good (4 MB for the skin).
void UploadPixels(cairo_surface_t* to, cairo_surface_t* from) {
    const int width = cairo_image_surface_get_width(from);
    const int height = cairo_image_surface_get_height(from);
    if (cairo_image_surface_get_format(from) != CAIRO_FORMAT_ARGB32 ||
        cairo_xlib_surface_get_depth(to) != 32 || cairo_xlib_surface_get_width(to) != width ||
        cairo_xlib_surface_get_height(to) != height) {
        CopyPixels(to, from);
        return;
    }
    cairo_surface_flush(from);
    cairo_surface_flush(to);
    XImage image{};
    image.width = width;
    image.height = height;
    image.format = ZPixmap;
    image.data = reinterpret_cast<char*>(cairo_image_surface_get_data(from));
    // cairo's ARGB32 is a 32-bit word in the machine's own order.
    image.byte_order = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? LSBFirst : MSBFirst;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = image.byte_order;
    image.bitmap_pad = 32;
    image.depth = 32;
    image.bytes_per_line = cairo_image_surface_get_stride(from);
    image.bits_per_pixel = 32;
    image.red_mask = 0xff0000;
    image.green_mask = 0xff00;
    image.blue_mask = 0xff;
    if (XInitImage(&image) == 0) {
        CopyPixels(to, from);
        return;
    }
    Display* display = cairo_xlib_surface_get_display(to);
    const Drawable drawable = cairo_xlib_surface_get_drawable(to);
    GC gc = XCreateGC(display, drawable, 0, nullptr);
    XPutImage(display, drawable, gc, &image, 0, 0, 0, 0, width, height);
    XFreeGC(display, gc);
    cairo_surface_mark_dirty(to);
}

// The surface itself when it is in memory; a copy read back from the X server otherwise
// (the layered appearance, once drawn). The caller owns the reference.
cairo_surface_t* PixelsInMemory(cairo_surface_t* surface) {
    if (cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE)
        return cairo_surface_reference(surface);
    double sx = 1, sy = 1;
    cairo_surface_get_device_scale(surface, &sx, &sy);
    cairo_surface_t* copy =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_xlib_surface_get_width(surface),
                                   cairo_xlib_surface_get_height(surface));
    cairo_surface_set_device_scale(copy, sx, sy);
    CopyPixels(copy, surface);
    return copy;
}

}  // namespace

Window::Window() = default;

Window::~Window() {
    DestroyWindow();
    if (m_layered != nullptr) cairo_surface_destroy(m_layered);
    if (m_layeredShape != nullptr) cairo_region_destroy(m_layeredShape);
    if (g_mainWindow == this) g_mainWindow = nullptr;
}

bool Window::CreateEx(WindowKind kind, Window* owner, const Rect& rect) {
    if (m_window != nullptr) return true;
    m_kind = kind;
    m_owner = owner;
    m_rect = rect;
    m_reportedPos.reset();

    GtkWidget* widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    m_window = GTK_WINDOW(widget);
    if (GdkVisual* rgba = gdk_screen_get_rgba_visual(gtk_widget_get_screen(widget)))
        gtk_widget_set_visual(widget, rgba);
    gtk_widget_set_app_paintable(widget, TRUE);
    gtk_window_set_decorated(m_window, FALSE);
    gtk_widget_add_events(widget, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                      GDK_POINTER_MOTION_MASK | GDK_KEY_PRESS_MASK |
                                      GDK_STRUCTURE_MASK);

    m_client = GTK_LAYOUT(gtk_layout_new(nullptr, nullptr));
    gtk_widget_set_app_paintable(GTK_WIDGET(m_client), TRUE);
    gtk_container_add(GTK_CONTAINER(widget), GTK_WIDGET(m_client));
    gtk_widget_show(GTK_WIDGET(m_client));

    if (owner != nullptr && owner->m_window != nullptr && kind != WindowKind::AppWindow) {
        gtk_window_set_transient_for(m_window, owner->m_window);
        gtk_window_set_destroy_with_parent(m_window, TRUE);
        gtk_window_set_skip_taskbar_hint(m_window, TRUE);
        gtk_window_set_skip_pager_hint(m_window, TRUE);
        if (kind == WindowKind::ModalDialog) {
            gtk_window_set_modal(m_window, TRUE);
            gtk_window_set_type_hint(m_window, GDK_WINDOW_TYPE_HINT_DIALOG);
        } else {
            owner->m_ownedPopups.push_back(this);
            m_ownerStateHandler = g_signal_connect(owner->m_window, "window-state-event",
                                                   G_CALLBACK(OnOwnerStateSignal), this);
            m_stackingWatch = std::make_unique<StackingWatch>([this] { KeepAboveOwner(); });
            // Weston's window manager places a pop-up of its owner's program itself, apart
            // from its owner, and keeps it there; a utility window it lays at its place
            // relative to the owner, and carries along with the owner.
            if (IsWestonWindowManager())
                gtk_window_set_type_hint(m_window, GDK_WINDOW_TYPE_HINT_UTILITY);
        }
    }

    if (owner != nullptr) m_scale = owner->m_scale;
    ConnectSignals();
    gtk_window_move(m_window, rect.left, rect.top);
    FixSize(rect.Width(), rect.Height());

    if (OnCreate() == -1) {
        DestroyWindow();
        return false;
    }
    return true;
}

void Window::ConnectSignals() {
    GtkWidget* w = GTK_WIDGET(m_window);
    g_signal_connect(w, "draw", G_CALLBACK(OnDrawSignal), this);
    g_signal_connect(w, "configure-event", G_CALLBACK(OnConfigureSignal), this);
    g_signal_connect(w, "button-press-event", G_CALLBACK(OnButtonPressSignal), this);
    g_signal_connect(w, "motion-notify-event", G_CALLBACK(OnMotionSignal), this);
    g_signal_connect(w, "delete-event", G_CALLBACK(OnDeleteSignal), this);
    g_signal_connect(w, "key-press-event", G_CALLBACK(OnKeyPressSignal), this);
    g_signal_connect(w, "focus-in-event", G_CALLBACK(OnFocusInSignal), this);
    g_signal_connect(w, "realize", G_CALLBACK(OnRealizeSignal), this);
    // Once more after mapping: a window manager that frames the window copies the shape
    // when it takes the window over, and may miss one set before.
    g_signal_connect(w, "map-event", G_CALLBACK(OnMapSignal), this);
    g_signal_connect(w, "show", G_CALLBACK(OnShowSignal), this);
    g_signal_connect(w, "hide", G_CALLBACK(OnHideSignal), this);
    g_signal_connect(w, "destroy", G_CALLBACK(OnDestroySignal), this);
}

void Window::DestroyWindow() {
    if (m_window != nullptr) gtk_widget_destroy(GTK_WIDGET(m_window));
}

void Window::SetWindowText(std::u16string_view text) {
    m_text = text;
    if (m_window != nullptr) gtk_window_set_title(m_window, ToUtf8(text).c_str());
}

std::u16string Window::GetWindowText() const {
    return m_text;
}

void Window::SetAccessibleName(std::u16string_view name) {
    if (m_window != nullptr)
        atk_object_set_name(gtk_widget_get_accessible(GTK_WIDGET(m_window)), ToUtf8(name).c_str());
}

void Window::SetIcon(GdkPixbuf* icon, bool big) {
    if (m_window == nullptr || icon == nullptr) return;
    // The window system picks among the sizes; the small one is the 16-pixel form.
    GdkPixbuf* sized = big ? GDK_PIXBUF(g_object_ref(icon))
                           : gdk_pixbuf_scale_simple(icon, 16, 16, GDK_INTERP_BILINEAR);
    auto* key = big ? "varnosk-icon-big" : "varnosk-icon-small";
    g_object_set_data_full(G_OBJECT(m_window), key, sized, g_object_unref);
    GList* list = nullptr;
    for (const char* k : {"varnosk-icon-big", "varnosk-icon-small"}) {
        if (gpointer p = g_object_get_data(G_OBJECT(m_window), k)) list = g_list_append(list, p);
    }
    gtk_window_set_icon_list(m_window, list);
    g_list_free(list);
}

Rect Window::GetWindowRect() const {
    return m_rect;
}

Rect Window::GetClientRect() const {
    return Rect{0, 0, m_rect.Width(), m_rect.Height()};
}

void Window::MoveWindow(int x, int y, int width, int height, bool repaint) {
    m_rect = Rect{x, y, x + width, y + height};
    if (m_window == nullptr) return;
    gtk_window_move(m_window, x, y);
    FixSize(width, height);
    if (repaint) Invalidate();
}

// The windows are pictures of a fixed size: the window manager may not resize them (to
// fit a small screen, say), only the program does.
void Window::FixSize(int width, int height) {
    GdkGeometry size{};
    size.min_width = size.max_width = std::max(1, width);
    size.min_height = size.max_height = std::max(1, height);
    gtk_window_set_geometry_hints(
        m_window, nullptr, &size,
        static_cast<GdkWindowHints>(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
    gtk_window_resize(m_window, size.min_width, size.min_height);
}

void Window::SetScale(double scale) {
    if (scale <= 0 || scale == m_scale) return;
    m_scale = scale;
    for (ChildWindow* child : m_children) child->OnScaleChanged();
    for (Window* popup : m_ownedPopups) popup->SetScale(scale);
    UpdateShape();
    Invalidate();
}

int Window::Scaled(int designLength) const {
    return ScaleLength(designLength, m_scale);
}

void Window::MoveWindow(const Rect& rect, bool repaint) {
    MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), repaint);
}

bool Window::ShowWindow(int showCommand) {
    if (m_window == nullptr) return false;
    const bool wasVisible = IsWindowVisible();
    switch (showCommand) {
        case SW_HIDE:
            m_showAfterOwner.reset();
            gtk_widget_hide(GTK_WIDGET(m_window));
            break;
        case SW_MINIMIZE:
            gtk_window_iconify(m_window);
            if (!wasVisible) gtk_widget_show(GTK_WIDGET(m_window));
            break;
        case SW_SHOWNORMAL:
        case SW_RESTORE:
            gtk_window_deiconify(m_window);
            [[fallthrough]];
        default:
            if (!wasVisible && ShowAfterOwner(showCommand)) break;
            if (!wasVisible) gtk_window_move(m_window, m_rect.left, m_rect.top);
            gtk_widget_show(GTK_WIDGET(m_window));
            break;
    }
    return wasVisible;
}

// An owned pop-up asked to show before its owner is on the screen maps once the owner has
// drawn its first frame, with the size and place it has by then. Mapped first, it would
// reach the window manager at its template's size and place, with no owner to go with:
// Wayland desktops place such a window apart and some keep the first buffer it drew.
bool Window::ShowAfterOwner(int showCommand) {
    if (m_kind != WindowKind::OwnedPopup || m_owner == nullptr || m_owner->m_firstFrameShown)
        return false;
    m_showAfterOwner = showCommand;  // OnFirstFrameShown of the owner shows it
    return true;
}

bool Window::IsWindowVisible() const {
    return m_window != nullptr && gtk_widget_get_visible(GTK_WIDGET(m_window));
}

bool Window::IsIconic() const {
    if (m_window == nullptr) return false;
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(m_window));
    return gdk != nullptr && (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_ICONIFIED) != 0;
}

void Window::CenterWindow(Window* alternateOwner) {
    Window* over = alternateOwner != nullptr         ? alternateOwner
                   : m_kind != WindowKind::AppWindow ? m_owner
                                                     : nullptr;
    const Rect area = PrimaryWorkArea();
    Rect target = area;
    if (over != nullptr && over->IsWindowVisible() && !over->IsIconic())
        target = over->GetWindowRect();
    const int w = m_rect.Width();
    const int h = m_rect.Height();
    const Point at = CentreOver(target, area, {w, h});
    MoveWindow(at.x, at.y, w, h, false);
}

Rect PrimaryWorkArea() {
    GdkRectangle area{};
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
    if (monitor != nullptr) gdk_monitor_get_workarea(monitor, &area);
    return {area.x, area.y, area.x + area.width, area.y + area.height};
}

Point CentreOver(const Rect& target, const Rect& area, Size size) {
    const int x = target.left + (target.Width() - size.cx) / 2;
    const int y = target.top + (target.Height() - size.cy) / 2;
    // Kept on the work area, as far as it fits.
    return {std::max(area.left, std::min(x, area.right - size.cx)),
            std::max(area.top, std::min(y, area.bottom - size.cy))};
}

void Window::Invalidate() {
    if (m_window != nullptr) gtk_widget_queue_draw(GTK_WIDGET(m_window));
}

void Window::EnableWindow(bool enable) {
    if (m_window != nullptr) gtk_widget_set_sensitive(GTK_WIDGET(m_window), enable);
}

void Window::SetExStyle(std::uint32_t exStyle) {
    ++m_exStyleWrites;
    m_exStyle = exStyle;
    UpdateShape();
    Invalidate();
}

void Window::SetLayeredSurface(cairo_surface_t* surface, Point dst, Size size) {
    if (m_layered != nullptr) cairo_surface_destroy(m_layered);
    if (m_layeredShape != nullptr) cairo_region_destroy(m_layeredShape);
    m_layeredShape = nullptr;
    // Kept at the window's logical size and device scale, so that drawing it is a copy.
    const int width = Scaled(size.cx), height = Scaled(size.cy);
    const int device = m_window != nullptr ? gtk_widget_get_scale_factor(GTK_WIDGET(m_window)) : 1;
    m_layered = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, width * device),
                                           std::max(1, height * device));
    cairo_surface_set_device_scale(m_layered, device, device);
    cairo_t* cr = cairo_create(m_layered);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    if (size.cx > 0 && size.cy > 0)
        cairo_scale(cr, static_cast<double>(width) / size.cx,
                    static_cast<double>(height) / size.cy);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    MoveWindow(dst.x, dst.y, width, height, true);
    UpdateShape();
}

void Window::SetColorKey(COLORREF key) {
    m_colorKey = key;
    UpdateShape();
    Invalidate();
}

cairo_region_t* Window::CreateShapeRegion() const {
    if ((m_exStyle & WS_EX_LAYERED) == 0) return nullptr;
    // Without a compositor, partly transparent pixels would show as dark opaque ones:
    // keep only the mostly opaque part then.
    if (m_layered != nullptr) {
        const std::uint32_t minAlpha = IsCompositing() ? 1 : 128;
        // The surface changes only through SetLayeredSurface, and the shape is asked for
        // several times while the window appears: work it out once.
        if (m_layeredShape == nullptr || m_layeredShapeAlpha != minAlpha) {
            if (m_layeredShape != nullptr) cairo_region_destroy(m_layeredShape);
            cairo_surface_t* pixels = PixelsInMemory(m_layered);
            m_layeredShape = RegionFromAlpha(pixels, minAlpha);
            cairo_surface_destroy(pixels);
            m_layeredShapeAlpha = minAlpha;
        }
        return cairo_region_copy(m_layeredShape);
    }
    cairo_region_t* region = cairo_region_create();
    if (!m_colorKey) return region;  // layered without an appearance yet: invisible
    // Colour-keyed: the background is the key colour, so only the controls remain. With a
    // compositor their whole rectangles take the mouse; without one, what a control leaves
    // unpainted would show black, so the shape keeps only what it paints.
    const bool compositing = IsCompositing();
    for (ChildWindow* child : m_children) {
        if (!child->IsWindowVisible()) continue;
        const Rect r = child->PlacedRect();
        if (compositing) {
            const cairo_rectangle_int_t rect{r.left, r.top, r.Width(), r.Height()};
            cairo_region_union_rectangle(region, &rect);
            continue;
        }
        cairo_region_t* painted = child->CreatePaintedRegion();
        cairo_region_translate(painted, r.left, r.top);
        cairo_region_union(region, painted);
        cairo_region_destroy(painted);
    }
    return region;
}

void Window::UpdateShape() {
    if (m_window == nullptr) return;
    cairo_region_t* region = CreateShapeRegion();
    GtkWidget* w = GTK_WIDGET(m_window);
    // The bounding shape as well as the input shape: a reparenting window manager copies
    // the bounding shape to its frame, so clicks on invisible pixels reach what lies
    // beneath; and without a compositor it is what makes the window look shaped. Only
    // pixels of alpha 0 fall outside it, so soft edges stay.
    gtk_widget_input_shape_combine_region(w, region);
    gtk_widget_shape_combine_region(w, region);
    if (region != nullptr) cairo_region_destroy(region);
}

ChildWindow* Window::GetDlgItem(int id) const {
    for (ChildWindow* child : m_children)
        if (child->GetDlgCtrlID() == id) return child;
    return nullptr;
}

void Window::AddChild(ChildWindow* child) {
    m_children.push_back(child);
}

void Window::RemoveChild(ChildWindow* child) {
    m_children.erase(std::remove(m_children.begin(), m_children.end(), child), m_children.end());
}

void Window::RaiseChild(ChildWindow* child) {
    RemoveChild(child);
    m_children.push_back(child);
}

// Once the window exists on the X server, its layered appearance moves there as well: the
// window is drawn from the server's copy, and this process keeps no image of it (4 MB for
// the skin). Its shape was worked out from the image already.
void Window::KeepLayeredOnServer() {
    if (m_layered == nullptr || cairo_surface_get_type(m_layered) != CAIRO_SURFACE_TYPE_IMAGE ||
        m_window == nullptr)
        return;
    GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(m_window));
    if (window == nullptr) return;
    double sx = 1, sy = 1;
    cairo_surface_get_device_scale(m_layered, &sx, &sy);
    // Logical size; the window's device scale comes with the new surface.
    cairo_surface_t* server = gdk_window_create_similar_surface(
        window, CAIRO_CONTENT_COLOR_ALPHA,
        static_cast<int>(cairo_image_surface_get_width(m_layered) / sx),
        static_cast<int>(cairo_image_surface_get_height(m_layered) / sy));
    if (cairo_surface_status(server) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(server) == CAIRO_SURFACE_TYPE_IMAGE) {
        cairo_surface_destroy(server);
        return;
    }
    UploadPixels(server, m_layered);
    cairo_surface_destroy(m_layered);
    m_layered = server;
}

void Window::Draw(cairo_t* cr) {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    if ((m_exStyle & WS_EX_LAYERED) != 0) {
        KeepLayeredOnServer();
        cairo_set_source_rgba(cr, 0, 0, 0, 0);
        cairo_paint(cr);
        if (m_layered != nullptr) {
            cairo_set_source_surface(cr, m_layered, 0, 0);
            cairo_paint(cr);
        } else if (m_colorKey) {
            const std::optional<COLORREF> background = OnCtlColor(nullptr);
            if (background && *background != *m_colorKey) {
                SetSourceColor(cr, *background);
                cairo_paint(cr);
            }
        }
    } else {
        SetSourceColor(cr, OnCtlColor(nullptr).value_or(kDefaultBackground));
        cairo_paint(cr);
    }
    cairo_restore(cr);
    OnPaint(cr);
}

void Window::FollowOwner(GdkWindowState state) {
    const bool ownerIconic = (state & GDK_WINDOW_STATE_ICONIFIED) != 0;
    if (ownerIconic && IsWindowVisible()) {
        m_hiddenWithOwner = true;
        gtk_widget_hide(GTK_WIDGET(m_window));
        OnShowWindow(false, SW_PARENTCLOSING);
    } else if (!ownerIconic && m_hiddenWithOwner) {
        m_hiddenWithOwner = false;
        gtk_window_move(m_window, m_rect.left, m_rect.top);
        gtk_widget_show(GTK_WIDGET(m_window));
        if (m_presentOnRestore) gtk_window_present_with_time(m_window, *m_presentOnRestore);
        m_presentOnRestore.reset();
        OnShowWindow(true, SW_PARENTOPENING);
    }
}

void Window::BringToFront(std::uint32_t time) {
    if (!IsWindowVisible()) return;
    gtk_window_present_with_time(m_window, time);
    // Presented after their owner, so they lie above it.
    for (Window* popup : m_ownedPopups) {
        if (popup->m_hiddenWithOwner)
            popup->m_presentOnRestore = time;
        else if (popup->IsWindowVisible())
            gtk_window_present_with_time(popup->m_window, time);
    }
}

void Window::RestackSoon() {
    if (m_stackingWatch) m_stackingWatch->Schedule();
}

// An owned pop-up lies above its owner, as owned windows do; a window manager raises a
// clicked owner over its pop-ups, so they are put back just above it. With
// AboveOwnerAndPopups the same holds for the owner's other pop-ups, whichever the player
// clicked last, while any question of the program stays on top: the window manager may
// map a question just above its own parent, so this window goes back beneath it. While
// a question is up, the owner's pop-ups do not count: the window manager may keep the
// question together with its parent, and this window would else chase it. (A modal hint
// would keep the window up by itself, but makes some window managers lift the owner over
// its pop-ups; staying above every window of the desktop would cover other programs too.)
void Window::KeepAboveOwner() {
    if (m_window == nullptr || m_owner == nullptr || m_owner->m_window == nullptr) return;
    GtkWidget* widget = GTK_WIDGET(m_window);
    GdkWindow* mine = gtk_widget_get_window(widget);
    if (mine == nullptr || !gdk_window_is_viewable(mine)) return;
    const bool family = m_popupStacking == PopupStacking::AboveOwnerAndPopups;
    GtkWindow* owner = m_owner->m_window;
    // Bottom to top; windows of other programs carry no widget.
    GList* stack = gdk_screen_get_window_stack(gtk_widget_get_screen(widget));
    bool seenMine = false, questionShown = false;
    GdkWindow* ownerAbove = nullptr;     // the owner, when it lies above
    GdkWindow* coveringPopup = nullptr;  // the highest of the owner's that lies above
    GdkWindow* questionBelow = nullptr;  // the lowest modal window that lies beneath
    for (GList* l = stack; l != nullptr; l = l->next) {
        auto* gdk = static_cast<GdkWindow*>(l->data);
        gpointer data = nullptr;
        gdk_window_get_user_data(gdk, &data);
        if (gdk == mine) {
            seenMine = true;
            continue;
        }
        if (data == nullptr || !GTK_IS_WINDOW(data) || !gdk_window_is_viewable(gdk)) continue;
        GtkWindow* other = GTK_WINDOW(data);
        if (family && gtk_window_get_modal(other)) {
            questionShown = true;
            if (!seenMine && questionBelow == nullptr) questionBelow = gdk;
        } else if (seenMine && other == owner) {
            ownerAbove = coveringPopup = gdk;
        } else if (seenMine && family && gtk_window_get_transient_for(other) == owner) {
            coveringPopup = gdk;
        }
    }
    if (questionBelow != nullptr)
        gdk_window_restack(mine, questionBelow, FALSE);
    else if (coveringPopup != nullptr && !questionShown)
        gdk_window_restack(mine, coveringPopup, TRUE);
    else if (ownerAbove != nullptr)
        gdk_window_restack(mine, ownerAbove, TRUE);
    g_list_free_full(stack, g_object_unref);
}

void Window::CarryAlong(Window& follower) const {
    if (!IsWindow() || !follower.IsWindow()) return;
    const Rect leader = GetWindowRect();
    const Rect rect = follower.GetWindowRect();
    follower.MoveWindow(leader.left, leader.top, rect.Width(), rect.Height(), true);
}

void Window::MoveWithOwner(bool on) {
    GtkWindow* owner = m_owner != nullptr ? m_owner->m_window : nullptr;
    if (m_ownerConfigureHandler != 0 && owner != nullptr)
        g_signal_handler_disconnect(owner, m_ownerConfigureHandler);
    m_ownerConfigureHandler = 0;
    m_ownerOrigin.reset();
    if (!on || m_window == nullptr || owner == nullptr) return;
    m_ownerConfigureHandler =
        g_signal_connect(owner, "configure-event", G_CALLBACK(OnOwnerConfigureSignal), this);
    MoveByOwnersMove();
}

gboolean Window::OnOwnerConfigureSignal(GtkWidget*, GdkEventConfigure*, gpointer self) {
    static_cast<Window*>(self)->MoveByOwnersMove();
    return FALSE;
}

void Window::MoveByOwnersMove() {
    GdkWindow* gdk = m_owner != nullptr && m_owner->m_window != nullptr
                         ? gtk_widget_get_window(GTK_WIDGET(m_owner->m_window))
                         : nullptr;
    if (gdk == nullptr || !gdk_window_is_viewable(gdk)) return;
    Point origin;
    gdk_window_get_origin(gdk, &origin.x, &origin.y);
    if (m_ownerOrigin && *m_ownerOrigin != origin) {
        const Rect r = GetWindowRect();
        MoveWindow(r.left + origin.x - m_ownerOrigin->x, r.top + origin.y - m_ownerOrigin->y,
                   r.Width(), r.Height(), false);
    }
    m_ownerOrigin = origin;
}

int Window::OnNcHitTest(Point screen) {
    return DefaultHitTest(screen);
}

int Window::DefaultHitTest(Point screen) const {
    return m_rect.Contains(screen) ? HTCLIENT : HTNOWHERE;
}

void Window::OnMove(int, int) {}
void Window::OnShowWindow(bool, int) {}
void Window::OnPaint(cairo_t*) {}
std::optional<COLORREF> Window::OnCtlColor(ChildWindow*) {
    return std::nullopt;
}
std::optional<COLORREF> Window::OnCtlColorStatic(ChildWindow* control, CtlColorDC*) {
    if (const std::optional<COLORREF> colour = OnCtlColor(control)) return colour;
    return OnCtlColor(nullptr).value_or(kDefaultBackground);
}
void Window::OnClose() {
    DestroyWindow();
}
bool Window::OnKeyDown(unsigned, unsigned) {
    return false;
}
void Window::OnCommand(int, int) {}
int Window::OnCreate() {
    return 0;
}
void Window::OnDestroy() {}

gboolean Window::OnDrawSignal(GtkWidget*, cairo_t* cr, gpointer self) {
    auto* w = static_cast<Window*>(self);
    w->Draw(cr);
    w->m_drawnSinceMap = true;
    if (!w->m_firstFrameShown) w->WatchFirstFrame();
    return FALSE;  // the controls draw on top
}

void Window::CallAfterFirstFrame(std::function<void()> callback) {
    if (m_firstFrameShown)
        callback();
    else
        m_afterFirstFrame.push_back(std::move(callback));
}

// The frame being drawn ends with the frame clock's after-paint.
void Window::WatchFirstFrame() {
    if (m_firstFrameClock != nullptr || m_window == nullptr) return;
    GdkFrameClock* clock = gtk_widget_get_frame_clock(GTK_WIDGET(m_window));
    if (clock == nullptr) return;
    m_firstFrameClock = GDK_FRAME_CLOCK(g_object_ref(clock));
    g_signal_connect(clock, "after-paint", G_CALLBACK(OnAfterPaintSignal), this);
}

void Window::StopWatchingFirstFrame() {
    if (m_firstFrameClock == nullptr) return;
    g_signal_handlers_disconnect_by_func(m_firstFrameClock,
                                         reinterpret_cast<gpointer>(OnAfterPaintSignal), this);
    g_object_unref(m_firstFrameClock);
    m_firstFrameClock = nullptr;
}

// The first frame after mapping is the one that drew the window, or any frame when the
// window shows nothing (a layered window whose shape leaves nothing of it is never drawn).
void Window::OnAfterPaintSignal(GdkFrameClock*, gpointer self) {
    auto* w = static_cast<Window*>(self);
    if (w->m_drawnSinceMap || w->HasEmptyShape()) w->OnFirstFrameShown();
}

bool Window::HasEmptyShape() const {
    cairo_region_t* region = CreateShapeRegion();
    if (region == nullptr) return false;
    const cairo_rectangle_int_t window{0, 0, m_rect.Width(), m_rect.Height()};
    cairo_region_intersect_rectangle(region, &window);
    const bool empty = cairo_region_is_empty(region);
    cairo_region_destroy(region);
    return empty;
}

void Window::OnFirstFrameShown() {
    StopWatchingFirstFrame();
    m_firstFrameShown = true;
    // What the frame drew goes to the X server before anything the callbacks start.
    gdk_display_flush(gtk_widget_get_display(GTK_WIDGET(m_window)));
    for (Window* popup : std::vector<Window*>(m_ownedPopups)) {
        const std::optional<int> command = popup->m_showAfterOwner;
        popup->m_showAfterOwner.reset();
        if (command) popup->ShowWindow(*command);
    }
    std::vector<std::function<void()>> callbacks;
    callbacks.swap(m_afterFirstFrame);
    for (auto& callback : callbacks) callback();
}

gboolean Window::OnConfigureSignal(GtkWidget*, GdkEventConfigure* event, gpointer self) {
    auto* w = static_cast<Window*>(self);
    w->m_rect.right = w->m_rect.left + event->width;
    w->m_rect.bottom = w->m_rect.top + event->height;
    // A synthetic notification from the window manager carries the root position; a
    // real one may come before the manager has placed its frame, so ask the server, and
    // ask again once the manager is done.
    if (event->send_event)
        w->SetPosition(Point{event->x, event->y});
    else
        w->QueryPosition();
    if (w->m_positionCheck == 0) w->m_positionCheck = g_timeout_add(50, OnPositionCheck, self);
    return FALSE;
}

gboolean Window::OnPositionCheck(gpointer self) {
    auto* w = static_cast<Window*>(self);
    w->m_positionCheck = 0;
    w->QueryPosition();
    return G_SOURCE_REMOVE;
}

void Window::QueryPosition() {
    GdkWindow* gdk = m_window != nullptr ? gtk_widget_get_window(GTK_WIDGET(m_window)) : nullptr;
    if (gdk == nullptr || !gdk_window_is_viewable(gdk)) return;
    Point p;
    gdk_window_get_origin(gdk, &p.x, &p.y);
    SetPosition(p);
}

void Window::SetPosition(Point p) {
    m_rect = Rect{p.x, p.y, p.x + m_rect.Width(), p.y + m_rect.Height()};
    if (!m_reportedPos || *m_reportedPos != p) {
        m_reportedPos = p;
        OnMove(p.x, p.y);
    }
}

// Only presses on the window's own surface are hit-tested; controls handle their own.
static bool IsOwnSurface(GtkWidget* widget, GtkLayout* client, GdkWindow* target) {
    return target == gtk_widget_get_window(widget) ||
           (client != nullptr && target == gtk_layout_get_bin_window(client));
}

gboolean Window::OnButtonPressSignal(GtkWidget* widget, GdkEventButton* event, gpointer self) {
    auto* w = static_cast<Window*>(self);
    if (event->type != GDK_BUTTON_PRESS || !IsOwnSurface(widget, w->m_client, event->window))
        return FALSE;
    const Point screen{static_cast<int>(event->x_root), static_cast<int>(event->y_root)};
    const int hit = w->OnNcHitTest(screen);
    if (hit == HTCAPTION && event->button == 1 && w->m_window != nullptr) {
        gtk_window_begin_move_drag(w->m_window, static_cast<gint>(event->button), screen.x,
                                   screen.y, event->time);
        return TRUE;
    }
    return hit == HTNOWHERE;
}

gboolean Window::OnMotionSignal(GtkWidget* widget, GdkEventMotion* event, gpointer self) {
    auto* w = static_cast<Window*>(self);
    if (IsOwnSurface(widget, w->m_client, event->window))
        w->OnNcHitTest(Point{static_cast<int>(event->x_root), static_cast<int>(event->y_root)});
    return FALSE;
}

gboolean Window::OnDeleteSignal(GtkWidget*, GdkEvent*, gpointer self) {
    static_cast<Window*>(self)->OnClose();
    return TRUE;  // OnClose decides whether the window goes
}

gboolean Window::OnKeyPressSignal(GtkWidget* widget, GdkEventKey* event, gpointer self) {
    // As in a dialog, the focused control (the browser) gets the key first; only what it
    // leaves reaches the window, before GTK's own bindings could swallow Return.
    GtkWindow* window = GTK_WINDOW(widget);
    if (gtk_window_get_focus(window) != nullptr && gtk_window_propagate_key_event(window, event))
        return TRUE;
    return static_cast<Window*>(self)->OnKeyDown(event->keyval, event->state);
}

gboolean Window::OnFocusInSignal(GtkWidget*, GdkEventFocus*, gpointer self) {
    static_cast<Window*>(self)->PassFocusToPopup();
    return FALSE;
}

// An application window that lies under pop-ups of its own (the main window under the
// browser dialog) has nothing to type into: when the window manager activates it (a
// click on it, Alt+Tab, the taskbar), the keyboard goes on to its topmost pop-up. Not
// while a modal window of the program is shown: that one keeps the keyboard.
void Window::PassFocusToPopup() {
    if (m_kind != WindowKind::AppWindow) return;
    GList* toplevels = gtk_window_list_toplevels();
    bool modalShown = false;
    for (GList* l = toplevels; l != nullptr; l = l->next)
        if (gtk_window_get_modal(GTK_WINDOW(l->data)) &&
            gtk_widget_get_visible(GTK_WIDGET(l->data)))
            modalShown = true;
    g_list_free(toplevels);
    if (modalShown) return;
    for (auto it = m_ownedPopups.rbegin(); it != m_ownedPopups.rend(); ++it) {
        Window* popup = *it;
        if (popup->IsWindowVisible() && gtk_widget_get_sensitive(GTK_WIDGET(popup->m_window))) {
            gtk_window_present_with_time(popup->m_window, gtk_get_current_event_time());
            return;
        }
    }
}

gboolean Window::OnOwnerStateSignal(GtkWidget*, GdkEventWindowState* event, gpointer self) {
    if ((event->changed_mask & GDK_WINDOW_STATE_ICONIFIED) != 0)
        static_cast<Window*>(self)->FollowOwner(event->new_window_state);
    return FALSE;
}

void Window::OnRealizeSignal(GtkWidget*, gpointer self) {
    static_cast<Window*>(self)->UpdateShape();
}

gboolean Window::OnMapSignal(GtkWidget*, GdkEvent*, gpointer self) {
    auto* w = static_cast<Window*>(self);
    w->UpdateShape();
    if (!w->m_firstFrameShown) {
        w->m_drawnSinceMap = false;
        w->WatchFirstFrame();
        if (w->m_firstFrameClock != nullptr)
            gdk_frame_clock_request_phase(w->m_firstFrameClock, GDK_FRAME_CLOCK_PHASE_AFTER_PAINT);
    }
    return FALSE;
}

void Window::OnShowSignal(GtkWidget*, gpointer self) {
    static_cast<Window*>(self)->OnShowWindow(true, 0);
}

void Window::OnHideSignal(GtkWidget*, gpointer self) {
    auto* w = static_cast<Window*>(self);
    if (!w->m_hiddenWithOwner) w->OnShowWindow(false, 0);
}

void Window::OnDestroySignal(GtkWidget*, gpointer self) {
    auto* w = static_cast<Window*>(self);
    w->OnDestroy();
    for (Window* popup : w->m_ownedPopups) {
        popup->m_ownerStateHandler = 0;  // both die with this window
        popup->m_ownerConfigureHandler = 0;
        popup->m_owner = nullptr;
    }
    w->m_ownedPopups.clear();
    w->MoveWithOwner(false);
    if (w->m_owner != nullptr) {
        auto& list = w->m_owner->m_ownedPopups;
        list.erase(std::remove(list.begin(), list.end(), w), list.end());
        if (w->m_ownerStateHandler != 0 && w->m_owner->m_window != nullptr)
            g_signal_handler_disconnect(w->m_owner->m_window, w->m_ownerStateHandler);
    }
    w->m_ownerStateHandler = 0;
    w->m_stackingWatch.reset();
    w->StopWatchingFirstFrame();
    w->m_afterFirstFrame.clear();
    w->m_firstFrameShown = false;
    if (w->m_positionCheck != 0) g_source_remove(w->m_positionCheck);
    w->m_positionCheck = 0;
    for (ChildWindow* child : std::vector<ChildWindow*>(w->m_children)) child->DestroyWindow();
    w->m_children.clear();
    w->m_window = nullptr;
    w->m_client = nullptr;
    w->m_hiddenWithOwner = false;
}

bool UpdateLayeredWindow(Window* window, cairo_surface_t* surface, Point dst, Size size) {
    if (window == nullptr || !window->IsWindow() || surface == nullptr) return false;
    window->SetLayeredSurface(surface, dst, size);
    return true;
}

bool SetLayeredWindowAttributes(Window* window, COLORREF key, std::uint8_t, std::uint32_t flags) {
    if (window == nullptr || !window->IsWindow()) return false;
    if ((flags & LWA_COLORKEY) != 0) window->SetColorKey(key);
    return true;
}

bool HasPerPixelAlpha() {
    GdkScreen* screen = gdk_screen_get_default();
    return screen != nullptr && gdk_screen_get_rgba_visual(screen) != nullptr;
}

bool IsCompositing() {
    GdkScreen* screen = gdk_screen_get_default();
    return screen != nullptr && gdk_screen_is_composited(screen);
}

void SetMainWindow(Window* window) {
    g_mainWindow = window;
}

Window* MainWindow() {
    return g_mainWindow;
}

}  // namespace platform
