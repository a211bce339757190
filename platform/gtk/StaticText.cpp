/*
 * Draws a block of text in a GTK drawing area. CreateControlWidget stores the dialog item's text
 * and connects the draw signal; each draw then asks the parent, if there is one, for the colours
 * and lays the text out anew with Pango in the control's font. The signal handler holds a bare
 * pointer to the control, which the destructor disconnects.
 */
#include "platform/StaticText.h"

#include <gtk/gtk.h>

#include "platform/Font.h"
#include "platform/Utf8.h"
#include "platform/Window.h"
#include "platform/gtk/CairoCanvas.h"
#include "platform/gtk/FontNative.h"
#include "platform/gtk/Native.h"

namespace platform {
namespace {

PangoAlignment AlignmentOf(std::uint32_t style) {
    // Only the type bits count here; other style flags may be set beside them.
    switch (style & SS_TYPEMASK) {
        case SS_CENTER:
            return PANGO_ALIGN_CENTER;
        case SS_RIGHT:
            return PANGO_ALIGN_RIGHT;
        default:
            return PANGO_ALIGN_LEFT;
    }
}

}  // namespace

using gtk::SetSourceColor;

struct StaticText::Signals {
    static gboolean OnDraw(GtkWidget* widget, cairo_t* cr, gpointer self);
    static void Paint(StaticText& control, GtkWidget* widget, cairo_t* cr);
};

StaticText::~StaticText() {
    if (GtkWidget* widget = gtk::ToGtk(GetSafeHwnd()))
        g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(Signals::OnDraw),
                                             this);
}

NativeControl StaticText::CreateControlWidget(const DialogItem& item) {
    m_text = item.text;
    GtkWidget* area = gtk_drawing_area_new();
    // With no GdkWindow of its own the area draws on its parent's surface, which stays visible
    // where no background is painted.
    gtk_widget_set_has_window(area, FALSE);
    g_signal_connect(area, "draw", G_CALLBACK(Signals::OnDraw), this);
    return gtk::FromGtk(area);
}

gboolean StaticText::Signals::OnDraw(GtkWidget* widget, cairo_t* cr, gpointer self) {
    Paint(*static_cast<StaticText*>(self), widget, cr);
    return TRUE;
}

// In design units, whatever the scale: the text keeps its place and its line breaks.
void StaticText::Signals::Paint(StaticText& control, GtkWidget* widget, cairo_t* cr) {
    const int width = control.GetClientRectInParent().Width();
    const int height = control.GetClientRectInParent().Height();
    // At a scale of 2, a control 100 units wide still wraps its text at 100 and covers 200 units
    // of the widget.
    cairo_scale(cr, control.Scale(), control.Scale());
    CtlColorDC dc;
    Window* parent = control.GetParent();
    // The parent can also set the text colour in dc, which is read further down; with no
    // background returned, nothing is filled.
    const std::optional<COLORREF> background =
        parent != nullptr ? parent->OnCtlColorStatic(&control, &dc) : std::nullopt;
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_clip(cr);
    if (background) {
        SetSourceColor(cr, *background);
        cairo_paint(cr);
    }
    if (control.m_text.empty()) return;

    PangoLayout* layout = gtk_widget_create_pango_layout(widget, nullptr);
    if (const Font* font = control.m_font; font != nullptr && font->IsValid()) {
        pango_layout_set_font_description(layout, gtk::DescriptionOf(*font));
        if (PangoLanguage* language = gtk::LanguageOf(*font)) {
            PangoAttrList* attributes = pango_attr_list_new();
            // The list takes over the attribute, and the layout holds its own reference to the
            // list, so only the list is released here.
            pango_attr_list_insert(attributes, pango_attr_language_new(language));
            pango_layout_set_attributes(layout, attributes);
            pango_attr_list_unref(attributes);
        }
    }
    const std::string text = ToUtf8(control.m_text);
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    // Pango measures in 1/1024 of a unit: a width of 100 is passed as 102400.
    pango_layout_set_width(layout, width * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout, AlignmentOf(control.GetStyle()));
    SetSourceColor(cr, dc.textColor);
    cairo_move_to(cr, 0, 0);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
}

}  // namespace platform
