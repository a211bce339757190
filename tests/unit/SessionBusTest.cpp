// Whether a session bus is there to be reached: only then may GLib look for one.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <fstream>

#include "platform/SessionBus.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

using testsupport::ScopedEnv;
using testsupport::TempDir;

namespace {

// A listening Unix socket at path, closed with the object.
class UnixSocket {
public:
    explicit UnixSocket(const std::string& path) : m_fd(socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        // The address is zeroed and the last byte is left alone, so the path stays
        // null-terminated; a longer path is cut.
        path.copy(addr.sun_path, sizeof addr.sun_path - 1);
        bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    }
    ~UnixSocket() { close(m_fd); }

private:
    int m_fd;
};

}  // namespace

TEST(SessionBus, AnAddressOrASocketInTheRuntimeDirectoryIsABus) {
    const TempDir withSocket, withFile, empty;
    // Declared after the directories, so the socket is closed before its directory object is
    // destroyed.
    const UnixSocket bus((withSocket.Path() / "bus").string());
    std::ofstream((withFile.Path() / "bus").string()) << "not a socket";
    struct Case {
        const char* address;
        const char* runtimeDir;
        bool exists;
    };
    // Named strings, because the cases keep pointers into them until the loop ends.
    const std::string socketDir = withSocket.Path().string(), fileDir = withFile.Path().string(),
                      emptyDir = empty.Path().string();
    // An address of "disabled:" means no bus even though the directory holds a socket. With no
    // address set, the runtime directory decides, and its "bus" entry must be a real socket: a
    // plain file of that name does not count.
    const Case cases[] = {
        {"unix:path=/run/user/1000/bus", nullptr, true},
        {nullptr, socketDir.c_str(), true},
        {"", socketDir.c_str(), true},
        {"disabled:", socketDir.c_str(), false},
        {nullptr, fileDir.c_str(), false},
        {nullptr, emptyDir.c_str(), false},
        {"", "", false},
        {nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        // A null value stands for an unset variable. Both are set before the call and last for one
        // case.
        const ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", c.address);
        const ScopedEnv runtime("XDG_RUNTIME_DIR", c.runtimeDir);
        EXPECT_EQ(platform::SessionBusExists(), c.exists)
            << "address " << (c.address ? c.address : "(unset)") << ", runtime dir "
            << (c.runtimeDir ? c.runtimeDir : "(unset)");
    }
}
