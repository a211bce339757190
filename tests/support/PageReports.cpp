/*
 * Carries text from page scripts to the test through the server's request log: the script
 * percent-encodes it into a query, and PageReports decodes it again.
 */
#include "support/PageReports.h"

#include <glib.h>

namespace testsupport {

const char kReportFunction[] =
    "function report(text) {\n"
    "  const xhr = new XMLHttpRequest();\n"
    "  xhr.open('GET', '/report?' + encodeURIComponent(text), false);\n"
    "  xhr.send();\n"
    "}\n";

std::vector<std::string> PageReports(const HttpServer& server) {
    std::vector<std::string> reports;
    for (const HttpRequest& r : server.Requests()) {
        if (r.path != "/report") continue;
        gchar* text = g_uri_unescape_string(r.query.c_str(), nullptr);
        // Text that cannot be unescaped still adds an empty entry, so there is one entry per
        // report request.
        reports.push_back(text != nullptr ? text : "");
        g_free(text);
    }
    return reports;
}

}  // namespace testsupport
