/*
 * Splits a URI into its parts with GLib, or reads only its scheme, in lower case. Text that does
 * not parse gives nullopt from ParseUri and an empty string from UriScheme.
 */
#include "platform/Uri.h"

#include <glib.h>

#include "platform/AsciiText.h"

namespace platform {

namespace {

std::optional<std::string> Part(const char* text) {
    if (text == nullptr) return std::nullopt;
    return std::string(text);
}

}  // namespace

std::optional<UriParts> ParseUri(std::string_view text, UriEscapes escapes) {
    const GUriFlags flags = escapes == UriEscapes::Encoded ? G_URI_FLAGS_ENCODED : G_URI_FLAGS_NONE;
    GUri* uri = g_uri_parse(std::string(text).c_str(), flags, nullptr);
    if (uri == nullptr) return std::nullopt;
    // The port is -1 when the URI names none.
    UriParts parts{g_uri_get_scheme(uri),        Part(g_uri_get_userinfo(uri)),
                   Part(g_uri_get_host(uri)),    g_uri_get_port(uri),
                   g_uri_get_path(uri),          Part(g_uri_get_query(uri)),
                   Part(g_uri_get_fragment(uri))};
    g_uri_unref(uri);
    return parts;
}

std::string UriScheme(std::string_view text) {
    char* scheme = g_uri_parse_scheme(std::string(text).c_str());
    std::string lower = AsciiLower(scheme != nullptr ? scheme : "");
    g_free(scheme);
    return lower;
}

}  // namespace platform
