// The web processes of the real program run in bubblewrap's sandbox where bubblewrap
// can make it; where it cannot (it fails as without namespace rights, or it cannot be
// run), the program says so and goes on without it. Either way a login works.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "support/CaseName.h"
#include "support/Command.h"
#include "support/HttpServer.h"
#include "support/ProcessTree.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"
#include "support/XSession.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::WaitUntil;

constexpr const char* kBubblewrap = "/usr/bin/bwrap";
constexpr const char* kRefusal = "varnosk: the web sandbox cannot start here";

enum class Bubblewrap { AsInstalled, FailsLikeWithoutNamespaces, NotRunnable };

struct SandboxCase : testsupport::NamedCase {
    Bubblewrap bubblewrap;
    const char* said;  // in the program's line when the sandbox stays off
};

const SandboxCase kCases[] = {
    {"bubblewrap as installed", Bubblewrap::AsInstalled, nullptr},
    {"bubblewrap without namespace rights", Bubblewrap::FailsLikeWithoutNamespaces,
     "(bwrap: No permissions to creating new namespace)"},
    {"bubblewrap not runnable", Bubblewrap::NotRunnable, "(no runnable /usr/bin/bwrap)"},
};

// Whether bubblewrap makes a sandbox with the namespaces WebKit asks for, asked here the
// way a person would check it.
bool SandboxWorksHere() {
    return testsupport::RunCommand({kBubblewrap, "--unshare-uts", "--unshare-pid", "--unshare-net",
                                    "--ro-bind", "/", "/", "--proc", "/proc", "--dev", "/dev",
                                    "true"})
               .exitCode == 0;
}

class WebSandboxProgram : public testing::TestWithParam<SandboxCase> {};

TEST_P(WebSandboxProgram, WebProcessesRunInBubblewrapWhereItCanAndALoginWorks) {
    const SandboxCase& c = GetParam();
    if (c.bubblewrap != Bubblewrap::AsInstalled && !testsupport::ProgramRun::CanBindOver())
        GTEST_SKIP() << "no mount namespace here for the bubblewrap stand-in";
    testsupport::HttpServer server;
    server.Serve("/url/weiduan.php",
                 "<!doctype html><body>portal<script>setTimeout(() => window.external.AppLogin("
                 "'{\"uid\":\"u1\",\"token\":\"t\",\"server_id\":\"7\",\"other\":\"o\","
                 "\"sign\":\"s\"}'), 1500)</script>",
                 "text/html; charset=utf-8");
    testsupport::ProgramRun run(VARNOSK_BINARY);
    run.PlaceRecordingLauncher();
    run.UseServer(server.HostPort());
    testsupport::TempDir stand;
    if (c.bubblewrap == Bubblewrap::FailsLikeWithoutNamespaces) {
        std::ofstream(stand / "bwrap")
            << "#!/bin/sh\n"
               "echo 'bwrap: No permissions to creating new namespace' >&2\n"
               "exit 1\n";
        fs::permissions(stand / "bwrap", fs::perms::owner_all | fs::perms::others_exec);
    } else if (c.bubblewrap == Bubblewrap::NotRunnable) {
        std::ofstream(stand / "bwrap") << "not a program\n";
        fs::permissions(stand / "bwrap", fs::perms::owner_read | fs::perms::owner_write);
    }
    if (c.bubblewrap != Bubblewrap::AsInstalled) run.BindOver(stand / "bwrap", kBubblewrap);
    const bool sandboxed = c.bubblewrap == Bubblewrap::AsInstalled && SandboxWorksHere();
    // A desktop without a session bus.
    testsupport::TempDir runtime;
    run.SetEnv("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    run.SetEnv("XDG_RUNTIME_DIR", runtime.Path().string());
    run.Start();

    // Seen while the portal shows, before the login ends the program.
    ASSERT_TRUE(WaitUntil([&] { return server.TotalRequests() > 0; }, 30s)) << run.Output();
    std::set<pid_t> bubblewraps, webProcesses;
    ASSERT_TRUE(WaitUntil([&] {
        bubblewraps = testsupport::DescendantsNamed(run.Pid(), "bwrap");
        webProcesses = testsupport::DescendantsNamed(run.Pid(), "WebKitWebProcess");
        return !webProcesses.empty();
    })) << run.Output();
    if (sandboxed) {
        EXPECT_FALSE(bubblewraps.empty());
        // Every web process runs inside bubblewrap.
        std::set<pid_t> underBubblewrap;
        for (pid_t b : bubblewraps)
            for (pid_t p : testsupport::Descendants(b)) underBubblewrap.insert(p);
        for (pid_t web : webProcesses)
            EXPECT_EQ(underBubblewrap.count(web), 1u) << "web process " << web;
        // Nor does the sandbox wait for a proxy to a bus that is not there.
        EXPECT_TRUE(testsupport::DescendantsNamed(run.Pid(), "xdg-dbus-proxy").empty());
        EXPECT_EQ(run.Output().find(kRefusal), std::string::npos) << run.Output();
    } else {
        EXPECT_TRUE(bubblewraps.empty());
        const std::string said =
            c.said != nullptr ? std::string(kRefusal) + " " + c.said : kRefusal;
        EXPECT_NE(run.Output().find(said), std::string::npos) << run.Output();
    }

    ASSERT_EQ(run.WaitForExit(60s), 16) << run.Output();
    EXPECT_EQ(run.LauncherCalls(),
              (std::vector<std::vector<std::string>>{{",id^u1,auth_key^t&7&o&s"}}));
}

INSTANTIATE_TEST_SUITE_P(Cases, WebSandboxProgram, testing::ValuesIn(kCases),
                         testsupport::CaseName{});

}  // namespace
