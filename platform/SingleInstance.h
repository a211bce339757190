#pragma once
// One launcher per user and display. The first start owns an X selection
// ("_VARNOSK_LAUNCHER_U<uid>_S<screen>") on a connection of its own; the selection goes with
// that connection, so a launcher that crashed never blocks the next start. A later start
// finds the owner, asks it with a client message to come forward and ends. This needs no
// session bus; where one exists, the first start also owns the application id
// com.varnosk.launcher there and comes forward on org.freedesktop.Application.Activate.
// The display decides which launcher is asked, so sessions on other displays that share a
// bus (test sessions beside a desktop) each keep their own launcher.

#include <X11/Xlib.h>
#include <gio/gio.h>

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

class SingleInstance {
public:
    // What the running launcher does when asked: come forward, given the time of the user
    // action that asked (X server time).
    using Activate = std::function<void(std::uint32_t time)>;

    // On the display GTK has opened.
    SingleInstance();
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this is the display's first launcher: activate then runs on the GUI thread
    // whenever a later start asks, for as long as this object lives. False when another
    // launcher runs there; it has been asked to come forward and this start's launch
    // feedback is ended. Without a connection to the display there is nothing to share:
    // true.
    bool Claim(Activate activate);

private:
    // A time stamp of the X server, for a request that carries no user action's time.
    std::uint32_t ServerTime();
    void Dispatch();
    static gboolean OnXEvents(gint fd, GIOCondition condition, gpointer self);
    void OwnBusName();
    static void OnBusAcquired(GDBusConnection* bus, const gchar* name, gpointer self);
    static void OnBusCall(GDBusConnection* bus, const gchar* sender, const gchar* path,
                          const gchar* interface, const gchar* method, GVariant* parameters,
                          GDBusMethodInvocation* invocation, gpointer self);
    void ActivateFromBus(GVariant* platformData);

    Display* m_display = nullptr;
    ::Window m_window = 0;  // owns the selection; receives the requests
    Atom m_selection = 0;
    Atom m_request = 0;
    Activate m_activate;
    guint m_xWatch = 0;
    guint m_busName = 0;
    GDBusConnection* m_bus = nullptr;
    guint m_busObject = 0;
};

}  // namespace platform
