/*
 * Shows a modal GTK message box driven by Win32-style flags and answers, returning once it is
 * closed. ShowSystemMessageBox converts the strings to UTF-8 and, when no display is open, writes
 * them to stderr instead. Otherwise ShowDialog builds the box, centres it and runs a nested
 * ModalLoop; OnResponse stores the button in an Answer on ShowDialog's stack and ends that loop.
 */
#include "platform/MessageBox.h"

#include <gtk/gtk.h>

#include <cstdio>

#include "platform/MessageLoop.h"
#include "platform/Utf8.h"
#include "platform/WinTypes.h"
#include "platform/Window.h"
#include "platform/gtk/Native.h"

namespace platform {
namespace {

// Centres the box over its owner, or on the screen's work area, from the size it will
// have; left to the window manager, a new window may land anywhere.
void PlaceCentred(GtkWindow* box, GtkWindow* owner) {
    GtkRequisition size{};
    gtk_widget_get_preferred_size(GTK_WIDGET(box), nullptr, &size);
    GdkRectangle area{};
    if (owner != nullptr && gtk_widget_get_mapped(GTK_WIDGET(owner))) {
        gtk_window_get_position(owner, &area.x, &area.y);
        gtk_window_get_size(owner, &area.width, &area.height);
    } else {
        GdkDisplay* display = gdk_display_get_default();
        GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
        if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
        if (monitor != nullptr) gdk_monitor_get_workarea(monitor, &area);
    }
    // A 400 x 200 box on a 1920 x 1080 area at 0,0 goes to 760,440.
    gtk_window_move(box, area.x + (area.width - size.width) / 2,
                    area.y + (area.height - size.height) / 2);
}

struct Answer {
    ModalLoop loop;
    gint response = GTK_RESPONSE_NONE;
};

void OnResponse(GtkDialog* /*dialog*/, gint response, gpointer answer) {
    static_cast<Answer*>(answer)->response = response;
    static_cast<Answer*>(answer)->loop.Quit();
}

int ShowDialog(GtkWindow* owner, const std::string& text, const std::string& caption,
               unsigned type) {
    // The low four bits of type pick the buttons, the next four the icon; an icon other than the
    // error one is not shown.
    const GtkMessageType kind =
        (type & 0xF0) == MB_ICONERROR ? GTK_MESSAGE_ERROR : GTK_MESSAGE_OTHER;
    // The text goes through "%s", so a percent sign in it is not read as a format.
    GtkWidget* dialog = gtk_message_dialog_new(
        owner, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), kind,
        (type & 0xF) == MB_OKCANCEL ? GTK_BUTTONS_OK_CANCEL : GTK_BUTTONS_OK, "%s", text.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), caption.c_str());
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    gtk_window_set_keep_above(GTK_WINDOW(dialog), owner == nullptr);
    gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);
    // PlaceCentred measures the box before it is on screen, and GTK leaves hidden children out of
    // that size, so the content is shown first.
    gtk_widget_show_all(gtk_dialog_get_content_area(GTK_DIALOG(dialog)));
    PlaceCentred(GTK_WINDOW(dialog), owner);

    Answer answer;
    g_signal_connect(dialog, "response", G_CALLBACK(OnResponse), &answer);
    gtk_widget_show_all(dialog);
    gtk_window_present(GTK_WINDOW(dialog));
    // With a quit request already pending Run returns at once; response is then still
    // GTK_RESPONSE_NONE, which an OK/Cancel box reports as IDCANCEL.
    answer.loop.Run();
    gtk_widget_destroy(dialog);
    // A box with one button has only the one answer, however it was closed.
    const bool cancelled = (type & 0xF) == MB_OKCANCEL && answer.response != GTK_RESPONSE_OK;
    return cancelled ? IDCANCEL : IDOK;
}

}  // namespace

int ShowSystemMessageBox(Window* owner, std::u16string_view text, std::u16string_view caption,
                         unsigned type) {
    const std::string utf8Text = ToUtf8(text);
    const std::string utf8Caption = ToUtf8(caption);
    if (gdk_display_get_default() == nullptr) {
        std::fprintf(stderr, "%s: %s\n", utf8Caption.c_str(), utf8Text.c_str());
        return IDOK;
    }
    return ShowDialog(owner != nullptr ? gtk::ToGtk(owner->GetSafeHwnd()) : nullptr, utf8Text,
                      utf8Caption, type);
}

}  // namespace platform
