// Demo game launcher: a small window that shows how the Varnosk launcher started it.
// The launcher passes one argument word made of ",id^…", ",auth_key^…" and
// optionally ",parent^…" entries; this program shows them one by one.

#include <gtk/gtk.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

// Splits " ,id^a,auth_key^b,parent^c" into {id, a}, {auth_key, b}, {parent, c}.
std::vector<std::pair<std::string, std::string>> Entries(const std::string& word) {
    std::vector<std::pair<std::string, std::string>> entries;
    std::size_t pos = 0;
    const char* names[] = {",id^", ",auth_key^", ",parent^"};
    for (const char* name : names) {
        const std::size_t at = word.find(name, pos);
        if (at == std::string::npos) break;
        const std::size_t value = at + std::char_traits<char>::length(name);
        std::size_t end = std::string::npos;
        for (const char* next : names) {
            const std::size_t n = word.find(next, value);
            if (n != std::string::npos && n < end) end = n;
        }
        std::string key(name + 1);
        key.pop_back();
        entries.emplace_back(key, word.substr(value, end == std::string::npos ? end : end - value));
        pos = value;
    }
    return entries;
}

GtkWidget* Label(const std::string& text, const char* cssClass, bool selectable) {
    GtkWidget* label = gtk_label_new(text.c_str());
    gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
    gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
    gtk_label_set_line_wrap_mode(GTK_LABEL(label), PANGO_WRAP_CHAR);
    gtk_label_set_selectable(GTK_LABEL(label), selectable);
    // Wrapped labels ask for their height at this width, not at a single character's.
    if (selectable) gtk_label_set_width_chars(GTK_LABEL(label), 56);
    // Selectable by the mouse, but no tab stop: a focused label would select itself.
    gtk_widget_set_can_focus(label, FALSE);
    gtk_label_set_max_width_chars(GTK_LABEL(label), 56);
    if (cssClass != nullptr)
        gtk_style_context_add_class(gtk_widget_get_style_context(label), cssClass);
    return label;
}

void AddStyle() {
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(
        css,
        "window { background: #1b2233; }"
        "label { color: #e8ecf4; }"
        ".title { font-size: 20px; font-weight: bold; color: #f3c969; }"
        ".key { color: #9aa6bf; }"
        ".value { font-family: monospace; }"
        ".hint { color: #9aa6bf; font-size: 11px; }"
        "button { background: #f1c76b; border: none; padding: 4px 18px; }"
        "button label { color: #2a1a05; }",
        -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);
}

}  // namespace

int main(int argc, char** argv) {
    // The command line goes to stdout as well, so the demo's terminal shows it.
    for (int i = 0; i < argc; ++i) std::printf("demo-launcher: argv[%d] = %s\n", i, argv[i]);
    std::fflush(stdout);
    if (!gtk_init_check(&argc, &argv)) return 0;
    AddStyle();

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Varnosk 游戏启动器（演示）");
    gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 10);
    gtk_container_set_border_width(GTK_CONTAINER(box), 20);
    gtk_container_add(GTK_CONTAINER(window), box);
    gtk_box_pack_start(GTK_BOX(box), Label("游戏启动器已启动", "title", false), FALSE, FALSE, 0);

    GtkWidget* grid = gtk_grid_new();
    gtk_grid_set_row_spacing(GTK_GRID(grid), 6);
    gtk_grid_set_column_spacing(GTK_GRID(grid), 14);
    int row = 0;
    gtk_grid_attach(GTK_GRID(grid), Label("程序", "key", false), 0, row, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), Label(argv[0], "value", true), 1, row++, 1, 1);
    for (int i = 1; i < argc; ++i) {
        for (const auto& [key, value] : Entries(argv[i])) {
            gtk_grid_attach(GTK_GRID(grid), Label(key, "key", false), 0, row, 1, 1);
            gtk_grid_attach(GTK_GRID(grid), Label(value, "value", true), 1, row++, 1, 1);
        }
        const std::string name = "参数 " + std::to_string(i);
        gtk_grid_attach(GTK_GRID(grid), Label(name, "key", false), 0, row, 1, 1);
        gtk_grid_attach(GTK_GRID(grid), Label(argv[i], "value", true), 1, row++, 1, 1);
    }
    if (argc < 2)
        gtk_grid_attach(GTK_GRID(grid), Label("(no arguments)", "hint", false), 1, row, 1, 1);
    gtk_widget_set_hexpand(grid, TRUE);
    gtk_box_pack_start(GTK_BOX(box), grid, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box),
                       Label("这是演示程序：真正的游戏启动器会用这些参数登录游戏。", "hint", false),
                       FALSE, FALSE, 0);

    GtkWidget* close = gtk_button_new_with_label("关闭");
    g_signal_connect_swapped(close, "clicked", G_CALLBACK(gtk_widget_destroy), window);
    gtk_widget_set_halign(close, GTK_ALIGN_END);
    gtk_box_pack_start(GTK_BOX(box), close, FALSE, FALSE, 0);

    gtk_widget_show_all(window);
    // Focus on the button, not on the first selectable text (which would select it).
    gtk_widget_grab_focus(close);
    gtk_main();
    return 0;
}
