/*
 * Starts a dbus-daemon, reads its address from a pipe and keeps one client connection to it for
 * the object's life. HasOwner and Call send blocking requests over that connection, each limited
 * to five seconds. The destructor closes the connection before it ends and reaps the daemon.
 */
#include "support/SessionBus.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace testsupport {

SessionBus::SessionBus() {
    // --nofork keeps the daemon at the pid that was spawned, so that pid can be signalled and
    // waited for. --print-address=1 writes to stdout, which is the pipe read below.
    gchar* argv[] = {const_cast<gchar*>("dbus-daemon"), const_cast<gchar*>("--session"),
                     const_cast<gchar*>("--nofork"), const_cast<gchar*>("--print-address=1"),
                     nullptr};
    gint out = -1;
    GError* error = nullptr;
    if (!g_spawn_async_with_pipes(
            nullptr, argv, nullptr,
            static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD), nullptr,
            nullptr, &m_pid, nullptr, &out, nullptr, &error)) {
        const std::string message = error->message;
        g_error_free(error);
        throw std::runtime_error("cannot start dbus-daemon: " + message);
    }
    // The daemon prints its address once it listens.
    char c = 0;
    while (read(out, &c, 1) == 1 && c != '\n') m_address += c;
    close(out);
    // The message bus flag makes GDBus register with the daemon (its Hello call), which must
    // happen before other calls are accepted.
    m_connection = g_dbus_connection_new_for_address_sync(
        m_address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (m_connection == nullptr) {
        const std::string message = error != nullptr ? error->message : "no address";
        g_clear_error(&error);
        // The destructor does not run when a constructor throws, so the daemon is ended here.
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        throw std::runtime_error("cannot reach the test's session bus: " + message);
    }
}

SessionBus::~SessionBus() {
    g_dbus_connection_close_sync(m_connection, nullptr, nullptr);
    g_object_unref(m_connection);
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
}

// A failed or timed-out query counts as no owner.
bool SessionBus::HasOwner(const std::string& name) {
    GVariant* reply = g_dbus_connection_call_sync(
        m_connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "NameHasOwner", g_variant_new("(s)", name.c_str()), G_VARIANT_TYPE("(b)"),
        G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    gboolean owned = FALSE;
    if (reply != nullptr) {
        g_variant_get(reply, "(b)", &owned);
        g_variant_unref(reply);
    }
    return owned;
}

bool SessionBus::Call(const std::string& name, const std::string& path,
                      const std::string& interface, const std::string& method, GVariant* parameters,
                      std::string* error) {
    GError* failure = nullptr;
    // The null reply type accepts an answer of any shape, and its contents are dropped. *error is
    // written only on failure.
    GVariant* reply = g_dbus_connection_call_sync(
        m_connection, name.c_str(), path.c_str(), interface.c_str(), method.c_str(), parameters,
        nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &failure);
    if (reply == nullptr) {
        *error = failure->message;
        g_error_free(failure);
        return false;
    }
    g_variant_unref(reply);
    return true;
}

}  // namespace testsupport
