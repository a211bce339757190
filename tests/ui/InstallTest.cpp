// The installed program: `cmake --install` into a temporary prefix gives a tree that the
// desktop's own tools accept, and the program runs from there.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>

#include "support/Command.h"
#include "support/HttpServer.h"
#include "support/LauncherWindows.h"
#include "support/PortalPaths.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"
#include "support/XSession.h"

using namespace testsupport;

namespace {

namespace fs = std::filesystem;

// The keys of a desktop entry's main group.
std::map<std::string, std::string> DesktopEntry(const fs::path& file) {
    std::map<std::string, std::string> keys;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const auto eq = line.find('=');
        if (eq != std::string::npos) keys.emplace(line.substr(0, eq), line.substr(eq + 1));
    }
    return keys;
}

// Width and height from a PNG's header; zero when the file is no PNG.
std::pair<std::uint32_t, std::uint32_t> PngSize(const fs::path& file) {
    unsigned char head[24] = {};
    std::ifstream(file, std::ios::binary).read(reinterpret_cast<char*>(head), sizeof head);
    if (std::string(reinterpret_cast<char*>(head + 1), 3) != "PNG") return {0, 0};
    auto be32 = [&](int at) {
        return std::uint32_t(head[at]) << 24 | std::uint32_t(head[at + 1]) << 16 |
               std::uint32_t(head[at + 2]) << 8 | head[at + 3];
    };
    return {be32(16), be32(20)};
}

class Installed : public testing::Test {
protected:
    void SetUp() override {
        const CommandResult r = RunCommand({VARNOSK_CMAKE_COMMAND, "--install", VARNOSK_BUILD_DIR,
                                            "--prefix", m_prefix.Path().string()});
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }

    TempDir m_prefix;
};

TEST_F(Installed, DesktopEntryIconsAndMetadataPassTheirValidators) {
    const fs::path desktop = m_prefix / "share/applications/varnosk.desktop";
    const std::string metainfo =
        (m_prefix / "share/metainfo/com.varnosk.launcher.metainfo.xml").string();
    // Warnings count too: desktop-file-validate says nothing about a clean entry.
    const CommandResult entry = RunCommand({"desktop-file-validate", desktop.string()});
    EXPECT_EQ(entry.exitCode, 0) << entry.output;
    EXPECT_EQ(entry.output, "");
    // validate-tree also finds the desktop entry that the metadata names.
    for (const std::vector<std::string>& check :
         {std::vector<std::string>{"appstreamcli", "validate", "--no-net", metainfo},
          std::vector<std::string>{"appstreamcli", "validate-tree", "--no-net",
                                   m_prefix.Path().string()}}) {
        const CommandResult r = RunCommand(check);
        EXPECT_EQ(r.exitCode, 0) << check[1] << ": " << r.output;
    }

    // What the entry names is in the tree: its program, and its icon in both sizes.
    const auto keys = DesktopEntry(desktop);
    ASSERT_EQ(keys.count("Exec"), 1u);
    ASSERT_EQ(keys.count("Icon"), 1u);
    const fs::path program = m_prefix / "games" / keys.at("Exec");
    EXPECT_TRUE(fs::is_regular_file(program)) << program;
    EXPECT_NE(fs::status(program).permissions() & fs::perms::others_exec, fs::perms::none);
    for (std::uint32_t size : {64u, 256u}) {
        const std::string dir = std::to_string(size) + "x" + std::to_string(size);
        const fs::path icon =
            m_prefix / "share/icons/hicolor" / dir / "apps" / (keys.at("Icon") + ".png");
        EXPECT_EQ(PngSize(icon), std::make_pair(size, size)) << icon;
    }
}

TEST_F(Installed, ProgramComesUpFromThePrefixAndCloses) {
    const fs::path program = m_prefix / "games/varnosk";
    HttpServer portal;
    portal.Serve(testsupport::kPortalPageAddress, "<html><body>portal</body></html>", "text/html");
    ProgramRun run(program, ProgramRun::InPlace{});
    run.SetEnv("VARNOSK_PORTAL_HOST", portal.HostPort());
    run.Start();

    // The session is this test's own: the main window is the installed program's.
    XSession x;
    const std::optional<::Window> main = x.WaitForWindow("Varnosk");
    ASSERT_TRUE(main.has_value()) << run.Output();
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(run.Pid()) + "/exe"), program);
    // Its resources are inside it and its browser works: the portal page is asked for.
    EXPECT_TRUE(WaitUntil([&] { return portal.TotalRequests() > 0; })) << run.Output();

    x.RequestClose(*main);
    ASSERT_NE(WaitForCloseQuestion(x, run.Pid()), 0u) << run.Output();
    x.Key("Return");
    EXPECT_EQ(run.WaitForExit(10s), std::optional<int>(16)) << run.Output();
}

}  // namespace
