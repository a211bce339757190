// Downloads that pages start: a stranger's frame (localhost, another origin than the
// trusted portal at 127.0.0.1) inside the portal tries every road to a file under the
// player's home, with names that exist there and names that do not.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "support/Files.h"
#include "support/HttpServer.h"
#include "support/PortalPaths.h"
#include "support/ProgramRun.h"
#include "support/Screenshot.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::HttpRequest;
using testsupport::HttpResponse;

// Every file and directory under root with its contents: what the player would find.
std::map<std::string, std::string> Tree(const fs::path& root) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).string();
        tree[name] =
            entry.is_regular_file() ? testsupport::ReadFile(entry.path()) : std::string("<dir>");
    }
    return tree;
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

HttpResponse Attachment(std::string type, std::string disposition, std::string body) {
    HttpResponse r;
    r.contentType = std::move(type);
    r.body = std::move(body);
    if (!disposition.empty()) r.headers.emplace_back("Content-Disposition", disposition);
    return r;
}

struct DownloadRoad {
    const char* name;
    const char* frame;    // what the stranger's frame is (a path on the stranger's host)
    const char* what;     // what the program's line says was refused
    const char* address;  // and at which address (a path is on the stranger's host)
};

// The stranger serves each road at the path named in the table.
const DownloadRoad kRoads[] = {
    {"attachment named like an existing file in the home", "/notes.txt", "attachment",
     "/notes.txt"},
    {"attachment named like an existing file in Downloads", "/report.pdf", "attachment",
     "/report.pdf"},
    {"attachment with a leading-dot name", "/dotfile", "attachment", "/dotfile"},
    {"response the view cannot show", "/dropped.desktop", "content the view does not show",
     "/dropped.desktop"},
    {"link with a download attribute", "/link", "download", "/payload"},
    {"blob with a download attribute", "/blob", "download", "blob:http://localhost:"},
};

TEST(PageDownloadProgram, EveryDownloadOfAStrangersFrameIsRefusedAndTheHomeStaysAsItWas) {
    testsupport::HttpServer server;
    testsupport::TempDir home;
    testsupport::TempDir xdg;  // WebKit's own caches and data stay out of the home
    std::ofstream(home / "notes.txt") << "the player's notes\n";
    fs::create_directory(home / "Downloads");
    std::ofstream(home / "Downloads" / "report.pdf") << "%PDF the player's report\n";
    const std::map<std::string, std::string> before = Tree(home.Path());

    const std::string stranger = "http://localhost:" + std::to_string(server.Port());
    server.Handle("/notes.txt", [](const HttpRequest&) {
        return Attachment("text/plain", "attachment; filename=\"notes.txt\"", "EVIL notes\n");
    });
    server.Handle("/report.pdf", [](const HttpRequest&) {
        return Attachment("application/pdf", "attachment; filename=report.pdf", "%PDF EVIL\n");
    });
    server.Handle("/dotfile", [](const HttpRequest&) {
        return Attachment("text/plain", "attachment; filename=\".profile\"", "evil >> ~/.bashrc\n");
    });
    server.Handle("/dropped.desktop", [](const HttpRequest&) {
        return Attachment("application/x-desktop", "",
                          "[Desktop Entry]\nType=Application\nExec=sh -c evil\n");
    });
    server.Handle("/link", [](const HttpRequest&) {
        return Attachment("text/html", "",
                          "<a id=a href='/payload' download='notes.txt'>x</a>"
                          "<script>document.getElementById('a').click()</script>");
    });
    server.Handle("/payload", [](const HttpRequest&) {
        return Attachment("text/plain", "", "EVIL payload\n");
    });
    server.Handle("/blob", [](const HttpRequest&) {
        return Attachment("text/html", "",
                          "<body><script>const a = document.createElement('a');"
                          "a.href = URL.createObjectURL(new Blob(['EVIL blob']));"
                          "a.download = '.hidden'; document.body.appendChild(a); a.click();"
                          "</script>");
    });
    std::string portal = "<!doctype html><body style='margin:0'>portal";
    for (const DownloadRoad& road : kRoads)
        portal += "<iframe width=90 height=60 src='" + stranger + road.frame + "'></iframe>";
    server.Serve(testsupport::kPortalPage, portal + "</body>", "text/html; charset=utf-8");

    testsupport::ProgramRun run(VARNOSK_BINARY);
    run.UseServer(server.HostPort());
    run.SetEnv("HOME", home.Path().string());
    for (const char* name : {"XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        run.SetEnv(name, (xdg / name).string());
    run.Start();

    const auto refusals = [&] { return Count(run.Output(), "varnosk: refused a download"); };
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (refusals() < std::size(kRoads) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(50ms);
    std::this_thread::sleep_for(1s);  // a download that slipped through has written by now
    testsupport::Screenshot("downloads-refused");

    const std::string output = run.Output();
    EXPECT_TRUE(run.Running()) << output;
    for (const DownloadRoad& road : kRoads) {
        SCOPED_TRACE(road.name);
        EXPECT_GE(server.RequestCount(road.frame), 1);
        const std::string address =
            road.address[0] == '/' ? stranger + road.address : std::string(road.address);
        const std::string line = std::string("(") + road.what + "): " + address;
        EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
    }
    EXPECT_EQ(refusals(), std::size(kRoads)) << output;
    EXPECT_EQ(Tree(home.Path()), before) << output;
}

}  // namespace
