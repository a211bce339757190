// The real program as an installed, per-user desktop program: the launcher kept in the
// player's data directory when the program's own is read-only, Wine's prefix and what the
// player is told when Wine lacks a part, and the player's environment for the launcher.

// gtest first: the X headers define None.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/CaseName.h"
#include "support/Files.h"
#include "support/HttpServer.h"
#include "support/LauncherWindows.h"
#include "support/PortalPaths.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"
#include "support/UserDirs.h"
#include "support/XSession.h"

namespace {

namespace fs = std::filesystem;
using namespace testsupport;

constexpr const char* kTicket =
    R"({"uid":"u42","token":"T0k3n","server_id":"7","other":"x","sign":"S1gn"})";
constexpr const char* kWord = ",id^u42,auth_key^T0k3n&7&x&S1gn";

void WriteScript(const fs::path& path, const std::string& body) {
    std::ofstream(path) << "#!/bin/sh\nPATH=/usr/bin:/bin\n" << body << "\n";
    fs::permissions(path, fs::perms::owner_all);
}

// A PE file for machine: the "MZ" header pointing at the PE header at 0x80.
std::string PeFile(std::uint16_t machine) {
    std::string file(0x100, '\0');
    file[0] = 'M';
    file[1] = 'Z';
    file[0x3c] = static_cast<char>(0x80);
    file.replace(0x80, 4, std::string("PE\0\0", 4));
    file[0x84] = static_cast<char>(machine & 0xff);
    file[0x85] = static_cast<char>(machine >> 8);
    return file;
}

class UserFilesProgram : public testing::Test {
protected:
    void SetUp() override {
        m_run.UseServer(m_server.HostPort());
        m_server.Serve(kPortalPage,
                       std::string("<!doctype html><script>window.external.AppLogin('") + kTicket +
                           "');</script>",
                       "text/html; charset=utf-8");
    }

    fs::path Launcher() const { return m_run.Dir() / "sorvan_vkr_launch.exe"; }

    HttpServer m_server;
    ProgramRun m_run{VARNOSK_BINARY};
};

TEST_F(UserFilesProgram, AReadOnlyProgramDirectoryKeepsTheLauncherInTheDataDirectory) {
    std::string why;
    if (!ProgramRun::ReadOnlyMountSupported(&why)) GTEST_SKIP() << why;
    // The recording stand-in, served instead of lying next to the program.
    m_run.PlaceRecordingLauncher();
    const std::string launcher = ReadFile(Launcher());
    fs::remove(Launcher());
    m_server.Serve(kLauncherObject, launcher);
    m_run.SetEnv("VARNOSK_LAUNCHER_SHA256", Sha256Hex(launcher));
    m_run.MakeDirectoryReadOnly();
    const fs::path data = m_run.Dirs().DataDir();

    // The first start downloads into the data directory, made for it; the second finds
    // the launcher there.
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        m_run.Start();
        ASSERT_EQ(m_run.WaitForExit(60s), 16) << m_run.Output();
        EXPECT_EQ(m_run.LauncherCalls(data).size(), static_cast<size_t>(start));
        EXPECT_EQ(m_server.RequestCount(kLauncherObject), 1);
    }
    EXPECT_EQ(m_run.LauncherCalls(data).back(), std::vector<std::string>{kWord});
    EXPECT_EQ(ReadFile(data / "sorvan_vkr_launch.exe"), launcher);
    EXPECT_EQ(PermissionBits(data), 0700u);
    EXPECT_FALSE(fs::exists(Launcher()));
    EXPECT_EQ(m_run.Output().find("Read-only"), std::string::npos) << m_run.Output();
    const std::vector<std::string> log = ReadLines(m_run.Log("mzlog5083_.txt"));
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[3], "\"" + (data / "sorvan_vkr_launch.exe").string() + "\" ,id^u42,auth_key^***");
}

