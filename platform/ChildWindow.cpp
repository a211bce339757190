/*
 * Keeps a control's GTK widget in step with its place in the parent window. m_rect holds design
 * units and is scaled afresh for each placement in the parent's layout container. Attach and
 * DestroyWindow bound the widget's life and enter and remove the control in the parent's list of
 * children. A widget is only held once a parent is set, so code past the null check on m_widget
 * uses m_parent directly.
 */
#include "platform/ChildWindow.h"

#include <algorithm>

#include "platform/Scale.h"
#include "platform/Utf8.h"
#include "platform/Window.h"

namespace platform {

ChildWindow::~ChildWindow() {
    DestroyWindow();
}

void ChildWindow::Attach(Window* parent, int id, GtkWidget* widget, const Rect& rect,
                         bool visible) {
    // Attaching again replaces the earlier widget and takes the control out of its former parent.
    DestroyWindow();
    m_parent = parent;
    m_id = id;
    m_rect = rect;
    // Turns the widget's floating reference into one owned by this object. It keeps the widget
    // alive while BringToTop has it out of the layout, until DestroyWindow releases it.
    m_widget = GTK_WIDGET(g_object_ref_sink(widget));
    // Connected before the widget is put and shown, since either may realize it and the cursor is
    // applied at that moment.
    g_signal_connect(m_widget, "realize", G_CALLBACK(OnRealizeSignal), this);
    const Rect placed = PlacedRect();
    gtk_widget_set_size_request(m_widget, std::max(0, placed.Width()),
                                std::max(0, placed.Height()));
    gtk_layout_put(parent->ClientArea(), m_widget, placed.left, placed.top);
    if (visible) gtk_widget_show(m_widget);
    parent->AddChild(this);
    parent->UpdateShape();
}

void ChildWindow::DestroyWindow() {
    if (m_widget == nullptr) return;
    GtkWidget* widget = m_widget;
    // Cleared before anything else, so that code called back during the removal finds no window
    // here and a nested DestroyWindow returns at once.
    m_widget = nullptr;
    if (m_parent != nullptr) m_parent->RemoveChild(this);
    g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(OnRealizeSignal), this);
    // Destroying makes GTK drop its own references; the unref then releases the one taken in
    // Attach.
    gtk_widget_destroy(widget);
    g_object_unref(widget);
}

double ChildWindow::Scale() const {
    return m_parent != nullptr ? m_parent->Scale() : 1.0;
}

Rect ChildWindow::PlacedRect() const {
    return ScaleRect(m_rect, Scale());
}

Rect ChildWindow::GetWindowRect() const {
    const Rect parent = m_parent != nullptr ? m_parent->GetWindowRect() : Rect{};
    const Rect r = PlacedRect();
    // A control placed at (20, 10) to (60, 30) in a parent whose window is at (100, 200) gives
    // (120, 210) to (160, 230).
    return Rect{parent.left + r.left, parent.top + r.top, parent.left + r.right,
                parent.top + r.bottom};
}

void ChildWindow::MoveWindow(int x, int y, int width, int height, bool repaint) {
    // The rectangle is stored even without a widget, but a later Attach replaces it with its own.
    m_rect = Rect{x, y, x + width, y + height};
    if (m_widget == nullptr) return;
    Place();
    if (repaint) Invalidate();
    m_parent->UpdateShape();
}

void ChildWindow::Place() {
    const Rect r = PlacedRect();
    gtk_layout_move(m_parent->ClientArea(), m_widget, r.left, r.top);
    // A size request may not fall below 0 (GTK reads -1 as "natural size"), so negative extents
    // become 0.
    gtk_widget_set_size_request(m_widget, std::max(0, r.Width()), std::max(0, r.Height()));
}

void ChildWindow::OnScaleChanged() {
    if (m_widget == nullptr) return;
    Place();
    Invalidate();
}

