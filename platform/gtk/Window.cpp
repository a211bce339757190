// The native window's life: its creation and destruction, title, icon, geometry and showing.

#include "platform/Window.h"

#include <gdk/gdkx.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/ChildWindow.h"
#include "platform/Utf8.h"
#include "platform/gtk/CairoImage.h"
#include "platform/gtk/Native.h"
#include "platform/gtk/WindowManager.h"
#include "platform/gtk/WindowNative.h"

namespace platform {
namespace {

// The caller owns the returned reference; null means the image gave no surface.
GdkPixbuf* PixbufOf(const Image& image) {
    const SurfacePtr surface = gtk::SurfaceOf(image);
    if (!surface) return nullptr;
    // The pixbuf takes straight alpha.
    return gdk_pixbuf_get_from_surface(surface.get(), 0, 0, image.Width(), image.Height());
}

}  // namespace

// The test given to firstFrame tells whether the shape leaves nothing of the window to see. The
// region is cut to the window's rectangle first, so a shape lying wholly outside it counts as
// empty; no region at all does not.
Window::Native::Native(Window* self)
    : firstFrame([self] {
          cairo_region_t* region = CreateShapeRegion(*self);
          if (region == nullptr) return false;
          const cairo_rectangle_int_t window{0, 0, self->m_rect.Width(), self->m_rect.Height()};
          cairo_region_intersect_rectangle(region, &window);
          const bool empty = cairo_region_is_empty(region);
          cairo_region_destroy(region);
          return empty;
      }) {}

Window::Window() : m_native(std::make_unique<Native>(this)) {}

// Destroying the widget runs Destroyed through the "destroy" signal, which unlinks the owner,
// pop-ups and children while m_native still exists.
Window::~Window() {
    DestroyWindow();
    if (MainWindow() == this) SetMainWindow(nullptr);
}

bool Window::IsWindow() const {
    return m_native->window != nullptr;
}

// For an embedded pop-up this is the toplevel it is shown in, not its own hidden one.
NativeWindow Window::GetSafeHwnd() const {
    return gtk::FromGtk(Native::ShownWindow(*this));
}

// Builds a toplevel with a layout inside, then either embeds it in the owner, ties it to the owner
// as a transient window or leaves it on its own. A call while the window exists changes nothing
// and returns true. The signals are connected before OnCreate runs, so when that returns -1,
// DestroyWindow cleans up by the usual path.
bool Window::CreateEx(WindowKind kind, Window* owner, const Rect& rect) {
    if (m_native->window != nullptr) return true;
    m_kind = kind;
    m_owner = owner;
    m_rect = rect;
    // Forgets the position of an earlier native window, so that SetPosition reports the first one
    // it gets even if it is the same.
    m_reportedPos.reset();

    GtkWidget* widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(widget);
    m_native->window = window;
    // The visual must be set before the widget is realized; its alpha channel lets unpainted parts
    // be transparent.
    if (GdkVisual* rgba = gdk_screen_get_rgba_visual(gtk_widget_get_screen(widget)))
        gtk_widget_set_visual(widget, rgba);
    gtk_widget_set_app_paintable(widget, TRUE);
    gtk_window_set_decorated(window, FALSE);
    gtk_widget_add_events(widget, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                      GDK_POINTER_MOTION_MASK | GDK_KEY_PRESS_MASK |
                                      GDK_STRUCTURE_MASK);

    m_native->client = GTK_LAYOUT(gtk_layout_new(nullptr, nullptr));
    gtk_widget_set_app_paintable(GTK_WIDGET(m_native->client), TRUE);
    gtk_container_add(GTK_CONTAINER(widget), GTK_WIDGET(m_native->client));
    gtk_widget_show(GTK_WIDGET(m_native->client));

    // An owner that is itself embedded is represented by the toplevel it lies in. An owner without
    // a native window gives null, and the window is then neither embedded nor transient.
    GtkWindow* ownerWindow = owner != nullptr ? Native::ShownWindow(*owner) : nullptr;
    const bool embed = ownerWindow != nullptr && kind == WindowKind::OwnedPopup &&
                       !gtk::WindowManagerKeepsPopupsAtOwner(gtk::WindowManagerName());
    if (embed) {
        // The list holds bare pointers; Destroyed takes this one out again.
        owner->m_ownedPopups.push_back(this);
    } else if (ownerWindow != nullptr && kind != WindowKind::AppWindow) {
        gtk_window_set_transient_for(window, ownerWindow);
        gtk_window_set_destroy_with_parent(window, TRUE);
        gtk_window_set_skip_taskbar_hint(window, TRUE);
        gtk_window_set_skip_pager_hint(window, TRUE);
        if (kind == WindowKind::ModalDialog) {
            gtk_window_set_modal(window, TRUE);
            gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_DIALOG);
        } else {
            owner->m_ownedPopups.push_back(this);
            m_native->ownerStateHandler = g_signal_connect(
                ownerWindow, "window-state-event", G_CALLBACK(Native::OnOwnerStateSignal), this);
            // Destroyed resets the watch, which also removes an idle call still waiting.
            m_native->stackingWatch = std::make_unique<StackingWatch>([this] { KeepAboveOwner(); });
        }
    }

