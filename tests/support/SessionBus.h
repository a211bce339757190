#pragma once
// A private D-Bus session bus for a test: a dbus-daemon of its own, ended with the object.
//
//     testsupport::SessionBus bus;                     // throws when none can be started
//     run.SetEnv("DBUS_SESSION_BUS_ADDRESS", bus.Address());
//     ... bus.HasOwner("com.example.App") ... bus.Call(...) ...

#include <gio/gio.h>
#include <sys/types.h>

#include <string>

namespace testsupport {

class SessionBus {
public:
    SessionBus();
    ~SessionBus();
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    const std::string& Address() const { return m_address; }
    bool HasOwner(const std::string& name);
    // Calls a method and waits for its answer; false, with the error in *error, when it
    // failed. parameters is consumed.
    bool Call(const std::string& name, const std::string& path, const std::string& interface,
              const std::string& method, GVariant* parameters, std::string* error);

private:
    pid_t m_pid = -1;
    std::string m_address;
    GDBusConnection* m_connection = nullptr;
};

}  // namespace testsupport
