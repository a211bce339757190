#include "platform/Window.h"

#include <algorithm>

#include "platform/ChildWindow.h"
#include "platform/DialogTemplate.h"
#include "platform/Scale.h"
#include "platform/Utf8.h"
#include "platform/gtk/CairoCanvas.h"
#include "platform/gtk/CairoImage.h"
#include "platform/gtk/Native.h"
#include "platform/gtk/WindowNative.h"

namespace platform {
namespace {

Window* g_mainWindow = nullptr;

constexpr COLORREF kDefaultBackground = RGB(240, 240, 240);

Key KeyOf(guint keyval) {
    switch (keyval) {
        case GDK_KEY_Return:
        case GDK_KEY_KP_Enter:
            return Key::Return;
        case GDK_KEY_Escape:
            return Key::Escape;
        default:
            return Key::Other;
    }
}

unsigned ModifiersOf(guint state) {
    return ((state & GDK_SHIFT_MASK) != 0 ? kModifierShift : 0) |
           ((state & GDK_CONTROL_MASK) != 0 ? kModifierControl : 0) |
           ((state & GDK_MOD1_MASK) != 0 ? kModifierAlt : 0);
}

GdkPixbuf* PixbufOf(const Image& image) {
    const SurfacePtr surface = gtk::SurfaceOf(image);
    if (!surface) return nullptr;
    // The pixbuf takes straight alpha.
    return gdk_pixbuf_get_from_surface(surface.get(), 0, 0, image.Width(), image.Height());
}

}  // namespace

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

Window::~Window() {
    DestroyWindow();
    if (g_mainWindow == this) g_mainWindow = nullptr;
}

bool Window::IsWindow() const {
    return m_native->window != nullptr;
}

NativeWindow Window::GetSafeHwnd() const {
    return gtk::FromGtk(m_native->window);
}

bool Window::CreateEx(WindowKind kind, Window* owner, const Rect& rect) {
    if (m_native->window != nullptr) return true;
    m_kind = kind;
    m_owner = owner;
    m_rect = rect;
    m_reportedPos.reset();

    GtkWidget* widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(widget);
    m_native->window = window;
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

    GtkWindow* ownerWindow = owner != nullptr ? owner->m_native->window : nullptr;
    if (ownerWindow != nullptr && kind != WindowKind::AppWindow) {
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
            m_native->stackingWatch = std::make_unique<StackingWatch>([this] { KeepAboveOwner(); });
        }
    }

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
    gtk_window_move(window, rect.left, rect.top);
    FixSize(rect.Width(), rect.Height());

    if (OnCreate() == -1) {
        DestroyWindow();
        return false;
    }
    return true;
}

void Window::DestroyWindow() {
    if (m_native->window != nullptr) gtk_widget_destroy(GTK_WIDGET(m_native->window));
}

void Window::SetWindowText(std::u16string_view text) {
    m_text = text;
    if (m_native->window != nullptr) gtk_window_set_title(m_native->window, ToUtf8(text).c_str());
}

std::u16string Window::GetWindowText() const {
    return m_text;
}

void Window::SetAccessibleName(std::u16string_view name) {
    if (m_native->window != nullptr)
        atk_object_set_name(gtk_widget_get_accessible(GTK_WIDGET(m_native->window)),
                            ToUtf8(name).c_str());
}

void Window::SetIcon(const Image& icon, bool big) {
    GtkWindow* window = m_native->window;
    if (window == nullptr) return;
    GdkPixbuf* pixbuf = PixbufOf(icon);
    if (pixbuf == nullptr) return;
    // The window system picks among the sizes; the small one is the 16-pixel form.
    GdkPixbuf* sized = big ? pixbuf : gdk_pixbuf_scale_simple(pixbuf, 16, 16, GDK_INTERP_BILINEAR);
    if (!big) g_object_unref(pixbuf);
    auto* key = big ? "varnosk-icon-big" : "varnosk-icon-small";
    g_object_set_data_full(G_OBJECT(window), key, sized, g_object_unref);
    GList* list = nullptr;
    for (const char* k : {"varnosk-icon-big", "varnosk-icon-small"}) {
        if (gpointer p = g_object_get_data(G_OBJECT(window), k)) list = g_list_append(list, p);
    }
    gtk_window_set_icon_list(window, list);
    g_list_free(list);
}

