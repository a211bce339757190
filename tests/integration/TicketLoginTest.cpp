#include <gtest/gtest.h>

#include <glib.h>

#include <chrono>
#include <clocale>
#include <filesystem>
#include <functional>
#include <ostream>

#include "LaunchTestSupport.h"
#include "app/LoginApp.h"
#include "browser/ImpIDispatch.h"
#include "launch/LoginTicket.h"
#include "platform/MessageLoop.h"
#include "platform/TextConv.h"
#include "support/CaseName.h"
#include "support/Files.h"
#include "support/HttpServer.h"
#include "support/MessageBoxRecorder.h"
#include "support/PortalPaths.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/UserDirs.h"
#include "ui/LoginActiveDlg.h"
#include "ui/TicketLogin.h"

namespace {

namespace fs = std::filesystem;
using launchtest::RecordedArgs;
using testsupport::ReadLines;

// Members are built in declaration order, and m_cdnHost reads m_cdn's host and port in its
// initializer, so m_cdn must stay above it.
class TicketLogin : public launchtest::LaunchFixture<> {
protected:
    // Each call adds to the same m_disconnects, so a test with two logins sees their sum. The
    // temporary directory is passed as the program's path, which is where the tests install the
    // launcher or look for it.
    void Login(const std::u16string& json) {
        RunTicketLogin(
            m_flow, json, [this] { ++m_disconnects; },
            platform::NarrowToWide(m_program.Path().string()));
    }
    // The line count shows how far a login got: one line for the ticket's text, then a second for
    // the joined argument once the ticket is accepted. A refused ticket therefore leaves 1 line,
    // and a good one 2.
    std::vector<std::string> TicketLog() const { return ReadLines(m_dirs.Log("log.txt")); }
    std::string LaunchLog() const { return testsupport::ReadFile(m_dirs.Log("mzlog5083_.txt")); }