TEST_F(UserFilesProgram, TheLauncherGetsTheEnvironmentTheProgramWasStartedWith) {
    // Written aside and renamed: the test reads the file as soon as it is there.
    WriteScript(
        Launcher(),
        "d=\"$(dirname \"$0\")\"; env > \"$d/env.tmp\" && mv \"$d/env.tmp\" \"$d/env.txt\"");
    m_run.SetEnv("GDK_BACKEND", "wayland,x11");
    m_run.SetEnv("GDK_SCALE", "2");
    m_run.SetEnv("GDK_DPI_SCALE", std::nullopt);
    m_run.SetEnv("GTK_IM_MODULE", "xim");  // no XIM server here: the program takes GTK's own
    m_run.SetEnv("WEBKIT_DISABLE_DMABUF_RENDERER", std::nullopt);
    m_run.SetEnv("VARNOSK_WEBKIT_DMABUF", std::nullopt);
    m_run.SetEnv("PLAYER_SETTING", "kept");
    m_run.Start();
    ASSERT_EQ(m_run.WaitForExit(60s), 16) << m_run.Output();
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(m_run.Dir() / "env.txt"); }));

    std::map<std::string, std::string> env;
    for (const std::string& line : ReadLines(m_run.Dir() / "env.txt")) {
        const auto eq = line.find('=');
        if (eq != std::string::npos) env[line.substr(0, eq)] = line.substr(eq + 1);
    }
    // The program ran with x11, its own input method and WebKit's renderer switch; the
    // launcher gets none of that.
    EXPECT_EQ(env["GDK_BACKEND"], "wayland,x11");
    EXPECT_EQ(env["GDK_SCALE"], "2");
    EXPECT_EQ(env["GTK_IM_MODULE"], "xim");
    EXPECT_EQ(env.count("GDK_DPI_SCALE"), 0u);
    EXPECT_EQ(env.count("WEBKIT_DISABLE_DMABUF_RENDERER"), 0u);
    EXPECT_EQ(env["PLAYER_SETTING"], "kept");
    EXPECT_EQ(env.count("WINEPREFIX"), 0u) << "a native launcher needs no Wine prefix";
}

class WineProgram : public UserFilesProgram {
protected:
    // A fake "wine" on PATH, first in it, and a Windows launcher for machine.
    void Arrange(std::uint16_t machine, const std::string& wineBody) {
        WriteScript(m_bin / "wine", wineBody);
        std::ofstream(Launcher(), std::ios::binary) << PeFile(machine);
        m_run.SetEnv("PATH", m_bin.Path().string() + ":/usr/bin:/bin");
        m_run.SetEnv("WINEPREFIX", std::nullopt);
        m_run.SetEnv("VARNOSK_LAUNCH_RUNNER", std::nullopt);
    }

    TempDir m_bin;
};

TEST_F(WineProgram, GetsAPrefixOfTheProgramsOwn) {
    Arrange(0x14c, "printf '%s\\n' \"$WINEPREFIX\" \"$@\" > \"$(dirname \"$0\")/wine-call.txt\"");
    m_run.Start();
    ASSERT_EQ(m_run.WaitForExit(60s), 16) << m_run.Output();
    EXPECT_EQ(ReadLines(m_bin / "wine-call.txt"),
              (std::vector<std::string>{(m_run.Dirs().DataDir() / "wine").string(),
                                        Launcher().string(), kWord}));
    EXPECT_EQ(PermissionBits(m_run.Dirs().DataDir()), 0700u);
}

struct MissingPart : NamedCase {
    std::uint16_t machine;
    const char* told;  // in the box's cause, which the program also prints
};

class WineMissingPart : public WineProgram, public testing::WithParamInterface<MissingPart> {};

