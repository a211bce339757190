/*
 * Runs a program synchronously through GLib and returns its exit code with stdout followed by
 * stderr.
 */
#include "support/Command.h"

#include <glib.h>
#include <sys/wait.h>

namespace testsupport {

CommandResult RunCommand(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    CommandResult result;
    gchar* out = nullptr;
    gchar* err = nullptr;
    gint status = 0;
    GError* error = nullptr;
    // When the start fails only error is set, so there is no output to free.
    if (!g_spawn_sync(nullptr, args.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, &out,
                      &err, &status, &error)) {
        result.output = error->message;
        g_error_free(error);
        return result;
    }
    result.output = std::string(out ? out : "") + (err ? err : "");
    g_free(out);
    g_free(err);
    // A child ended by a signal has no exit code and keeps -1.
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

}  // namespace testsupport
