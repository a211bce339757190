/*
 * Draws a block of wrapped text in a windowless GTK drawing area. The setters only store the text
 * or font and ask for a redraw; the draw signal leads to Paint, which asks the parent for colours,
 * fills the background and lays the text out anew each time.
 */
#include "platform/StaticText.h"

#include "platform/Font.h"
#include "platform/Utf8.h"
#include "platform/Window.h"

namespace platform {
namespace {

PangoAlignment AlignmentOf(std::uint32_t style) {
    // Other style bits are masked off first; a type other than centre or right falls back to left.
    switch (style & SS_TYPEMASK) {
        case SS_CENTER:
            return PANGO_ALIGN_CENTER;
        case SS_RIGHT:
            return PANGO_ALIGN_RIGHT;
        default:
            return PANGO_ALIGN_LEFT;
    }
}

void SetSourceColor(cairo_t* cr, COLORREF c) {
    // Red is in the lowest byte: 0xFF8000 gives red 0, green about 0.5 and blue 1.
    cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                         ((c >> 16) & 0xFF) / 255.0);
}

}  // namespace

StaticText::~StaticText() {
    // The widget may outlive this object, and its draw handler holds a bare pointer to it.
    if (GtkWidget* widget = GetSafeHwnd())
        g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(OnDrawSignal),
                                             this);
}

void StaticText::SetWindowText(std::u16string_view text) {
    m_text = text;
    Invalidate();
}

void StaticText::SetFont(const Font* font, bool redraw) {
    // Only the pointer is kept, so the font must live as long as Paint may use it.
    m_font = font;
    if (redraw) Invalidate();
}

GtkWidget* StaticText::CreateControlWidget(const DialogItem& item) {
    m_text = item.text;
    GtkWidget* area = gtk_drawing_area_new();
    gtk_widget_set_has_window(area, FALSE);
    g_signal_connect(area, "draw", G_CALLBACK(OnDrawSignal), this);
    return area;
}

gboolean StaticText::OnDrawSignal(GtkWidget* widget, cairo_t* cr, gpointer self) {
    static_cast<StaticText*>(self)->Paint(widget, cr);
    return TRUE;
}

// In design units, whatever the scale: the text keeps its place and its line breaks.
void StaticText::Paint(GtkWidget* widget, cairo_t* cr) {
    const int width = GetClientRectInParent().Width();
    const int height = GetClientRectInParent().Height();
    cairo_scale(cr, Scale(), Scale());
    CtlColorDC dc;
    // The parent gets dc before its text colour is read below; without a returned background, what
    // lies beneath stays visible.
    const std::optional<COLORREF> background =
        GetParent() != nullptr ? GetParent()->OnCtlColorStatic(this, &dc) : std::nullopt;
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_clip(cr);
    if (background) {
        SetSourceColor(cr, *background);
        cairo_paint(cr);
    }
    // Checked after the background, which is thus painted for an empty text too.
    if (m_text.empty()) return;

    PangoLayout* layout = gtk_widget_create_pango_layout(widget, nullptr);
    if (m_font != nullptr && m_font->IsValid()) {
        pango_layout_set_font_description(layout, m_font->Description());
        if (PangoLanguage* language = m_font->Language()) {
            PangoAttrList* attributes = pango_attr_list_new();
            // The list takes over the attribute, and the layout holds its own reference to the
            // list, so only the list is released here.
            pango_attr_list_insert(attributes, pango_attr_language_new(language));
            pango_layout_set_attributes(layout, attributes);
            pango_attr_list_unref(attributes);
        }
    }
    const std::string text = ToUtf8(m_text);
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    // Pango counts in 1/1024 units: a width of 200 becomes 204800.
    pango_layout_set_width(layout, width * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout, AlignmentOf(GetStyle()));
    SetSourceColor(cr, dc.textColor);
    cairo_move_to(cr, 0, 0);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
}

}  // namespace platform