    testsupport::TempDir m_program;
    launchtest::WorkingDirectory m_cwd;
    testsupport::ScopedUserDirs m_dirs;
    testsupport::MessageBoxRecorder m_boxes;
    testsupport::HttpServer m_cdn;
    testsupport::ScopedEnv m_cdnHost{"VARNOSK_CDN_HOST", m_cdn.HostPort().c_str()};
    // The tests that serve a launcher body put a local ScopedEnv over this value, holding that
    // body's own hash.
    testsupport::ScopedEnv m_digest{"VARNOSK_LAUNCHER_SHA256", ""};
    int m_disconnects = 0;
};

// The launcher is already in place, so nothing needs to be served. The unknown member "extra" is
// not even a string, and must not spoil the ticket.
TEST_F(TicketLogin, StartsTheLauncherAndLogsBothLinesWithSecretsMasked) {
    launchtest::InstallRecorder(m_program.Path());
    Login(
        uR"({"uid":"玩家42","token":"T0k3n","server_id":"7","other":"\u4e2d",)"
        uR"( "sign":"S1gn", "extra":true})");

    const auto args = RecordedArgs(m_program.Path());
    ASSERT_TRUE(args.has_value()) << "the launcher did not run";
    EXPECT_EQ(*args, std::vector<std::string>{",id^玩家42,auth_key^T0k3n&7&中&S1gn"});
    // The log writes the ticket's own backslash escaped, so that it reads back exactly.
    EXPECT_EQ(TicketLog(),
              (std::vector<std::string>{R"({"uid":"玩家42","token":"***","server_id":"7",)"
                                        R"("other":"\\u4e2d", "sign":"***", "extra":true})",
                                        "***&7&中&***"}));
    // Searched as one text rather than line by line, so a secret anywhere in the launch log fails
    // the test.
    EXPECT_EQ(LaunchLog().find("T0k3n"), std::string::npos);
    EXPECT_EQ(LaunchLog().find("S1gn"), std::string::npos);
    // Both logs in the private state directory, which the first of them made.
    EXPECT_EQ(testsupport::PermissionBits(m_dirs.StateDir()), 0700u);
    // The logs belong in the state directory; a file written relative to the working directory
    // would show up here.
    EXPECT_TRUE(fs::is_empty(m_cwd.Path()));
    EXPECT_EQ(platform::QuitRequested(), 16);
    EXPECT_EQ(m_disconnects, 1);
}

// Masking can't depend on a successful parse: this text has no opening brace or closing one, yet
// its token must still be hidden in the log.
TEST_F(TicketLogin, TextThatIsNotJsonIsOnlyLogged) {
    launchtest::InstallRecorder(m_program.Path());
    Login(u"not json {\"token\":\"T0k3n\"");
    EXPECT_EQ(TicketLog(), std::vector<std::string>{"not json {\"token\":\"***\""});
    EXPECT_FALSE(fs::exists(m_program / "args"));
    EXPECT_FALSE(fs::exists(m_dirs.Log("mzlog5083_.txt")));
    EXPECT_TRUE(m_boxes.Calls().empty());
    EXPECT_FALSE(platform::QuitRequested().has_value());
    EXPECT_EQ(m_disconnects, 0);
}

// The first string in each table row fills the NamedCase base, and the remaining ones fill these
// members in order.
struct UnusableCase : testsupport::NamedCase {
    const char16_t* json;
    const char* named;  // what the diagnostic names
};

class UnusableTicket : public TicketLogin, public testing::WithParamInterface<UnusableCase> {};

// The ticket is logged before it is judged, hence exactly one line. The launcher is installed on
// purpose: a missing args file then means it was not started, not that there was none to start.
TEST_P(UnusableTicket, StartsNothingAndSaysWhy) {
    launchtest::InstallRecorder(m_program.Path());
    testing::internal::CaptureStderr();
    Login(GetParam().json);
    const std::string diagnostic = testing::internal::GetCapturedStderr();
    EXPECT_NE(diagnostic.find(GetParam().named), std::string::npos) << diagnostic;
    EXPECT_EQ(TicketLog().size(), 1u);
    EXPECT_FALSE(fs::exists(m_program / "args"));
    EXPECT_TRUE(theApp.m_launchArgs.empty());
    EXPECT_FALSE(platform::QuitRequested().has_value());
    EXPECT_EQ(m_disconnects, 0);
}

// Each row fails at a different check: the outer type, then a missing member, then a member of the
// wrong type, where server_id is the bare number 7 instead of "7".
INSTANTIATE_TEST_SUITE_P(
    Table, UnusableTicket,
    testing::Values(UnusableCase{"array", uR"(["u42","T"])", "not a JSON object"},
                    UnusableCase{"member missing",
                                 uR"({"uid":"u42","token":"T","server_id":"7","other":"x"})",
                                 "\"sign\" is missing"},
                    UnusableCase{"member not a string",
                                 uR"({"uid":"u42","token":"T","server_id":7,"other":"x",)"
                                 uR"("sign":"S"})",
                                 "\"server_id\" is not a string"}),
    testsupport::CaseName{});

// Values that would move the launcher's fields: the player is told the login is
// incomplete; nothing is stored, downloaded or started, and the log keeps no secret.
struct ForgingCase : testsupport::NamedCase {
    const char16_t* json;
};

class ForgingTicket : public TicketLogin, public testing::WithParamInterface<ForgingCase> {};

// Commas separate the launcher's fields and ampersands the parts of auth_key. Passed on unchanged,
// server_id "7&8" would make five parts out of four, and a comma in uid would begin a new field.
// Unlike the unusable tickets above, these parse well, so the player gets a message box.
TEST_P(ForgingTicket, IsRefusedAsIncomplete) {
    testing::internal::CaptureStderr();
    Login(GetParam().json);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ticket not used"), std::string::npos);
    ASSERT_EQ(m_boxes.Calls().size(), 1u);
    EXPECT_EQ(m_boxes.Calls()[0].text, u"登录信息不完整，无法启动游戏。请重新登录！");
    EXPECT_TRUE(theApp.m_launchArgs.empty());
    // No launcher is installed in this test, so going on would have meant a download; zero
    // requests shows the refusal came before it.
    EXPECT_EQ(m_cdn.TotalRequests(), 0);
    EXPECT_FALSE(fs::exists(m_program / "sorvan_vkr_launch.exe"));
    EXPECT_FALSE(fs::exists(m_dirs.Log("mzlog5083_.txt")));
    const std::vector<std::string> log = TicketLog();
    ASSERT_EQ(log.size(), 1u);
    for (const char* secret : {"SECRET", "SIGNATURE"})
        EXPECT_EQ(log[0].find(secret), std::string::npos) << log[0];
    EXPECT_FALSE(platform::QuitRequested().has_value());
    EXPECT_EQ(m_disconnects, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ForgingTicket,
    testing::Values(
        ForgingCase{"comma in uid",
                    uR"({"uid":"victim,FORGED_KEY,FORGED_PARENT","token":"SECRET","server_id":"7",)"
                    uR"("other":"pc","sign":"SIGNATURE"})"},
        ForgingCase{"comma in token",
                    uR"({"uid":"u42","token":"SECRET,TOKEN","server_id":"7","other":"pc",)"
                    uR"("sign":"SIGNATURE"})"},
        ForgingCase{"ampersand in server id",
                    uR"({"uid":"u42","token":"SECRET","server_id":"7&8","other":"pc",)"
                    uR"("sign":"SIGNATURE"})"},
        ForgingCase{"NUL in sign",
                    uR"({"uid":"u42","token":"SECRET","server_id":"7","other":"pc",)"
                    uR"("sign":"SIGNATURE\u0000"})"}),
    testsupport::CaseName{});

// A thousand unclosed brackets must fail as a reported parse error, and leave nothing behind that
// blocks the next login.
TEST_F(TicketLogin, ATooDeepTicketStartsNothingAndTheNextGoodOneLogsIn) {
    launchtest::InstallRecorder(m_program.Path());
    testing::internal::CaptureStderr();
    Login(std::u16string(1000, u'['));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot be read"), std::string::npos);
    EXPECT_FALSE(fs::exists(m_program / "args"));
    EXPECT_FALSE(platform::QuitRequested().has_value());

    Login(uR"({"uid":"u42","token":"T","server_id":"7","other":"x","sign":"S"})");
    const auto args = RecordedArgs(m_program.Path());
    ASSERT_TRUE(args.has_value()) << "the launcher did not run";
    EXPECT_EQ(*args, std::vector<std::string>{",id^u42,auth_key^T&7&x&S"});
    // One line from the unreadable ticket and two from the good one.
    EXPECT_EQ(TicketLog().size(), 3u);
    EXPECT_EQ(platform::QuitRequested(), 16);
}

// The first attempt gets a 404 after the ticket was accepted, so both log lines and the disconnect
// have already happened, but no quit is requested. The second attempt repeats every step, which
// doubles the counts: 4 lines, 2 requests, 2 disconnects.
TEST_F(TicketLogin, AfterARefusedDownloadASecondLoginRunsTheWholeRoadAgain) {
    const std::string body = launchtest::RecorderScript();
    // Computed from the same body that is served later, so the two can't drift apart when the
    // recorder script changes.
    testsupport::ScopedEnv digest("VARNOSK_LAUNCHER_SHA256", testsupport::Sha256Hex(body).c_str());
    m_cdn.ServeStatus(testsupport::kLauncherObject, 404);
    const std::u16string ticket =
        uR"({"uid":"u42","token":"T","server_id":"7","other":"x","sign":"S"})";
    Login(ticket);
    EXPECT_EQ(TicketLog().size(), 2u);
    EXPECT_FALSE(platform::QuitRequested().has_value()) << "the portal stays";
    EXPECT_EQ(m_disconnects, 1);

    m_cdn.Serve(testsupport::kLauncherObject, body);
    Login(ticket);
    const auto args = RecordedArgs(m_program.Path());
    ASSERT_TRUE(args.has_value());
    EXPECT_EQ(*args, std::vector<std::string>{",id^u42,auth_key^T&7&x&S"});
    EXPECT_EQ(TicketLog().size(), 4u);
    EXPECT_EQ(m_cdn.RequestCount(testsupport::kLauncherObject), 2);
    EXPECT_EQ(platform::QuitRequested(), 16);
    EXPECT_EQ(m_disconnects, 2);
}

// The timer at 150 ms has to fire while the slow download is still running; keep that in mind when
// changing either timing.
TEST_F(TicketLogin, ASecondLoginWhileTheFirstDownloadsIsRefusedWithoutEffect) {
    const std::string body = launchtest::RecorderScript();
    testsupport::ScopedEnv digest("VARNOSK_LAUNCHER_SHA256", testsupport::Sha256Hex(body).c_str());
    m_cdn.ServeSlow(testsupport::kLauncherObject, body, 16, std::chrono::milliseconds(40));
    // The second ticket arrives while the first one's download keeps the loop running.
    std::function<void()> second = [this] {
        // This call enters RunTicketLogin again from inside the first call's loop, on the same
        // thread and with the same m_flow.
        Login(uR"({"uid":"intruder","token":"X","server_id":"9","other":"y","sign":"Z"})");
    };
    // GLib takes a plain function pointer, so the lambda can't capture and gets the address of
    // second as its data. That object must live until the source has fired.
    g_timeout_add(
        150,
        [](gpointer p) -> gboolean {
            (*static_cast<std::function<void()>*>(p))();
            return G_SOURCE_REMOVE;
        },
        &second);
    // The capture spans both logins, because the second one runs inside the first.
    testing::internal::CaptureStderr();
    Login(uR"({"uid":"u42","token":"T","server_id":"7","other":"x","sign":"S"})");
    const std::string diagnostics = testing::internal::GetCapturedStderr();

    const auto args = RecordedArgs(m_program.Path());
    ASSERT_TRUE(args.has_value());
    EXPECT_EQ(*args, std::vector<std::string>{",id^u42,auth_key^T&7&x&S"});
    EXPECT_EQ(TicketLog().size(), 2u) << "the second ticket is not even logged";
    EXPECT_EQ(testsupport::ReadLines(m_dirs.Log("mzlog5083_.txt")).size(), 2u);
    EXPECT_EQ(m_cdn.RequestCount(testsupport::kLauncherObject), 1);
    // Both logins share the counter, so 1 means the ignored one never called its disconnect
    // callback.
    EXPECT_EQ(m_disconnects, 1);
    EXPECT_NE(diagnostics.find("login ignored"), std::string::npos) << diagnostics;
}

// window.external.AppLogin reaches the browser dialog's handler, which logs what it got.
class ExternalAppLogin : public launchtest::LaunchFixture<> {
protected:
    // DISPPARAMS lists arguments from last to first, hence the parameter's name. The vector is
    // taken by value so that its storage is writable and lasts through Invoke.
    void Call(std::vector<platform::VARIANT> reversedArgs) {
        platform::DISPPARAMS params{reversedArgs.data(), nullptr,
                                    static_cast<platform::UINT>(reversedArgs.size()), 0};
        // S_OK is expected of every call, including those without an owner or a usable argument:
        // ignoring a call is not reported as a failure.
        EXPECT_EQ(m_external.Invoke(CImpIDispatch::DISPID_APPLOGIN, IID_NULL, 0, DISPATCH_METHOD,
                                    &params, nullptr, nullptr, nullptr),
                  S_OK);
    }
    // The tag and the value have to be set together, as vt tells the receiver which member to
    // read. A BSTR made from std::nullopt stands for a null string.
    static platform::VARIANT Text(platform::BSTR s) {
        platform::VARIANT v;
        v.vt = VT_BSTR;
        v.bstrVal = std::move(s);
        return v;
    }
    std::vector<std::string> TicketLog() const { return ReadLines(m_dirs.Log("log.txt")); }

    launchtest::WorkingDirectory m_cwd;
    testsupport::ScopedUserDirs m_dirs;
    CLoginActiveDlg m_dialog{nullptr};
    CImpIDispatch m_external;

public:
    // m_flow comes from the base fixture and so exists by now. The owner is left for each test to
    // set, which lets the first one check a call made without it.
    ExternalAppLogin() { m_dialog.m_pLaunchFlow = &m_flow; }
};

// The text is not JSON, so the login ends at the log and needs no launcher. The log is read as
// soon as Call returns, so the handler must have finished by then; the null string still counts as
// a call and leaves an empty line.
TEST_F(ExternalAppLogin, HandsTheTextToTheOwnerAndWaitsForIt) {
    Call({Text(u"not a ticket: 登录")});
    EXPECT_TRUE(TicketLog().empty()) << "no owner yet: no effect";

    m_external.m_pOwner = &m_dialog;
    Call({Text(u"not a ticket: 登录")});
    Call({Text(std::nullopt)});
    EXPECT_EQ(TicketLog(), (std::vector<std::string>{"not a ticket: 登录", ""}));
}

// One call has no argument and the other an integer. Neither may even create the log, unlike a
// null string, which is logged as an empty line.
TEST_F(ExternalAppLogin, CallsWithoutAStringAreIgnored) {
    m_external.m_pOwner = &m_dialog;
    platform::VARIANT number;
    number.vt = VT_I4;
    testing::internal::CaptureStderr();
    Call({});
    Call({number});
    EXPECT_NE(testing::internal::GetCapturedStderr().find("AppLogin"), std::string::npos);
    EXPECT_FALSE(fs::exists(m_dirs.Log("log.txt")));
    EXPECT_TRUE(fs::is_empty(m_cwd.Path()));
}

}  // namespace
