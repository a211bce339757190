/*
 * Puts a native widget into the client layout of a parent window and keeps it placed, stacked,
 * shown and supplied with a cursor. Attach takes a reference to the widget and registers with the
 * parent; DestroyWindow undoes both, and a null m_widget marks the unattached state. m_rect keeps
 * the rectangle as requested, while PlacedRect gives the one used whenever the widget is put into
 * the layout or moved. Attaching, moving and showing or hiding also have the parent update its
 * shape.
 */
#include "platform/ChildWindow.h"

#include <algorithm>

#include "platform/Utf8.h"
#include "platform/Window.h"
#include "platform/gtk/Native.h"
#include "platform/gtk/WindowNative.h"

namespace platform {

using gtk::FromGtk;
using gtk::ToGtk;

struct ChildWindow::Signals {
    // A cursor chosen before the widget is realized has no native window to go to yet, so it is
    // applied here.
    static void OnRealize(GtkWidget*, gpointer self) {
        static_cast<ChildWindow*>(self)->ApplyCursor();
    }
    static GtkLayout* ClientArea(const Window* parent) { return parent->m_native->client; }
};

ChildWindow::~ChildWindow() {
    DestroyWindow();
}

void ChildWindow::Attach(Window* parent, int id, NativeControl control, const Rect& rect,
                         bool visible) {
    // Attaching again replaces the earlier widget, and m_parent must still be the old parent while
    // that one is taken down.
    DestroyWindow();
    m_parent = parent;
    m_id = id;
    m_rect = rect;
    // Turns the widget's floating reference into one of our own, which DestroyWindow gives back.
    // The widget thus outlives its removal from a layout.
    GtkWidget* widget = GTK_WIDGET(g_object_ref_sink(ToGtk(control)));
    m_widget = FromGtk(widget);
    g_signal_connect(widget, "realize", G_CALLBACK(Signals::OnRealize), this);
    const Rect placed = PlacedRect();
    gtk_widget_set_size_request(widget, std::max(0, placed.Width()), std::max(0, placed.Height()));
    gtk_layout_put(Signals::ClientArea(parent), widget, placed.left, placed.top);
    if (visible) gtk_widget_show(widget);
    parent->AddChild(this);
    parent->UpdateShape();
}

void ChildWindow::DestroyWindow() {
    if (m_widget == nullptr) return;
    GtkWidget* widget = ToGtk(m_widget);
    // Cleared before the teardown, so that a call coming back in during it finds the control
    // unattached and returns.
    m_widget = nullptr;
    if (m_parent != nullptr) m_parent->RemoveChild(this);
    // The handler carries a bare pointer to this object and must not stay connected without it.
    g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(Signals::OnRealize),
                                         this);
    gtk_widget_destroy(widget);
    g_object_unref(widget);
}

void ChildWindow::MoveWindow(int x, int y, int width, int height, bool repaint) {
    // The right and bottom edges are sums: x = 10 and width = 50 give right = 60.
    m_rect = Rect{x, y, x + width, y + height};
    if (m_widget == nullptr) return;
    Place();
    if (repaint) Invalidate();
    m_parent->UpdateShape();
}

void ChildWindow::Place() {
    const Rect r = PlacedRect();
    GtkWidget* widget = ToGtk(m_widget);
    gtk_layout_move(Signals::ClientArea(m_parent), widget, r.left, r.top);
    // Negative sizes become 0, since GTK reads a request of -1 as the widget's natural size.
    gtk_widget_set_size_request(widget, std::max(0, r.Width()), std::max(0, r.Height()));
}

// m_rect stays as it was; Place works out the rectangle again from PlacedRect.
void ChildWindow::OnScaleChanged() {
    if (m_widget == nullptr) return;
    Place();
    Invalidate();
}

void ChildWindow::BringToTop() {
    if (m_widget == nullptr) return;
    // A layout draws and stacks its children in the order they were put: put it last.
    GtkWidget* widget = ToGtk(m_widget);
    const bool visible = gtk_widget_get_visible(widget);
    GtkLayout* layout = Signals::ClientArea(m_parent);
    // The layout drops its reference here; the one taken in Attach keeps the widget alive until it
    // is put back.
    gtk_container_remove(GTK_CONTAINER(layout), widget);
    const Rect placed = PlacedRect();
    gtk_layout_put(layout, widget, placed.left, placed.top);
    gtk_widget_set_visible(widget, visible);
    m_parent->RaiseChild(this);
}

// Returns whether the control was visible before the call, not whether the call succeeded. Any
// command but SW_HIDE shows it.
bool ChildWindow::ShowWindow(int showCommand) {
    if (m_widget == nullptr) return false;
    const bool wasVisible = gtk_widget_get_visible(ToGtk(m_widget));
    gtk_widget_set_visible(ToGtk(m_widget), showCommand != SW_HIDE);
    m_parent->UpdateShape();
    return wasVisible;
}

void ChildWindow::SetAccessibleName(std::u16string_view name) {
    if (m_widget != nullptr)
        atk_object_set_name(gtk_widget_get_accessible(ToGtk(m_widget)), ToUtf8(name).c_str());
}

void ChildWindow::SetFocus() {
    // FocusWidget may name another widget than m_widget, so it is the one tested for null.
    GtkWidget* target = ToGtk(FocusWidget());
    if (target == nullptr || m_parent == nullptr || !m_parent->IsWindow()) return;
    gtk_widget_grab_focus(target);
    gtk_window_present(ToGtk(m_parent->GetSafeHwnd()));
}

// This is the widget's own flag: a shown control in a hidden parent still counts as visible.
bool ChildWindow::IsWindowVisible() const {
    return m_widget != nullptr && gtk_widget_get_visible(ToGtk(m_widget));
}

void ChildWindow::Invalidate() {
    if (m_widget == nullptr) return;
    gtk_widget_queue_draw(ToGtk(m_widget));
    // Without a compositor the parent's shape follows what its controls paint.
    if (!IsCompositing()) m_parent->UpdateShape();
}

void ChildWindow::SetCursor(const char* cursorName) {
    // Null and an empty name both stand for no cursor of its own. The name is kept, so a later
    // realize can apply it.
    m_cursor = cursorName != nullptr ? cursorName : "";
    ApplyCursor();
}

void ChildWindow::ApplyCursor() {
    // Only a control with a native window of its own has a cursor of its own.
    GtkWidget* widget = ToGtk(m_widget);
    if (widget == nullptr || !gtk_widget_get_realized(widget) || !gtk_widget_get_has_window(widget))
        return;
    GdkWindow* window = gtk_widget_get_window(widget);
    // A null cursor, which an unknown name gives too, makes the window use its parent's cursor.
    GdkCursor* cursor = m_cursor.empty() ? nullptr
                                         : gdk_cursor_new_from_name(gdk_window_get_display(window),
                                                                    m_cursor.c_str());
    gdk_window_set_cursor(window, cursor);
    if (cursor != nullptr) g_object_unref(cursor);
}

// A bare drawing area, whatever the dialog item says.
NativeControl ChildWindow::CreateControlWidget(const DialogItem&) {
    return FromGtk(gtk_drawing_area_new());
}

}  // namespace platform