TEST_P(WineMissingPart, TheFailureBoxSaysWhichPartIsMissing) {
    Arrange(GetParam().machine,
            "echo 'it looks like wine32 is missing, you should install it.' >&2\n"
            "exit 1");
    m_run.Start();
    XSession x;
    const ::Window box = WaitForWindowOfPid(x, m_run.Pid(), "【启动失败】", 30s);
    ASSERT_NE(box, 0u) << m_run.Output();
    const std::string output = m_run.Output();
    EXPECT_NE(output.find(std::string("the game launcher did not start: wine 无法运行这个 ") +
                          GetParam().told),
              std::string::npos)
        << output;
    EXPECT_TRUE(m_run.Running()) << "the box waits for the player";

    x.RequestClose(box);
    EXPECT_EQ(m_run.WaitForExit(10s), 16) << m_run.Output();
    EXPECT_EQ(ReadLines(m_run.Log("mzlog5083_.txt")).at(0), "11");
}

INSTANTIATE_TEST_SUITE_P(
    Machines, WineMissingPart,
    testing::Values(MissingPart{"i386", 0x14c,
                                "32 位（i386）的游戏启动器：缺少运行 32 位 Windows "
                                "程序的部分（Wine 的 wine32）"},
                    MissingPart{"amd64", 0x8664,
                                "64 位（amd64）的游戏启动器：缺少运行 64 位 "
                                "Windows 程序的部分（Wine 的 wine64）"}),
    CaseName{});

// Wine as Debian installs it, with the 64-bit loader and maybe without the 32-bit one:
// Wine 8 without it ends successfully at once, so the part is looked for before the start.
class DebianWine : public WineProgram, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        WineProgram::SetUp();
        fs::create_directories(m_root / "bin");
        fs::create_directories(m_root / "lib/wine");
        WriteScript(m_root / "bin/wine",
                    "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/wine-call.txt\"\n"
                    "echo 'wine: failed to load /usr/lib/wine/../i386-windows/ntdll.dll' >&2");
        // ELF headers of a 64-bit and a 32-bit x86 loader.
        std::ofstream(m_root / "lib/wine/wine64", std::ios::binary) << std::string(
            "\x7f"
            "ELF\x02\x01\x01",
            7);
        if (GetParam())
            std::ofstream(m_root / "lib/wine/wine", std::ios::binary) << std::string(
                "\x7f"
                "ELF\x01\x01\x01",
                7);
        std::ofstream(Launcher(), std::ios::binary) << PeFile(0x14c);
        m_run.SetEnv("VARNOSK_LAUNCH_RUNNER", (m_root / "bin/wine").string());
        m_run.SetEnv("WINEPREFIX", std::nullopt);
    }
    bool WineCalled() const { return fs::exists(m_root / "bin/wine-call.txt"); }

    TempDir m_root;
};

TEST_P(DebianWine, AnI386LauncherStartsOnlyWithThe32BitLoaderThere) {
    m_run.Start();
    if (GetParam()) {
        EXPECT_EQ(m_run.WaitForExit(60s), 16) << m_run.Output();
        EXPECT_TRUE(WineCalled()) << m_run.Output();
        EXPECT_GT(std::stoul(ReadLines(m_run.Log("mzlog5083_.txt")).at(0)), 31u);
        return;
    }
    XSession x;
    const ::Window box = WaitForWindowOfPid(x, m_run.Pid(), "【启动失败】", 30s);
    ASSERT_NE(box, 0u) << m_run.Output();
    EXPECT_NE(m_run.Output().find("Wine 缺少运行它的 32 位部分（wine32）。请以 root 执行：dpkg "
                                  "--add-architecture i386 && apt-get update && apt-get install "
                                  "wine32:i386"),
              std::string::npos)
        << m_run.Output();
    x.RequestClose(box);
    EXPECT_EQ(m_run.WaitForExit(10s), 16) << m_run.Output();
    const std::vector<std::string> log = ReadLines(m_run.Log("mzlog5083_.txt"));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "11");
    EXPECT_FALSE(WineCalled()) << "nothing is started";
}

INSTANTIATE_TEST_SUITE_P(Loaders, DebianWine, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "With32Bit" : "Without32Bit";
                         });

}  // namespace
