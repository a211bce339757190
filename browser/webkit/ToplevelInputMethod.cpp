/*
 * Joins WebKit's input method interface to a GTK multicontext through a GObject subclass. Keys,
 * focus, caret position and surrounding text go from WebKit into the GTK context; commits, preedit
 * changes and deletions come back as signals emitted on the WebKit context. The GTK context's
 * client window is the toplevel's, set when the view is realized and cleared when it is
 * unrealized. The view owns the context, while the context points back only weakly, so the two do
 * not keep each other alive.
 */
#include "browser/webkit/ToplevelInputMethod.h"

#include <gtk/gtk.h>

#include <cstring>
#include <string>

namespace browser {
namespace {

// GObject allocates this as plain zeroed memory and runs no C++ constructor or destructor, so the
// string is a pointer, made in toplevel_im_init and deleted in Finalize. The parent must stay the
// first member, because GObject casts between the two by address.
struct ToplevelIm {
    WebKitInputMethodContext parent;
    GtkIMContext* im;
    GtkWidget* view;  // weak
    std::string* surrounding;
    int surroundingCursor;
};

struct ToplevelImClass {
    WebKitInputMethodContextClass parent_class;
};

// Declared ahead because Self needs the type before G_DEFINE_TYPE has generated its function.
GType ToplevelImType();
ToplevelIm* Self(WebKitInputMethodContext* context) {
    return G_TYPE_CHECK_INSTANCE_CAST(context, ToplevelImType(), ToplevelIm);
}

// Generates toplevel_im_get_type and toplevel_im_parent_class, and expects toplevel_im_init and
// toplevel_im_class_init under exactly these names.
G_DEFINE_TYPE(ToplevelIm, toplevel_im, WEBKIT_TYPE_INPUT_METHOD_CONTEXT)

GType ToplevelImType() {
    return toplevel_im_get_type();
}

void Emit(gpointer self, const char* signal) {
    g_signal_emit_by_name(self, signal);
}

void OnCommit(GtkIMContext*, const char* text, gpointer self) {
    g_signal_emit_by_name(self, "committed", text);
}

// GTK wants the text set before this handler returns TRUE, so it is answered from the copy that
// Surrounding last stored. Length and cursor are in bytes.
gboolean OnRetrieveSurrounding(GtkIMContext* im, gpointer self) {
    ToplevelIm* t = static_cast<ToplevelIm*>(self);
    gtk_im_context_set_surrounding(im, t->surrounding->c_str(),
                                   static_cast<int>(t->surrounding->size()), t->surroundingCursor);
    return TRUE;
}

// Both sides count in characters from the caret, so nothing is converted: offset -1 with count 1
// removes the character before it.
gboolean OnDeleteSurrounding(GtkIMContext*, int offset, int count, gpointer self) {
    g_signal_emit_by_name(self, "delete-surrounding", offset, static_cast<guint>(count));
    return TRUE;
}

// The client window follows the view into whatever toplevel it is realized in.
void OnViewRealize(GtkWidget* view, gpointer self) {
    GdkWindow* toplevel = gtk_widget_get_window(gtk_widget_get_toplevel(view));
    gtk_im_context_set_client_window(static_cast<ToplevelIm*>(self)->im, toplevel);
}

// The toplevel's window may go away or change after this, so the context must not hold on to it.
void OnViewUnrealize(GtkWidget*, gpointer self) {
    gtk_im_context_set_client_window(static_cast<ToplevelIm*>(self)->im, nullptr);
}

void SetEnablePreedit(WebKitInputMethodContext* context, gboolean enabled) {
    gtk_im_context_set_use_preedit(Self(context)->im, enabled);
}

void GetPreedit(WebKitInputMethodContext* context, char** text, GList** underlines,
                guint* cursorOffset) {
    char* preedit = nullptr;
    PangoAttrList* attrs = nullptr;
    int cursor = 0;
    // The string and the attributes now belong to this function, and both must be released or
    // handed on. The cursor is already in characters.
    gtk_im_context_get_preedit_string(Self(context)->im, &preedit, &attrs, &cursor);
    if (underlines != nullptr) {
        *underlines = nullptr;
        // Pango gives ranges in bytes and WebKit takes characters. For "你好", six bytes in UTF-8,
        // an underline over the whole text becomes 0 to 2.
        PangoAttrIterator* it = pango_attr_list_get_iterator(attrs);
        do {
            // In a do-while loop, continue still runs the condition, so the iterator moves on.
            if (pango_attr_iterator_get(it, PANGO_ATTR_UNDERLINE) == nullptr) continue;
            int start = 0, end = 0;
            pango_attr_iterator_range(it, &start, &end);
            const auto length = static_cast<int>(std::strlen(preedit));
            // Pango's last range may end at the largest int, far beyond the text; without the
            // limit the pointer arithmetic below would leave the string.
            if (end > length) end = length;
            if (start >= end) continue;
            *underlines = g_list_prepend(
                *underlines,
                webkit_input_method_underline_new(
                    static_cast<guint>(g_utf8_pointer_to_offset(preedit, preedit + start)),
                    static_cast<guint>(g_utf8_pointer_to_offset(preedit, preedit + end))));
        } while (pango_attr_iterator_next(it));
        pango_attr_iterator_destroy(it);
        *underlines = g_list_reverse(*underlines);
    }
    pango_attr_list_unref(attrs);
    if (cursorOffset != nullptr) *cursorOffset = static_cast<guint>(cursor);
    // The string passes to the caller when it asked for the text; otherwise it is freed here.
    if (text != nullptr)
        *text = preedit;
    else
        g_free(preedit);
}

// TRUE means that the input method took the key, so WebKit does not also handle it as ordinary
// typing.
gboolean FilterKeyEvent(WebKitInputMethodContext* context, GdkEventKey* event) {
    return gtk_im_context_filter_keypress(Self(context)->im, event);
}

void FocusIn(WebKitInputMethodContext* context) {
    gtk_im_context_focus_in(Self(context)->im);
}

void FocusOut(WebKitInputMethodContext* context) {
    gtk_im_context_focus_out(Self(context)->im);
}

// WebKit gives the caret in the view's coordinates; the context's are the toplevel's.
void CursorArea(WebKitInputMethodContext* context, int x, int y, int width, int height) {
    ToplevelIm* self = Self(context);
    // The weak pointer turns null when the view is gone.
    if (self->view == nullptr) return;
    // GTK stores nothing when it cannot translate, so the view's own coordinates are the fallback.
    // For a view at 10,40 in the toplevel, a caret at 5,20 becomes 15,60.
    int tx = x, ty = y;
    gtk_widget_translate_coordinates(self->view, gtk_widget_get_toplevel(self->view), x, y, &tx,
                                     &ty);
    const GdkRectangle area{tx, ty, width, height};
    gtk_im_context_set_cursor_location(self->im, &area);
}

void Surrounding(WebKitInputMethodContext* context, const char* text, guint length, guint cursor,
                 guint) {
    ToplevelIm* self = Self(context);
    // The text is copied because OnRetrieveSurrounding may need it after this call. The length is
    // given in bytes, and null text counts as empty.
    self->surrounding->assign(text != nullptr ? text : "", text != nullptr ? length : 0);
    self->surroundingCursor = static_cast<int>(cursor);
    gtk_im_context_set_surrounding(self->im, self->surrounding->c_str(),
                                   static_cast<int>(self->surrounding->size()),
                                   self->surroundingCursor);
}

void Reset(WebKitInputMethodContext* context) {
    gtk_im_context_reset(Self(context)->im);
}

// Whatever could still call into this object is cut off before its memory goes. A weak pointer
// left registered would make GObject write null into freed memory when the view dies later.
void Finalize(GObject* object) {
    ToplevelIm* self = Self(WEBKIT_INPUT_METHOD_CONTEXT(object));
    if (self->view != nullptr) {
        g_signal_handlers_disconnect_by_data(self->view, self);
        g_object_remove_weak_pointer(G_OBJECT(self->view),
                                     reinterpret_cast<gpointer*>(&self->view));
    }
    // Another holder could keep the GTK context alive past our reference, so its handlers are
    // removed first.
    g_signal_handlers_disconnect_by_data(self->im, self);
    g_object_unref(self->im);
    delete self->surrounding;
    G_OBJECT_CLASS(toplevel_im_parent_class)->finalize(object);
}

void toplevel_im_init(ToplevelIm* self) {
    self->im = gtk_im_multicontext_new();
    self->view = nullptr;
    self->surrounding = new std::string;
    self->surroundingCursor = 0;
    // The swapped connection passes self as the first argument, which lets a lambda with one
    // parameter serve. WebKit's signal names differ slightly: preedit-end becomes
    // preedit-finished.
    g_signal_connect_swapped(self->im, "preedit-start",
                             G_CALLBACK(+[](gpointer s) { Emit(s, "preedit-started"); }), self);
    g_signal_connect_swapped(self->im, "preedit-changed",
                             G_CALLBACK(+[](gpointer s) { Emit(s, "preedit-changed"); }), self);
    g_signal_connect_swapped(self->im, "preedit-end",
                             G_CALLBACK(+[](gpointer s) { Emit(s, "preedit-finished"); }), self);
    g_signal_connect(self->im, "commit", G_CALLBACK(OnCommit), self);
    g_signal_connect(self->im, "retrieve-surrounding", G_CALLBACK(OnRetrieveSurrounding), self);
    g_signal_connect(self->im, "delete-surrounding", G_CALLBACK(OnDeleteSurrounding), self);
}

void toplevel_im_class_init(ToplevelImClass* klass) {
    G_OBJECT_CLASS(klass)->finalize = Finalize;
    WebKitInputMethodContextClass* context = WEBKIT_INPUT_METHOD_CONTEXT_CLASS(klass);
    context->set_enable_preedit = SetEnablePreedit;
    context->get_preedit = GetPreedit;
    context->filter_key_event = FilterKeyEvent;
    context->notify_focus_in = FocusIn;
    context->notify_focus_out = FocusOut;
    context->notify_cursor_area = CursorArea;
    context->notify_surrounding = Surrounding;
    context->reset = Reset;
}

}  // namespace

void UseToplevelInputMethod(WebKitWebView* view) {
    auto* self = static_cast<ToplevelIm*>(g_object_new(ToplevelImType(), nullptr));
    self->view = GTK_WIDGET(view);
    // Clears self->view when the view is finalized; CursorArea and Finalize check for that.
    g_object_add_weak_pointer(G_OBJECT(view), reinterpret_cast<gpointer*>(&self->view));
    // Connected after, so that the view's own realize handling has run before the toplevel's
    // window is looked up.
    g_signal_connect_after(view, "realize", G_CALLBACK(OnViewRealize), self);
    g_signal_connect(view, "unrealize", G_CALLBACK(OnViewUnrealize), self);
    // A view that is already realized sends no further signal for it, so the client window is set
    // by hand.
    if (gtk_widget_get_realized(GTK_WIDGET(view))) OnViewRealize(GTK_WIDGET(view), self);
    webkit_web_view_set_input_method_context(view, WEBKIT_INPUT_METHOD_CONTEXT(self));
    g_object_unref(self);  // the view holds it
}

}  // namespace browser