    // Taken over before OnCreate, so that code there already sees the owner's scale.
    if (owner != nullptr) m_scale = owner->m_scale;
    g_signal_connect(widget, "draw", G_CALLBACK(Native::OnDrawSignal), this);
    g_signal_connect(widget, "configure-event", G_CALLBACK(Native::OnConfigureSignal), this);
    g_signal_connect(widget, "button-press-event", G_CALLBACK(Native::OnButtonPressSignal), this);
    g_signal_connect(widget, "motion-notify-event", G_CALLBACK(Native::OnMotionSignal), this);
    g_signal_connect(widget, "delete-event", G_CALLBACK(Native::OnDeleteSignal), this);
    g_signal_connect(widget, "key-press-event", G_CALLBACK(Native::OnKeyPressSignal), this);
    g_signal_connect(widget, "focus-in-event", G_CALLBACK(Native::OnFocusInSignal), this);
    g_signal_connect(widget, "realize", G_CALLBACK(Native::OnRealizeSignal), this);
    // Once more after mapping: a window manager that frames the window copies the shape
    // when it takes the window over, and may miss one set before.
    g_signal_connect(widget, "map-event", G_CALLBACK(Native::OnMapSignal), this);
    g_signal_connect(widget, "show", G_CALLBACK(Native::OnShowSignal), this);
    g_signal_connect(widget, "hide", G_CALLBACK(Native::OnHideSignal), this);
    g_signal_connect(widget, "destroy", G_CALLBACK(Native::OnDestroySignal), this);
    if (embed) {
        Native::EmbedInOwner(*this);
    } else {
        gtk_window_move(window, rect.left, rect.top);
        FixSize(rect.Width(), rect.Height());
    }

    if (OnCreate() == -1) {
        DestroyWindow();
        return false;
    }
    return true;
}

// Destroyed clears the window pointer during this call, so a second call does nothing.
void Window::DestroyWindow() {
    if (m_native->window != nullptr) gtk_widget_destroy(GTK_WIDGET(m_native->window));
}

void Window::SetWindowText(std::u16string_view text) {
    m_text = text;
    if (m_native->window != nullptr) gtk_window_set_title(m_native->window, ToUtf8(text).c_str());
}

void Window::SetAccessibleName(std::u16string_view name) {
    if (m_native->window == nullptr) return;
    atk_object_set_name(gtk_widget_get_accessible(Native::OwnWidget(*this)), ToUtf8(name).c_str());
}

// Both sizes are kept as data on the window, because the icon list is replaced as a whole: setting
// one size must pass the other along again.
void Window::SetIcon(const Image& icon, bool big) {
    GtkWindow* window = m_native->window;
    if (window == nullptr) return;
    GdkPixbuf* pixbuf = PixbufOf(icon);
    if (pixbuf == nullptr) return;
    // The window system picks among the sizes; the small one is the 16-pixel form.
    GdkPixbuf* sized = big ? pixbuf : gdk_pixbuf_scale_simple(pixbuf, 16, 16, GDK_INTERP_BILINEAR);
    // The small form keeps only its scaled copy; the big one hands its reference to the window's
    // data.
    if (!big) g_object_unref(pixbuf);
    auto* key = big ? "varnosk-icon-big" : "varnosk-icon-small";
    g_object_set_data_full(G_OBJECT(window), key, sized, g_object_unref);
    GList* list = nullptr;
    for (const char* k : {"varnosk-icon-big", "varnosk-icon-small"}) {
        if (gpointer p = g_object_get_data(G_OBJECT(window), k)) list = g_list_append(list, p);
    }
    gtk_window_set_icon_list(window, list);
    // Frees the list's nodes only; the pixbufs belong to the window's data.
    g_list_free(list);
}

void Window::SetActiveWindow() {
    if (m_native->window != nullptr) gtk_window_present(Native::ShownWindow(*this));
}

void Window::MoveWindow(int x, int y, int width, int height, bool repaint) {
    // The old corner is saved because CarryEmbedded shifts embedded pop-ups by the difference. A
    // move from (100, 100) to (130, 90) shifts their rectangles by 30 and -10, so they keep their
    // place within this window.
    const Point from{m_rect.left, m_rect.top};
    m_rect = Rect{x, y, x + width, y + height};
    Native::CarryEmbedded(*this, from);
    if (m_native->window == nullptr) return;
    if (m_native->embedded) {
        Native::PlaceEmbedded(*this);
    } else {
        gtk_window_move(m_native->window, x, y);
        FixSize(width, height);
    }
    if (repaint) Invalidate();
}