void Window::SetActiveWindow() {
    if (m_native->window != nullptr) gtk_window_present(m_native->window);
}

Rect Window::GetWindowRect() const {
    return m_rect;
}

Rect Window::GetClientRect() const {
    return Rect{0, 0, m_rect.Width(), m_rect.Height()};
}

void Window::MoveWindow(int x, int y, int width, int height, bool repaint) {
    m_rect = Rect{x, y, x + width, y + height};
    if (m_native->window == nullptr) return;
    gtk_window_move(m_native->window, x, y);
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
        m_native->window, nullptr, &size,
        static_cast<GdkWindowHints>(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
    gtk_window_resize(m_native->window, size.min_width, size.min_height);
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
    GtkWindow* window = m_native->window;
    if (window == nullptr) return false;
    const bool wasVisible = IsWindowVisible();
    switch (showCommand) {
        case SW_HIDE:
            gtk_widget_hide(GTK_WIDGET(window));
            break;
        case SW_MINIMIZE:
            gtk_window_iconify(window);
            if (!wasVisible) gtk_widget_show(GTK_WIDGET(window));
            break;
        case SW_SHOWNORMAL:
        case SW_RESTORE:
            gtk_window_deiconify(window);
            [[fallthrough]];
        default:
            if (!wasVisible) gtk_window_move(window, m_rect.left, m_rect.top);
            gtk_widget_show(GTK_WIDGET(window));
            break;
    }
    return wasVisible;
}

bool Window::IsWindowVisible() const {
    return m_native->window != nullptr && gtk_widget_get_visible(GTK_WIDGET(m_native->window));
}

bool Window::IsIconic() const {
    if (m_native->window == nullptr) return false;
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(m_native->window));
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
    if (m_native->window != nullptr) gtk_widget_queue_draw(GTK_WIDGET(m_native->window));
}

void Window::EnableWindow(bool enable) {
    if (m_native->window != nullptr) gtk_widget_set_sensitive(GTK_WIDGET(m_native->window), enable);
}

void Window::SetExStyle(std::uint32_t exStyle) {
    ++m_exStyleWrites;
    m_exStyle = exStyle;
    UpdateShape();
    Invalidate();
}

void Window::SetLayeredSurface(const Image& image, Point dst, Size size) {
    const int width = Scaled(size.cx), height = Scaled(size.cy);
    const int device =
        m_native->window != nullptr ? gtk_widget_get_scale_factor(GTK_WIDGET(m_native->window)) : 1;
    m_native->layered.Set(image, size.cx, size.cy, width, height, device);
    MoveWindow(dst.x, dst.y, width, height, true);
    UpdateShape();
}

std::unique_ptr<Image> Window::LayeredImage() const {
    return m_native->layered.ReadBack();
}

void Window::SetColorKey(COLORREF key) {
    m_colorKey = key;
    UpdateShape();
    Invalidate();
}

cairo_region_t* Window::Native::CreateShapeRegion(const Window& w) {
    if ((w.m_exStyle & WS_EX_LAYERED) == 0) return nullptr;
    // Without a compositor, partly transparent pixels would show as dark opaque ones:
    // keep only the mostly opaque part then.
    if (w.m_native->layered.IsSet()) return w.m_native->layered.Shape(IsCompositing() ? 1 : 128);
    cairo_region_t* region = cairo_region_create();
    if (!w.m_colorKey) return region;  // layered without an appearance yet: invisible
    // Colour-keyed: the background is the key colour, so only the controls remain. With a
    // compositor their whole rectangles take the mouse; without one, what a control leaves
    // unpainted would show black, so the shape keeps only what it paints.
    const bool compositing = IsCompositing();
    for (ChildWindow* child : w.m_children) {
        if (!child->IsWindowVisible()) continue;
        const Rect r = child->PlacedRect();
        if (compositing) {
            const cairo_rectangle_int_t rect{r.left, r.top, r.Width(), r.Height()};
            cairo_region_union_rectangle(region, &rect);
            continue;
        }
        for (const Rect& painted : child->CreatePaintedRegion()) {
            const cairo_rectangle_int_t rect{r.left + painted.left, r.top + painted.top,
                                             painted.Width(), painted.Height()};
            cairo_region_union_rectangle(region, &rect);
        }
    }
    return region;
}

