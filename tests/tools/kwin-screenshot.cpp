// Saves what KWin shows as a PNG, through its ScreenShot2 D-Bus call: kwin-screenshot OUT.png
// KWin answers with the picture's layout and writes its raw pixels into a pipe that the
// call hands it, possibly before and possibly after the answer, so both are awaited.
#include <cairo.h>
#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <glib-unix.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Asks KWin over the session bus for a picture of the workspace, gathers the raw pixels from a
// pipe and hands them to cairo to write as a PNG. One Capture is shared by the D-Bus callback,
// which stores the reply, and the pipe callback, which appends bytes. Both run inside the main
// loop on one thread, so no lock is needed. After each event QuitWhenDone decides whether the loop
// ends, and main then checks the totals before it builds the image.
struct Capture {
    GMainLoop* loop = nullptr;
    std::vector<unsigned char> data;
    GVariant* reply = nullptr;
    std::string error;
    bool eof = false;

    // SIZE_MAX stands for a size not yet known, so bytes that arrive before the reply can't look
    // like a complete picture. Widening stride first keeps the product out of 32-bit arithmetic:
    // stride 7680 and height 1080 give 8294400 bytes.
    std::size_t Expected() const {
        if (reply == nullptr) return SIZE_MAX;
        guint32 stride = 0, height = 0;
        GVariant* results = g_variant_get_child_value(reply, 0);
        g_variant_lookup(results, "stride", "u", &stride);
        g_variant_lookup(results, "height", "u", &height);
        g_variant_unref(results);
        return std::size_t{stride} * height;
    }
    void QuitWhenDone() {
        if (!error.empty() || eof || data.size() >= Expected()) g_main_loop_quit(loop);
    }
};

gboolean OnReadable(gint fd, GIOCondition, gpointer self) {
    auto* c = static_cast<Capture*>(self);
    unsigned char buffer[65536];
    // Takes at most 64 KiB a call; whatever is left in the pipe makes the source fire again.
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) {
        c->eof = true;
        c->QuitWhenDone();
        return G_SOURCE_REMOVE;
    }
    c->data.insert(c->data.end(), buffer, buffer + n);
    c->QuitWhenDone();
    return G_SOURCE_CONTINUE;
}

void OnReply(GObject* source, GAsyncResult* result, gpointer self) {
    auto* c = static_cast<Capture*>(self);
    GError* error = nullptr;
    c->reply = g_dbus_connection_call_with_unix_fd_list_finish(G_DBUS_CONNECTION(source), nullptr,
                                                               result, &error);
    if (c->reply == nullptr) {
        c->error = error->message;
        g_error_free(error);
    }
    c->QuitWhenDone();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kwin-screenshot OUT.png\n");
        return 2;
    }
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (bus == nullptr) {
        std::fprintf(stderr, "kwin-screenshot: %s\n", error->message);
        return 1;
    }
    int pipeFds[2];
    if (!g_unix_open_pipe(pipeFds, FD_CLOEXEC, &error)) {
        std::fprintf(stderr, "kwin-screenshot: %s\n", error->message);
        return 1;
    }
    // The list owns the write end from here on, so main must not close that descriptor itself.
    GUnixFDList* fds = g_unix_fd_list_new_from_array(&pipeFds[1], 1);  // takes the write end
    Capture capture;
    capture.loop = g_main_loop_new(nullptr, FALSE);
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
    // The 0 passed for "h" is an index into fds, not a descriptor number. The call gives up after
    // 10000 ms and then reaches OnReply as an error.
    g_dbus_connection_call_with_unix_fd_list(
        bus, "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2",
        "CaptureWorkspace", g_variant_new("(a{sv}h)", &options, 0), G_VARIANT_TYPE("(a{sv})"),
        G_DBUS_CALL_FLAGS_NONE, 10000, fds, nullptr, OnReply, &capture);
    // Gives up main's hold on the write end: while this process kept a copy open, the reader would
    // never see the end of the pipe.
    g_object_unref(fds);
    g_unix_fd_add(pipeFds[0], static_cast<GIOCondition>(G_IO_IN | G_IO_HUP), OnReadable, &capture);
    g_main_loop_run(capture.loop);
    if (!capture.error.empty()) {
        std::fprintf(stderr, "kwin-screenshot: %s\n", capture.error.c_str());
        return 1;
    }
    guint32 width = 0, height = 0, stride = 0;
    GVariant* results = g_variant_get_child_value(capture.reply, 0);
    g_variant_lookup(results, "width", "u", &width);
    g_variant_lookup(results, "height", "u", &height);
    g_variant_lookup(results, "stride", "u", &stride);
    g_variant_unref(results);
    if (width == 0 || capture.data.size() < std::size_t{stride} * height) {
        std::fprintf(stderr, "kwin-screenshot: got %zu bytes of a %ux%u picture\n",
                     capture.data.size(), width, height);
        return 1;
    }
    // 32-bit pixels in the machine's order; the screen is opaque.
    cairo_surface_t* image = cairo_image_surface_create_for_data(
        capture.data.data(), CAIRO_FORMAT_RGB24, static_cast<int>(width), static_cast<int>(height),
        static_cast<int>(stride));
    const cairo_status_t status = cairo_surface_write_to_png(image, argv[1]);
    // The surface only borrows capture.data, so the vector must stay unchanged until the surface
    // is gone.
    cairo_surface_destroy(image);
    return status == CAIRO_STATUS_SUCCESS ? 0 : 1;
}
