// The engine's floor: the least a GTK program can do to show the portal page, one
// window holding one web view with WebKit's defaults, nothing else. bench_startup runs
// it beside the launcher, in the same renderer setting, as the reference for load time
// and memory. It prints its marks to standard error as
//     floor-trace: <name> <microseconds on CLOCK_MONOTONIC>
// (main, gtk-ready, window-shown, committed, finished) and runs until it is closed or
// signalled.
//
// usage: bench_floor_browser URL [--sandbox]
//   --sandbox: WebKit's bubblewrap sandbox for the web processes, as the launcher runs
//   its pages where bubblewrap works.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

void Mark(const char* name) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "floor-trace: %s %lld\n", name,
                 static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000);
    std::fflush(stderr);
}

// The frame in which the window was first drawn has been handed to the X server.
void OnAfterPaint(GdkFrameClock* clock, gpointer) {
    Mark("window-shown");
    g_signal_handlers_disconnect_by_func(clock, reinterpret_cast<gpointer>(OnAfterPaint), nullptr);
}

gboolean OnDraw(GtkWidget* window, cairo_t*, gpointer) {
    g_signal_connect(gtk_widget_get_frame_clock(window), "after-paint", G_CALLBACK(OnAfterPaint),
                     nullptr);
    g_signal_handlers_disconnect_by_func(window, reinterpret_cast<gpointer>(OnDraw), nullptr);
    return FALSE;
}

void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer) {
    static bool committed = false, finished = false;
    if (event == WEBKIT_LOAD_COMMITTED && !committed) {
        committed = true;
        Mark("committed");
    } else if (event == WEBKIT_LOAD_FINISHED && !finished) {
        finished = true;
        Mark("finished");
    }
}

}  // namespace

int main(int argc, char** argv) {
    Mark("main");
    const bool sandbox = argc == 3 && std::strcmp(argv[2], "--sandbox") == 0;
    if (argc != 2 && !sandbox) {
        std::fprintf(stderr, "usage: bench_floor_browser URL [--sandbox]\n");
        return 2;
    }
    gtk_init(&argc, &argv);
    Mark("gtk-ready");
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 631, 446);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    g_signal_connect_after(window, "draw", G_CALLBACK(OnDraw), nullptr);
    if (sandbox) webkit_web_context_set_sandbox_enabled(webkit_web_context_get_default(), TRUE);
    GtkWidget* view = webkit_web_view_new();
    g_signal_connect(view, "load-changed", G_CALLBACK(OnLoadChanged), nullptr);
    gtk_container_add(GTK_CONTAINER(window), view);
    gtk_widget_show_all(window);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), argv[1]);
    gtk_main();
    return 0;
}
