/*
 * Lets one launcher run per X display and has later starts bring it forward. Claim takes an X
 * selection: the copy that gets it stays and listens, while a later one sends the owner a client
 * message with a time stamp and is told false. The owner also offers org.freedesktop.Application
 * on the session bus. Requests from both sides end in the same Activate callback, on the thread
 * that runs the main loop.
 */
#include "platform/SingleInstance.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gio/gio.h>
#include <glib-unix.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/SessionBus.h"
#include "platform/gtk/InstanceSelection.h"

namespace platform {
namespace {

constexpr const char* kApplicationId = "com.varnosk.launcher";
constexpr const char* kObjectPath = "/com/varnosk/launcher";
constexpr const char* kRequestAtom = "_VARNOSK_LAUNCHER_PRESENT";
// OnBusCall relies on platform_data being the last argument of Activate and Open.
constexpr const char* kInterface = R"(<node>
  <interface name="org.freedesktop.Application">
    <method name="Activate">
      <arg type="a{sv}" name="platform_data" direction="in"/>
    </method>
    <method name="Open">
      <arg type="as" name="uris" direction="in"/>
      <arg type="a{sv}" name="platform_data" direction="in"/>
    </method>
    <method name="ActivateAction">
      <arg type="s" name="action_name" direction="in"/>
      <arg type="av" name="parameter" direction="in"/>
      <arg type="a{sv}" name="platform_data" direction="in"/>
    </method>
  </interface>
</node>)";

// Xlib's default handler ends the process on a protocol error; this one lets it pass.
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

// The time a startup-notification id carries ("..._TIME<time>"); 0 without one.
std::uint32_t TimeOfStartupId(const char* id) {
    const char* time = id != nullptr ? std::strstr(id, "_TIME") : nullptr;
    // The 5 skips "_TIME" itself: "host_TIME12345" gives 12345.
    return time != nullptr ? static_cast<std::uint32_t>(std::strtoul(time + 5, nullptr, 10)) : 0;
}

}  // namespace

// Holds an X connection apart from GDK's, so it can read events directly without taking any from
// the toolkit. The X watch and the bus callbacks keep a raw pointer to the object, hence no
// copying, and a destructor that withdraws them.
class SingleInstance::Claimant {
public:
    Claimant();
    ~Claimant();
    Claimant(const Claimant&) = delete;
    Claimant& operator=(const Claimant&) = delete;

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

    // Null without an X11 display; Claim then grants every start.
    Display* m_display = nullptr;
    ::Window m_window = 0;  // owns the selection; receives the requests
    Atom m_selection = 0;
    Atom m_request = 0;
    Activate m_activate;
    // This id and the two bus ids below are 0 until registered, which is how the destructor knows
    // what to undo.
    guint m_xWatch = 0;
    guint m_busName = 0;
    // A reference of its own, taken in OnBusAcquired.
    GDBusConnection* m_bus = nullptr;
    guint m_busObject = 0;
};

SingleInstance::SingleInstance() : m_claimant(std::make_unique<Claimant>()) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::Claim(Activate activate) {
    return m_claimant->Claim(std::move(activate));
}

SingleInstance::Claimant::Claimant() {
    GdkDisplay* gdk = gdk_display_get_default();
    if (gdk == nullptr || !GDK_IS_X11_DISPLAY(gdk)) return;
    m_display = XOpenDisplay(gdk_display_get_name(gdk));
    if (m_display == nullptr) return;
    // Splash looks up the selection by the same gtk::InstanceSelection name to see whether another
    // launcher holds the display, so both must keep using it.
    m_selection = XInternAtom(m_display, gtk::InstanceSelection(m_display).c_str(), False);
    m_request = XInternAtom(m_display, kRequestAtom, False);
    XSetWindowAttributes attributes{};
    // ServerTime waits for a property event on this window; without the mask it would block for
    // ever.
    attributes.event_mask = PropertyChangeMask;
    m_window = XCreateWindow(m_display, DefaultRootWindow(m_display), -1, -1, 1, 1, 0,
                             CopyFromParent, InputOnly, CopyFromParent, CWEventMask, &attributes);
}

SingleInstance::Claimant::~Claimant() {
    // Unregistering needs the connection, so m_bus is released after it; likewise the watch goes
    // before the display whose descriptor it polls.
    if (m_busObject != 0) g_dbus_connection_unregister_object(m_bus, m_busObject);
    if (m_busName != 0) g_bus_unown_name(m_busName);
    if (m_bus != nullptr) g_object_unref(m_bus);
    if (m_xWatch != 0) g_source_remove(m_xWatch);
    // The selection goes with the connection.
    if (m_display != nullptr) XCloseDisplay(m_display);
}

