// What the hosted browser costs: time from creating the view to the portal page's
// load-finished, and the memory (PSS) of the WebKit processes shortly after, for the
// control site's set-up against WebKit's defaults. Run inside an X session:
//     scripts/with-x build/bench/bench_browser_memory
// Each variant runs in a fresh process, several times; the medians are printed.

#include <gtk/gtk.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "browser/webkit/CustomControlSite.h"
#include "support/HttpServer.h"
#include "support/PortalPaths.h"
#include "support/ProcessTree.h"

namespace {

constexpr int kRuns = 3;
// The page is served from memory and refers to no images, scripts or style sheets, so the load
// time covers the engine and one loopback answer. Its body has the size of the window made below.
constexpr char kPage[] =
    "<!DOCTYPE html><html><body style='margin:0;width:631px;height:446px;"
    "background:linear-gradient(#234,#567);color:#fff;font:16px sans-serif'>"
    "<h1>Login</h1><form><input><input type=password><button>Go</button></form>"
    "<a href='/a'>a</a> <a href='/b'>b</a></body></html>";

// One child's figures, memory in KiB. All zeros stand for a run that gave no readable result.
struct Run {
    double loadMs = 0;
    long childrenKib = 0;
    long selfKib = 0;
};

// The child's side of a measurement: it loads the page once and prints load time, descendants' PSS
// and own PSS on one line, in the order Measure scans them. The descendants' share is the whole
// tree's PSS less this process's own.
int RunVariant(bool site) {
    gtk_init(nullptr, nullptr);
    testsupport::HttpServer server;
    server.Serve(testsupport::kPortalPage, kPage, "text/html; charset=utf-8");

    // Taken before the view exists, so creating it counts as load time. The handler gets this
    // local's address, which stays valid because gtk_main returns before the function does.
    const gint64 start = g_get_monotonic_time();
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 631, 446);
    WebKitWebView* view = site ? (new CCustomControlSite(nullptr))->CreateControl()
                               : WEBKIT_WEB_VIEW(webkit_web_view_new());
    // Static, because a lambda that becomes a C callback cannot capture a local.
    static double loadMs = 0;
    g_signal_connect(view, "load-changed",
                     G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer start) {
                         if (event != WEBKIT_LOAD_FINISHED) return;
                         // The monotonic clock counts microseconds: a difference of 250000 gives
                         // 250.0 ms.
                         loadMs = (g_get_monotonic_time() - *static_cast<gint64*>(start)) / 1000.0;
                         // Let the page settle (first paint, idle caches) before measuring.
                         g_timeout_add(
                             1500,
                             [](gpointer) -> gboolean {
                                 gtk_main_quit();
                                 return G_SOURCE_REMOVE;
                             },
                             nullptr);
                     }),
                     const_cast<gint64*>(&start));
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    gtk_widget_show_all(window);
    // Started only after the handler is connected, so the finished event cannot be missed.
    webkit_web_view_load_uri(view, server.Url(testsupport::kPortalPageAddress).c_str());
    gtk_main();
    using testsupport::PssKib;
    // The WebKit processes are this process's descendants.
    std::printf("%.1f %ld %ld\n", loadMs, testsupport::TreePssKib(getpid()) - PssKib(getpid()),
                PssKib(getpid()));
    return 0;
}

Run Measure(const char* self, const char* variant) {
    const std::string command = std::string(self) + " --variant " + variant;
    Run run;
    if (FILE* p = popen(command.c_str(), "r")) {
        // A partly read line is dropped whole, so no run mixes real figures with zeros.
        if (std::fscanf(p, "%lf %ld %ld", &run.loadMs, &run.childrenKib, &run.selfKib) != 3)
            run = {};
        // Waits for the child to exit, so two runs never overlap and share the machine.
        pclose(p);
    }
    return run;
}

// Sorts its own copy; the caller's order stays. Three values give index 1, the middle one; an even
// count gives the upper of the two middle ones. The vector must not be empty.
template <typename T>
T Median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    // The program starts itself again with these arguments; such a child must branch off here,
    // before the table is printed.
    if (argc == 3 && std::strcmp(argv[1], "--variant") == 0)
        return RunVariant(std::strcmp(argv[2], "site") == 0);
    if (std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "bench_browser_memory needs an X display (scripts/with-x)\n");
        return 1;
    }
    std::printf("%-10s %12s %18s %14s\n", "variant", "load ms", "WebKit PSS MiB", "UI PSS MiB");
    for (const char* variant : {"defaults", "site"}) {
        std::vector<double> load;
        std::vector<long> children, self;
        for (int i = 0; i < kRuns; ++i) {
            const Run r = Measure(argv[0], variant);
            load.push_back(r.loadMs);
            children.push_back(r.childrenKib);
            self.push_back(r.selfKib);
        }
        // Each column has its own median, so one row may combine figures from different runs.
        std::printf("%-10s %12.0f %18.1f %14.1f\n", variant, Median(load),
                    Median(children) / 1024.0, Median(self) / 1024.0);
    }
    return 0;
}