// The windows are pictures of a fixed size: the window manager may not resize them (to
// fit a small screen, say), only the program does.
void Window::FixSize(int width, int height) {
    GdkGeometry size{};
    // GTK accepts no size below 1, so an empty rectangle becomes 1 by 1. Equal limits pin the
    // size, and they are set before the resize, which is held to them.
    size.min_width = size.max_width = std::max(1, width);
    size.min_height = size.max_height = std::max(1, height);
    gtk_window_set_geometry_hints(
        m_native->window, nullptr, &size,
        static_cast<GdkWindowHints>(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
    gtk_window_resize(m_native->window, size.min_width, size.min_height);
}

void Window::SetScale(double scale) {
    if (scale <= 0 || scale == m_scale) return;
    m_scale = scale;
    for (ChildWindow* child : m_children) child->OnScaleChanged();
    // Each pop-up passes the scale on to its own pop-ups in the same way.
    for (Window* popup : m_ownedPopups) popup->SetScale(scale);
    UpdateShape();
    Invalidate();
}

// Returns whether the window was visible before the call, not whether the call succeeded.
bool Window::ShowWindow(int showCommand) {
    GtkWindow* window = m_native->window;
    if (window == nullptr) return false;
    const bool wasVisible = IsWindowVisible();
    // The toplevel stays hidden, so only the client area is switched; each command other than
    // SW_HIDE shows it.
    if (m_native->embedded) {
        GtkWidget* client = GTK_WIDGET(m_native->client);
        if (showCommand == SW_HIDE)
            gtk_widget_hide(client);
        else
            gtk_widget_show(client);
        return wasVisible;
    }
    switch (showCommand) {
        case SW_HIDE:
            // Cancels a show that still waits for the owner's first frame, or the pop-up would
            // appear after it was hidden.
            m_native->showAfterOwner.reset();
            gtk_widget_hide(GTK_WIDGET(window));
            break;
        case SW_MINIMIZE:
            gtk_window_iconify(window);
            // Iconified first, so that a hidden window maps already minimised.
            if (!wasVisible) gtk_widget_show(GTK_WIDGET(window));
            break;
        case SW_SHOWNORMAL:
        case SW_RESTORE:
            gtk_window_deiconify(window);
            [[fallthrough]];
        default:
            if (!wasVisible && Native::ShowAfterOwner(*this, showCommand)) break;
            // The window manager may place a window anew each time it maps, so the stored place is
            // asked for again.
            if (!wasVisible) gtk_window_move(window, m_rect.left, m_rect.top);
            gtk_widget_show(GTK_WIDGET(window));
            break;
    }
    return wasVisible;
}

// An owned pop-up asked to show before its owner is on the screen maps once the owner has
// drawn its first frame, with the size and place it has by then. Mapped first, it would
// reach the window manager at its template's size and place, with no owner to go with:
// Wayland desktops place such a window apart and some keep the first buffer it drew.
bool Window::Native::ShowAfterOwner(Window& w, int showCommand) {
    Window* owner = w.m_owner;
    if (w.m_kind != WindowKind::OwnedPopup || owner == nullptr || owner->FirstFrameShown())
        return false;
    // Kept until the owner's frame; a later request while waiting replaces the command.
    w.m_native->showAfterOwner = showCommand;
    // The owner's pop-ups that still wait then, those alive, show.
    owner->CallAfterFirstFrame([owner] {
        // Loops over a copy, as showing a pop-up may change the list. With two pop-ups waiting
        // there are two callbacks: the first shows both, and the second finds no command left.
        for (Window* popup : std::vector<Window*>(owner->m_ownedPopups))
            if (const std::optional<int> command = popup->m_native->showAfterOwner) {
                popup->m_native->showAfterOwner.reset();
                popup->ShowWindow(*command);
            }
    });
    return true;
}

// An embedded pop-up is visible only if its owner is too, up through the chain of owners.
bool Window::IsWindowVisible() const {
    if (m_native->window == nullptr) return false;
    if (m_native->embedded)
        return gtk_widget_get_visible(GTK_WIDGET(m_native->client)) && m_owner != nullptr &&
               m_owner->IsWindowVisible();
    return gtk_widget_get_visible(GTK_WIDGET(m_native->window));
}

bool Window::IsIconic() const {
    if (m_native->window == nullptr) return false;
    if (m_native->embedded) return m_owner != nullptr && m_owner->IsIconic();
    // Null until the widget is realized, which counts as not minimised.
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(m_native->window));
    return gdk != nullptr && (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_ICONIFIED) != 0;
}

// Needs an open display. Without a primary monitor the first one is used, and with none the result
// is an empty rectangle at the origin. Right and bottom lie just past the area: y 30 with height
// 1050 gives bottom 1080.
Rect PrimaryWorkArea() {
    GdkRectangle area{};
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
    if (monitor != nullptr) gdk_monitor_get_workarea(monitor, &area);
    return {area.x, area.y, area.x + area.width, area.y + area.height};
}

// Only queues the drawing, which comes with a later frame.
void Window::Invalidate() {
    if (m_native->window != nullptr) gtk_widget_queue_draw(Native::OwnWidget(*this));
}

// For an embedded pop-up this touches its client area alone, so the owner stays usable.
void Window::EnableWindow(bool enable) {
    if (m_native->window != nullptr) gtk_widget_set_sensitive(Native::OwnWidget(*this), enable);
}

}  // namespace platform