std::uint32_t SingleInstance::Claimant::ServerTime() {
    // A property change on our own window comes back with the server's time.
    XChangeProperty(m_display, m_window, m_request, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent event;
    // Blocks until the property event arrives and leaves other events, such as requests from later
    // starts, in Xlib's queue. Appending zero bytes still raises the event.
    XWindowEvent(m_display, m_window, PropertyChangeMask, &event);
    return static_cast<std::uint32_t>(event.xproperty.time);
}

bool SingleInstance::Claimant::Claim(Activate activate) {
    if (m_display == nullptr) return true;
    // Fetched before the grab, so that the server is not held during this round trip.
    const std::uint32_t now = ServerTime();
    // Held across the look and the claim, so two starts at once cannot both win.
    XGrabServer(m_display);
    const ::Window owner = XGetSelectionOwner(m_display, m_selection);
    if (owner == None) XSetSelectionOwner(m_display, m_selection, m_window, now);
    XUngrabServer(m_display);
    // Xlib buffers requests: without this the ungrab could sit unsent and keep other clients
    // frozen.
    XSync(m_display, False);

    if (owner != None) {
        // The time of the action that started this copy, when the launch carried one.
        std::uint32_t time = gdk_x11_display_get_user_time(gdk_display_get_default());
        if (time == 0) time = now;
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = owner;
        event.xclient.message_type = m_request;
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(time);
        // The owner may be gone meanwhile; then there is simply nobody to ask.
        const auto previous = XSetErrorHandler(IgnoreXError);
        // With an empty event mask the server delivers to the client that created the window,
        // whatever it has selected.
        XSendEvent(m_display, owner, False, NoEventMask, &event);
        // Brings any error for a vanished owner back while IgnoreXError is still installed.
        XSync(m_display, False);
        XSetErrorHandler(previous);
        // This copy opens no window, so nothing else would end the desktop's launch feedback.
        gdk_notify_startup_complete();
        return false;
    }

    m_activate = std::move(activate);
    m_xWatch = g_unix_fd_add(ConnectionNumber(m_display), G_IO_IN, OnXEvents, this);
    // Requests sent since the selection was taken may already sit in Xlib's queue, where the
    // descriptor no longer signals them.
    Dispatch();
    if (SessionBusExists()) OwnBusName();
    return true;
}

void SingleInstance::Claimant::Dispatch() {
    // Empties the queue, since the watch wakes for new data on the descriptor and not for events
    // already read. Events other than requests are dropped.
    while (XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        if (event.type == ClientMessage && event.xclient.message_type == m_request && m_activate)
            m_activate(static_cast<std::uint32_t>(event.xclient.data.l[0]));
    }
}

gboolean SingleInstance::Claimant::OnXEvents(gint, GIOCondition, gpointer self) {
    static_cast<Claimant*>(self)->Dispatch();
    return G_SOURCE_CONTINUE;
}

// The name may be refused without harm to the claim, which rests on the X selection alone. GIO
// calls OnBusAcquired before it asks for the name, so the object is there when the first call
// comes.
void SingleInstance::Claimant::OwnBusName() {
    // Not queued for the name: a launcher on another display that shares the bus has it.
    m_busName =
        g_bus_own_name(G_BUS_TYPE_SESSION, kApplicationId, G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE,
                       OnBusAcquired, nullptr, nullptr, this, nullptr);
}

void SingleInstance::Claimant::OnBusAcquired(GDBusConnection* bus, const gchar*, gpointer self) {
    auto* me = static_cast<Claimant*>(self);
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kInterface, nullptr);
    static const GDBusInterfaceVTable vtable = {OnBusCall, nullptr, nullptr, {}};
    me->m_bus = G_DBUS_CONNECTION(g_object_ref(bus));
    me->m_busObject = g_dbus_connection_register_object(bus, kObjectPath, node->interfaces[0],
                                                        &vtable, me, nullptr, nullptr);
    g_dbus_node_info_unref(node);
}

void SingleInstance::Claimant::OnBusCall(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                         const gchar* method, GVariant* parameters,
                                         GDBusMethodInvocation* invocation, gpointer self) {
    auto* me = static_cast<Claimant*>(self);
    // The launcher opens no files and has no actions: opening comes forward as well.
    if (std::strcmp(method, "ActivateAction") == 0) {
        g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_NOT_SUPPORTED,
                                              "the launcher has no actions");
        return;
    }
    // Index 0 for Activate, 1 for Open, whose uris are passed over.
    GVariant* platformData =
        g_variant_get_child_value(parameters, g_variant_n_children(parameters) - 1);
    me->ActivateFromBus(platformData);
    g_variant_unref(platformData);
    g_dbus_method_invocation_return_value(invocation, nullptr);
}

void SingleInstance::Claimant::ActivateFromBus(GVariant* platformData) {
    const char* startupId = nullptr;
    // "&s" borrows the string from platformData, which OnBusCall therefore releases only after
    // this returns. Without the key startupId stays null and the server's time is used.
    g_variant_lookup(platformData, "desktop-startup-id", "&s", &startupId);
    std::uint32_t time = TimeOfStartupId(startupId);
    if (time == 0) time = ServerTime();
    // ServerTime may have queued requests without the connection's descriptor waking.
    Dispatch();
    if (m_activate) m_activate(time);
    if (startupId != nullptr) gdk_notify_startup_complete_with_id(startupId);
}

}  // namespace platform
