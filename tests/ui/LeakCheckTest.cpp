// In the sanitizer build (cmake --preset asan), a whole login of the real program leaks
// nothing of ours: the ticket road with the launcher present runs to its end, and of what
// LeakSanitizer reports when the process exits, no leak was allocated through our code.
//
// The report is read without tests/lsan.supp: a suppression matches any frame of a leak's
// stack, and nearly all of our code runs inside GLib's main loop, so the file's entries for
// the system libraries would hide our own leaks as well. What the system libraries leak by
// themselves has no frame of ours (the fast unwinder stops inside them) and is left alone.
// Other builds have no leak checker in the program and skip the test.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/HttpServer.h"
#include "support/PortalPaths.h"
#include "support/ProgramRun.h"

using namespace testsupport;
using namespace std::chrono_literals;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLeakChecked = true;
#else
constexpr bool kLeakChecked = false;
#endif

// The leak reports in a LeakSanitizer log, one text each (the header line and its frames).
std::vector<std::string> LeakReports(const std::string& log) {
    std::vector<std::string> reports;
    const std::regex start("(Direct|Indirect) leak of ");
    std::sregex_iterator it(log.begin(), log.end(), start), end;
    std::vector<std::size_t> at;
    for (; it != end; ++it) at.push_back(static_cast<std::size_t>(it->position()));
    for (std::size_t i = 0; i < at.size(); ++i)
        reports.push_back(log.substr(at[i], (i + 1 < at.size() ? at[i + 1] : log.size()) - at[i]));
    return reports;
}

// Reports with a frame in our sources or in the program's own binary.
std::vector<std::string> OursOnly(const std::vector<std::string>& reports,
                                  const std::string& program) {
    std::vector<std::string> ours;
    for (const std::string& r : reports)
        if (r.find(VARNOSK_SOURCE_DIR) != std::string::npos ||
            r.find("(" + program + "+") != std::string::npos)
            ours.push_back(r);
    return ours;
}

TEST(LeakCheck, ReportsAreToldApartByTheirFrames) {
    const std::string log =
        "==1==ERROR: LeakSanitizer: detected memory leaks\n\n"
        "Direct leak of 4352 byte(s) in 7 object(s) allocated from:\n"
        "    #0 0x7f in __interceptor_realloc ../../../../src/libsanitizer/asan/x.cpp:85\n"
        "    #1 0x7f  (/lib/x86_64-linux-gnu/libfontconfig.so.1+0x234d8)\n\n"
        "Direct leak of 32 byte(s) in 1 object(s) allocated from:\n"
        "    #0 0x7f in operator new(unsigned long) ../../../../src/libsanitizer/y.cpp:95\n"
        "    #1 0x55 in Invoke " VARNOSK_SOURCE_DIR
        "/launch/ImpIDispatch.cpp:86\n"
        "    #2 0x7f  (/lib/x86_64-linux-gnu/libglib-2.0.so.0+0x5d4b)\n\n"
        "Indirect leak of 8 byte(s) in 1 object(s) allocated from:\n"
        "    #0 0x7f in malloc ../../../../src/libsanitizer/asan/z.cpp:69\n"
        "    #1 0x55  (/tmp/run/varnosk+0x1234)\n\n"
        "SUMMARY: AddressSanitizer: 4392 byte(s) leaked in 9 allocation(s).\n";
    const auto reports = LeakReports(log);
    ASSERT_EQ(reports.size(), 3u);
    const auto ours = OursOnly(reports, "/tmp/run/varnosk");
    ASSERT_EQ(ours.size(), 2u);
    EXPECT_NE(ours[0].find("ImpIDispatch.cpp"), std::string::npos);
    EXPECT_NE(ours[1].find("Indirect leak of 8"), std::string::npos);
}

TEST(LeakCheck, TicketLoginWithTheLauncherPresentLeaksNothingOfOurs) {
    if (!kLeakChecked) GTEST_SKIP() << "the program is not built with the sanitizers";
    HttpServer portal;
    portal.Serve(testsupport::kPortalPage,
                 "<!DOCTYPE html><html><body><a href='/news'>news</a><script>"
                 "addEventListener('load', () => setTimeout(() => window.external.AppLogin("
                 "JSON.stringify({uid: 'u1', token: 't0k3n', server_id: 's1', other: 'pc', "
                 "sign: '5ig'})), 100));</script></body></html>",
                 "text/html; charset=utf-8");
    ProgramRun run(VARNOSK_BINARY);
    run.PlaceRecordingLauncher();
    run.SetEnv("VARNOSK_PORTAL_HOST", portal.HostPort());
    run.SetEnv("VARNOSK_TRUSTED_HOSTS", std::nullopt);
    run.SetEnv("ASAN_OPTIONS", "detect_leaks=1");
    run.SetEnv("LSAN_OPTIONS", "print_suppressions=0");
    run.Start();

    // The exit code is LeakSanitizer's once it has reported the system libraries' leaks.
    ASSERT_TRUE(run.WaitForExit(90s).has_value()) << run.Output();
    ASSERT_EQ(run.LauncherCalls().size(), 1u) << run.Output();
    const std::string program =
        (run.Dir() / std::filesystem::path(VARNOSK_BINARY).filename()).string();
    const std::vector<std::string> ours = OursOnly(LeakReports(run.Output()), program);
    EXPECT_TRUE(ours.empty()) << ours.size() << " leak(s) through our code, the first:\n"
                              << (ours.empty() ? "" : ours.front());
}

}  // namespace