void Window::UpdateShape() {
    if (m_native->window == nullptr) return;
    cairo_region_t* region = Native::CreateShapeRegion(*this);
    GtkWidget* w = GTK_WIDGET(m_native->window);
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

void Window::Native::Draw(Window& w, cairo_t* cr) {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    if ((w.m_exStyle & WS_EX_LAYERED) != 0) {
        w.m_native->layered.KeepOnServer(gtk_widget_get_window(GTK_WIDGET(w.m_native->window)));
        cairo_set_source_rgba(cr, 0, 0, 0, 0);
        cairo_paint(cr);
        if (w.m_native->layered.IsSet()) {
            w.m_native->layered.Paint(cr);
        } else if (w.m_colorKey) {
            const std::optional<COLORREF> background = w.OnCtlColor(nullptr);
            if (background && *background != *w.m_colorKey) {
                gtk::SetSourceColor(cr, *background);
                cairo_paint(cr);
            }
        }
    } else {
        gtk::SetSourceColor(cr, w.OnCtlColor(nullptr).value_or(kDefaultBackground));
        cairo_paint(cr);
    }
    cairo_restore(cr);
    gtk::CairoCanvas canvas(cr);
    w.OnPaint(canvas);
}

int Window::OnNcHitTest(Point screen) {
    return DefaultHitTest(screen);
}

int Window::DefaultHitTest(Point screen) const {
    return m_rect.Contains(screen) ? HTCLIENT : HTNOWHERE;
}

void Window::OnMove(int, int) {}
void Window::OnShowWindow(bool, int) {}
void Window::OnPaint(Canvas&) {}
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
bool Window::OnKeyDown(Key, unsigned) {
    return false;
}
void Window::OnCommand(int, int) {}
int Window::OnCreate() {
    return 0;
}
void Window::OnDestroy() {}

gboolean Window::Native::OnDrawSignal(GtkWidget* widget, cairo_t* cr, gpointer self) {
    auto* w = static_cast<Window*>(self);
    Draw(*w, cr);
    w->m_native->firstFrame.OnDrawn(widget);
    return FALSE;  // the controls draw on top
}

void Window::CallAfterFirstFrame(std::function<void()> callback) {
    m_native->firstFrame.CallAfter(std::move(callback));
}

bool Window::FirstFrameShown() const {
    return m_native->firstFrame.Shown();
}

gboolean Window::Native::OnConfigureSignal(GtkWidget*, GdkEventConfigure* event, gpointer self) {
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
    if (w->m_native->positionCheck == 0)
        w->m_native->positionCheck = g_timeout_add(50, OnPositionCheck, self);
    return FALSE;
}

gboolean Window::Native::OnPositionCheck(gpointer self) {
    auto* w = static_cast<Window*>(self);
    w->m_native->positionCheck = 0;
    w->QueryPosition();
    return G_SOURCE_REMOVE;
}

void Window::QueryPosition() {
    GdkWindow* gdk =
        m_native->window != nullptr ? gtk_widget_get_window(GTK_WIDGET(m_native->window)) : nullptr;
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

gboolean Window::Native::OnButtonPressSignal(GtkWidget* widget, GdkEventButton* event,
                                             gpointer self) {
    auto* w = static_cast<Window*>(self);
    if (event->type != GDK_BUTTON_PRESS ||
        !IsOwnSurface(widget, w->m_native->client, event->window))
        return FALSE;
    const Point screen{static_cast<int>(event->x_root), static_cast<int>(event->y_root)};
    const int hit = w->OnNcHitTest(screen);
    if (hit == HTCAPTION && event->button == 1 && w->m_native->window != nullptr) {
        gtk_window_begin_move_drag(w->m_native->window, static_cast<gint>(event->button), screen.x,
                                   screen.y, event->time);
        return TRUE;
    }
    return hit == HTNOWHERE;
}

gboolean Window::Native::OnMotionSignal(GtkWidget* widget, GdkEventMotion* event, gpointer self) {
    auto* w = static_cast<Window*>(self);
    if (IsOwnSurface(widget, w->m_native->client, event->window))
        w->OnNcHitTest(Point{static_cast<int>(event->x_root), static_cast<int>(event->y_root)});
    return FALSE;
}

gboolean Window::Native::OnDeleteSignal(GtkWidget*, GdkEvent*, gpointer self) {
    static_cast<Window*>(self)->OnClose();
    return TRUE;  // OnClose decides whether the window goes
}

gboolean Window::Native::OnKeyPressSignal(GtkWidget* widget, GdkEventKey* event, gpointer self) {
    // As in a dialog, the focused control (the browser) gets the key first; only what it
    // leaves reaches the window, before GTK's own bindings could swallow Return.
    GtkWindow* window = GTK_WINDOW(widget);
    if (gtk_window_get_focus(window) != nullptr && gtk_window_propagate_key_event(window, event))
        return TRUE;
    return static_cast<Window*>(self)->OnKeyDown(KeyOf(event->keyval), ModifiersOf(event->state));
}

gboolean Window::Native::OnFocusInSignal(GtkWidget*, GdkEventFocus*, gpointer self) {
    static_cast<Window*>(self)->PassFocusToPopup();
    return FALSE;
}

void Window::Native::OnRealizeSignal(GtkWidget*, gpointer self) {
    static_cast<Window*>(self)->UpdateShape();
}

gboolean Window::Native::OnMapSignal(GtkWidget* widget, GdkEvent*, gpointer self) {
    auto* w = static_cast<Window*>(self);
    w->UpdateShape();
    w->m_native->firstFrame.OnMapped(widget);
    return FALSE;
}

void Window::Native::OnShowSignal(GtkWidget*, gpointer self) {
    static_cast<Window*>(self)->OnShowWindow(true, 0);
}

void Window::Native::OnHideSignal(GtkWidget*, gpointer self) {
    auto* w = static_cast<Window*>(self);
    if (!w->m_hiddenWithOwner) w->OnShowWindow(false, 0);
}

void Window::Native::OnDestroySignal(GtkWidget*, gpointer self) {
    static_cast<Window*>(self)->Destroyed();
}

void Window::Destroyed() {
    OnDestroy();
    for (Window* popup : m_ownedPopups) {
        popup->m_native->ownerStateHandler = 0;  // both die with this window
        popup->m_native->ownerConfigureHandler = 0;
        popup->m_owner = nullptr;
    }
    m_ownedPopups.clear();
    MoveWithOwner(false);
    if (m_owner != nullptr) {
        auto& list = m_owner->m_ownedPopups;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        if (m_native->ownerStateHandler != 0 && m_owner->m_native->window != nullptr)
            g_signal_handler_disconnect(m_owner->m_native->window, m_native->ownerStateHandler);
    }
    m_native->ownerStateHandler = 0;
    m_native->stackingWatch.reset();
    m_native->firstFrame.Reset();
    if (m_native->positionCheck != 0) g_source_remove(m_native->positionCheck);
    m_native->positionCheck = 0;
    for (ChildWindow* child : std::vector<ChildWindow*>(m_children)) child->DestroyWindow();
    m_children.clear();
    m_native->window = nullptr;
    m_native->client = nullptr;
    m_hiddenWithOwner = false;
}

bool UpdateLayeredWindow(Window* window, const Image* surface, Point dst, Size size) {
    if (window == nullptr || !window->IsWindow() || surface == nullptr || !surface->HasPixels())
        return false;
    window->SetLayeredSurface(*surface, dst, size);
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

bool CanShapeWindows() {
    GdkDisplay* display = gdk_display_get_default();
    return display != nullptr && gdk_display_supports_shapes(display) &&
           gdk_display_supports_input_shapes(display);
}

void SetMainWindow(Window* window) {
    g_mainWindow = window;
}

Window* MainWindow() {
    return g_mainWindow;
}

}  // namespace platform
