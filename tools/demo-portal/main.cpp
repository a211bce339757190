// Demo portal and CDN server on loopback: serves the login page the launcher opens,
// the pages it links to, the code-callback page, and the demo game launcher at the
// address the launcher downloads it from.
//
// usage: demo-portal [--port N] --launcher FILE      (port 0: any free port; the line
// "demo-portal: serving http://127.0.0.1:<port>/..." says which)

#include <gio/gio.h>
#include <libsoup/soup.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

// Filled by Parse. Port 0 leaves the choice to the system, and an empty launcher means that the
// required option was not given.
struct Options {
    int port = 47110;
    std::string launcher;
};

// Page addresses -> bundled files.
const std::map<std::string, std::string> kPages = {
    {"/url/weiduan.php", "login.html"},   {"/plumo/codeCallback.htm", "callback.html"},
    {"/plumo/qr.htm", "qr.html"},         {"/notice.htm", "notice.html"},
    {"/news.htm", "news.html"},           {"/register.htm", "register.html"},
    {"/forgot.htm", "forgot.html"},       {"/terms.htm", "terms.html"},
    {"/static/portal.css", "portal.css"}, {"/static/portal.js", "portal.js"},
};
constexpr const char* kLauncherPath = "/halvexdir/vkr_web/sorvan_vkr_launch_1.exe";

const char* ContentType(const std::string& file) {
    if (file.ends_with(".css")) return "text/css; charset=utf-8";
    if (file.ends_with(".js")) return "text/javascript; charset=utf-8";
    return "text/html; charset=utf-8";
}

// Borrows body: SOUP_MEMORY_COPY gives the message its own copy, so callers may drop their
// reference right after the call. The no-store header keeps clients from reusing an earlier answer
// after the launcher file or the bundle has changed.
void Respond(SoupServerMessage* msg, int status, const char* type, GBytes* body) {
    soup_server_message_set_status(msg, status, nullptr);
    soup_message_headers_replace(soup_server_message_get_response_headers(msg), "Cache-Control",
                                 "no-store");
    gsize size = 0;
    const void* data = g_bytes_get_data(body, &size);
    soup_server_message_set_response(msg, type, SOUP_MEMORY_COPY, static_cast<const char*>(data),
                                     size);
}

// g_bytes_new_static keeps only the pointer, so text must stay valid until Respond has copied it.
void RespondText(SoupServerMessage* msg, int status, const char* text) {
    GBytes* body = g_bytes_new_static(text, std::strlen(text));
    Respond(msg, status, "text/plain; charset=utf-8", body);
    g_bytes_unref(body);
}

// Maps the file anew for each request, so a replaced launcher is served without a restart. A file
// that cannot be mapped gives 404. Returns the status for the log line in Handle.
int ServeLauncher(SoupServerMessage* msg, const std::string& file) {
    GMappedFile* mapped = g_mapped_file_new(file.c_str(), FALSE, nullptr);
    if (mapped == nullptr) {
        RespondText(msg, 404, "no launcher here\n");
        return 404;
    }
    // The bytes hold their own reference to the mapping, so both references have to be dropped
    // below.
    GBytes* body = g_mapped_file_get_bytes(mapped);
    Respond(msg, 200, "application/octet-stream", body);
    g_bytes_unref(body);
    g_mapped_file_unref(mapped);
    return 200;
}

int ServePage(SoupServerMessage* msg, const std::string& path) {
    if (path == "/") {
        soup_server_message_set_redirect(msg, 302, "/url/weiduan.php?gn=vkr");
        return 302;
    }
    // Only an exact key matches, so a request path never becomes part of a resource name itself:
    // "/notice.htm" finds "notice.html" and reads "/demo-portal/notice.html".
    const auto page = kPages.find(path);
    if (page == kPages.end()) {
        RespondText(msg, 404, "not found\n");
        return 404;
    }
    const std::string resource = "/demo-portal/" + page->second;
    GBytes* body = g_resources_lookup_data(resource.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
    // A listed page without its resource is an error in the build, not in the request, hence 500
    // and not 404.
    if (body == nullptr) {
        RespondText(msg, 500, "page missing from the bundle\n");
        return 500;
    }
    Respond(msg, 200, ContentType(page->second), body);
    g_bytes_unref(body);
    return 200;
}

// Gets the path without its query, so "/url/weiduan.php?gn=vkr" is looked up as
// "/url/weiduan.php". data is the Options object in main. Each branch must set a response and the
// same status for the log.
void Handle(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable*, gpointer data) {
    const auto* options = static_cast<const Options*>(data);
    const char* method = soup_server_message_get_method(msg);
    int status;
    if (std::strcmp(method, "GET") != 0 && std::strcmp(method, "HEAD") != 0) {
        RespondText(msg, 405, "method not allowed\n");
        status = 405;
    } else if (std::strcmp(path, kLauncherPath) == 0) {
        status = ServeLauncher(msg, options->launcher);
    } else {
        status = ServePage(msg, path);
    }
    std::fprintf(stderr, "demo-portal: %s %s -> %d\n", method, path, status);
}

// Each option takes the next word as its value, so an option in last place falls through to the
// usage error, as does an unknown word. A repeated option overwrites the earlier value.
bool Parse(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--port" && i + 1 < argc) {
            options->port = std::atoi(argv[++i]);
        } else if (arg == "--launcher" && i + 1 < argc) {
            options->launcher = argv[++i];
        } else {
            return false;
        }
    }
    return options->port >= 0 && options->port < 65536 && !options->launcher.empty();
}

}  // namespace

int main(int argc, char** argv) {
    // The request handler keeps the address of this object, so it has to live as long as the main
    // loop runs.
    Options options;
    if (!Parse(argc, argv, &options)) {
        std::fprintf(stderr, "usage: demo-portal [--port N] --launcher FILE\n");
        return 2;
    }
    SoupServer* server = soup_server_new("server-header", "demo-portal", nullptr);
    // The null path registers Handle for all addresses; it does the routing itself.
    soup_server_add_handler(server, nullptr, Handle, &options, nullptr);
    GError* error = nullptr;
    if (!soup_server_listen_local(server, options.port, SOUP_SERVER_LISTEN_IPV4_ONLY, &error)) {
        std::fprintf(stderr, "demo-portal: cannot listen on 127.0.0.1:%d: %s\n", options.port,
                     error->message);
        g_error_free(error);
        return 1;
    }
    // With port 0 only the server knows the port it got, so it is read back from the listening
    // address.
    GSList* uris = soup_server_get_uris(server);
    const int port =
        uris != nullptr ? g_uri_get_port(static_cast<GUri*>(uris->data)) : options.port;
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
    std::printf("demo-portal: serving http://127.0.0.1:%d/url/weiduan.php?gn=vkr\n", port);
    // Stdout is buffered when it goes to a pipe, and the loop below does not end by itself.
    // Without the flush, a program waiting for this line might not see it.
    std::fflush(stdout);
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    g_main_loop_run(loop);
    return 0;
}
