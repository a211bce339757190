/*
 * Hands a URI to the desktop's default handler for it, returns whether the launch succeeded and
 * reports a failure on stderr.
 */
#include "platform/DefaultBrowser.h"

#include <gtk/gtk.h>

#include <cstdio>
#include <string>

namespace platform {

bool OpenInDefaultBrowser(std::string_view uri) {
    GdkDisplay* display = gdk_display_get_default();
    // Without a display the launch still goes ahead, as GIO accepts a null context.
    GAppLaunchContext* context =
        display != nullptr ? G_APP_LAUNCH_CONTEXT(gdk_display_get_app_launch_context(display))
                           : nullptr;
    GError* error = nullptr;
    // A string_view need not end in a null character, hence the copy, which lives until the call
    // returns.
    const bool opened =
        g_app_info_launch_default_for_uri(std::string(uri).c_str(), context, &error) != FALSE;
    if (!opened) {
        std::fprintf(stderr, "varnosk: the desktop could not open a page: %s\n",
                     error != nullptr ? error->message : "no handler");
        g_clear_error(&error);
    }
    if (context != nullptr) g_object_unref(context);
    return opened;
}

}  // namespace platform