void ChildWindow::MoveWindow(const Rect& rect, bool repaint) {
    MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), repaint);
}

void ChildWindow::BringToTop() {
    if (m_widget == nullptr) return;
    // A layout draws and stacks its children in the order they were put: put it last.
    const bool visible = gtk_widget_get_visible(m_widget);
    GtkLayout* layout = m_parent->ClientArea();
    // The layout drops its reference and the widget loses its native window. When it is realized
    // again, OnRealizeSignal puts the cursor back.
    gtk_container_remove(GTK_CONTAINER(layout), m_widget);
    const Rect placed = PlacedRect();
    gtk_layout_put(layout, m_widget, placed.left, placed.top);
    gtk_widget_set_visible(m_widget, visible);
    m_parent->RaiseChild(this);
}

bool ChildWindow::ShowWindow(int showCommand) {
    if (m_widget == nullptr) return false;
    const bool wasVisible = gtk_widget_get_visible(m_widget);
    // Any command but SW_HIDE shows the control; the result tells whether it was visible before.
    gtk_widget_set_visible(m_widget, showCommand != SW_HIDE);
    m_parent->UpdateShape();
    return wasVisible;
}

void ChildWindow::SetAccessibleName(std::u16string_view name) {
    if (m_widget != nullptr)
        atk_object_set_name(gtk_widget_get_accessible(m_widget), ToUtf8(name).c_str());
}

void ChildWindow::SetFocus() {
    GtkWidget* target = FocusWidget();
    if (target == nullptr || m_parent == nullptr || !m_parent->IsWindow()) return;
    gtk_widget_grab_focus(target);
    gtk_window_present(m_parent->GetSafeHwnd());
}

bool ChildWindow::IsWindowVisible() const {
    // Reads the widget's own flag only: a shown control in a hidden parent still counts as
    // visible.
    return m_widget != nullptr && gtk_widget_get_visible(m_widget);
}

void ChildWindow::Invalidate() {
    if (m_widget == nullptr) return;
    gtk_widget_queue_draw(m_widget);
    // Without a compositor the parent's shape follows what its controls paint.
    if (!IsCompositing()) m_parent->UpdateShape();
}

cairo_region_t* ChildWindow::CreatePaintedRegion() {
    const Rect r = PlacedRect();
    const cairo_rectangle_int_t all{0, 0, r.Width(), r.Height()};
    return cairo_region_create_rectangle(&all);
}

void ChildWindow::NotifyParent(int code) {
    if (m_parent != nullptr) m_parent->OnCommand(m_id, code);
}

void ChildWindow::SetFont(const Font*, bool) {}

void ChildWindow::SetCursor(const char* cursorName) {
    // A null name is stored as empty, which ApplyCursor turns into no cursor of its own.
    m_cursor = cursorName != nullptr ? cursorName : "";
    ApplyCursor();
}

void ChildWindow::ApplyCursor() {
    // Only a control with a native window of its own has a cursor of its own.
    if (m_widget == nullptr || !gtk_widget_get_realized(m_widget) ||
        !gtk_widget_get_has_window(m_widget))
        return;
    GdkWindow* window = gtk_widget_get_window(m_widget);
    GdkCursor* cursor = m_cursor.empty() ? nullptr
                                         : gdk_cursor_new_from_name(gdk_window_get_display(window),
                                                                    m_cursor.c_str());
    // A null cursor, from an empty name or one the cursor theme lacks, makes the window show its
    // parent window's cursor.
    gdk_window_set_cursor(window, cursor);
    if (cursor != nullptr) g_object_unref(cursor);
}

void ChildWindow::OnRealizeSignal(GtkWidget*, gpointer self) {
    // Applies a name that SetCursor stored before there was a native window to carry it.
    static_cast<ChildWindow*>(self)->ApplyCursor();
}

GtkWidget* ChildWindow::CreateControlWidget(const DialogItem&) {
    return gtk_drawing_area_new();
}

}  // namespace platform
