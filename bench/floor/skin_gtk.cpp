// The toolkit's reference for the skin on screen: one undecorated GTK window with an RGBA
// visual at the screen's centre that paints the PNG in its draw handler, nothing else.
// bench_startup reads its pixels back from the screen as it does the launcher's.
//
// usage: bench_skin_gtk SKIN.png

#include <gtk/gtk.h>

#include <cstdio>

namespace {

gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer skin) {
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, static_cast<cairo_surface_t*>(skin), 0, 0);
    cairo_paint(cr);
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_skin_gtk SKIN.png\n");
        return 2;
    }
    gtk_init(&argc, &argv);
    cairo_surface_t* skin = cairo_image_surface_create_from_png(argv[1]);
    if (cairo_surface_status(skin) != CAIRO_STATUS_SUCCESS) return 1;
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GdkVisual* rgba = gdk_screen_get_rgba_visual(gtk_widget_get_screen(window));
    if (rgba != nullptr) gtk_widget_set_visual(window, rgba);
    gtk_widget_set_app_paintable(window, TRUE);
    gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
    gtk_window_set_default_size(GTK_WINDOW(window), cairo_image_surface_get_width(skin),
                                cairo_image_surface_get_height(skin));
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    g_signal_connect(window, "draw", G_CALLBACK(OnDraw), skin);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_widget_show(window);
    gtk_main();
    return 0;
}
