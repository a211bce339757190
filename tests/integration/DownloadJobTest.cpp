// The launcher download off the GUI thread: retries, cancel, progress, and the GUI
// thread's wait that gives up when the program is closing.

#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <filesystem>
#include <functional>
#include <ostream>
#include <random>

#include "LaunchTestSupport.h"
#include "launch/DownloadJob.h"
#include "launch/LauncherDownload.h"
#include "platform/MessageLoop.h"
#include "platform/TextConv.h"
#include "support/CaseName.h"
#include "support/Files.h"
#include "support/HttpServer.h"
#include "support/MessageBoxRecorder.h"
#include "support/PortalPaths.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using launch::DownloadPhase;
using launch::DownloadSnapshot;
using launch::TransferError;
using Clock = std::chrono::steady_clock;

// The fixed seed gives the same 200000 bytes on every run. They have no repeating pattern, so a
// part joined at the wrong offset changes the content and the comparison with the stored file
// fails.
const std::string& Body() {
    static const std::string body = [] {
        std::mt19937 gen(7);
        std::string s(200000, '\0');
        for (char& c : s) c = static_cast<char>(gen());
        return s;
    }();
    return body;
}

// A view that records what the wait showed it and may act on it.
struct RecordingView : launch::DownloadView {
    std::vector<DownloadSnapshot> shown;
    // Runs inside the wait, while the job is still going, which lets a test mend the server or
    // cancel at a chosen phase. It may stay unset.
    std::function<void(const DownloadSnapshot&)> react;
    void ShowProgress(const DownloadSnapshot& s) override {
        // Stored before react runs, so the snapshot that sets off a change is on record too.
        shown.push_back(s);
        if (react) react(s);
    }
    bool Saw(DownloadPhase phase) const {
        for (const auto& s : shown)
            if (s.phase == phase) return true;
        return false;
    }
};

// GoogleTest builds a new fixture for each test, so the server's request count and the directory's
// contents never carry over from one test to the next.
class DownloadJob : public testing::Test {
protected:
    void SetUp() override { ASSERT_NE(setlocale(LC_ALL, "C.UTF-8"), nullptr); }
    // One of the closing cases posts a quit request. Left standing, it could end the waits of
    // later tests in the same process.
    void TearDown() override { platform::ClearQuitRequest(); }

    fs::path Target() const { return m_dir / "sorvan_vkr_launch.exe"; }
    // Lists every entry, dot files included, so a temporary file left behind shows up as an extra
    // name. The order of a directory listing is unspecified; comparing the result with a list is
    // sound only for one name at most.
    std::vector<std::string> DirectoryEntries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(m_dir.Path()))
            names.push_back(e.path().filename().string());
        return names;
    }
    // The expected digest is that of Body() whatever the server is set to send, which is what
    // makes the altered body in the retry table fail.
    std::unique_ptr<launch::LauncherDownloadJob> MakeJob(launch::RetryPolicy policy) {
        return std::make_unique<launch::LauncherDownloadJob>(
            m_cdn.Url(testsupport::kLauncherObject), Target().string(),
            testsupport::Sha256Hex(Body()), m_limits, policy);
    }

    testsupport::TempDir m_dir;
    testsupport::HttpServer m_cdn;
    launch::TransferLimits m_limits = [] {
        launch::TransferLimits l;
        l.lowSpeedSeconds = 1;  // a stall ends an attempt after a second
        return l;
    }();
    // Two retries after the first attempt make three requests at most, with a pause short enough
    // to keep the table quick.
    static constexpr launch::RetryPolicy kQuickRetries{2, 50ms};
};

TEST_F(DownloadJob, BodyThatBreaksOffOnceIsStoredWholeAfterTheRetry) {
    // The answer promises 200000 bytes and breaks off after 50000, so the first attempt ends as
    // Truncated.
    m_cdn.ServeTruncated(testsupport::kLauncherObject, Body().substr(0, 50000), Body().size());
    // The pause has to last long enough for the view to be shown it and swap the server's answer;
    // otherwise the second attempt would meet the broken one again.
    auto job = MakeJob({3, 300ms});
    RecordingView view;
    // The server mends itself while the job waits to try again.
    view.react = [&](const DownloadSnapshot& s) {
        if (s.phase == DownloadPhase::WaitingToRetry)
            m_cdn.Serve(testsupport::kLauncherObject, Body());
    };
    EXPECT_EQ(launchtest::WaitForDownload(*job, &view), DownloadWaitEnd::Finished);
    const launch::TransferResult r = job->Wait();
    ASSERT_TRUE(r.Succeeded()) << r.detail;
    EXPECT_EQ(testsupport::ReadFile(Target()), Body());
    EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{"sorvan_vkr_launch.exe"});
    EXPECT_EQ(m_cdn.RequestCount(testsupport::kLauncherObject), 2);

    ASSERT_TRUE(view.Saw(DownloadPhase::WaitingToRetry));
    for (const auto& s : view.shown) {
        if (s.phase != DownloadPhase::WaitingToRetry) continue;
        // During the pause the count still names the attempt that failed. It reaches 2 only with
        // the second request, as the last snapshot shows.
        EXPECT_EQ(s.attempt, 1);
        EXPECT_EQ(s.retries, 3);
        EXPECT_EQ(s.lastError, TransferError::Truncated);
    }
    EXPECT_EQ(view.shown.back().phase, DownloadPhase::Finished);
    EXPECT_EQ(view.shown.back().attempt, 2);
}

// After a break the next attempt asks for the rest; whatever the server then answers, the
// stored file is the whole body.
struct ResumeCase : testsupport::NamedCase {
    // What the server does once mended.
    std::function<void(testsupport::HttpServer&)> mend;
    // An empty string stands for a request without the header, one that asks for the whole file.
    std::vector<std::string> ranges;  // the Range header of each request
};

// Answers a request for "bytes=N-" with 206 and the body from N + shift on, labelled as
// such, and 416 from status416 on; anything else with the whole body.
testsupport::HttpHandler Ranged(std::int64_t shift, std::uint64_t status416 = UINT64_MAX) {
    // Captures by value, because the server calls the handler long after Ranged has returned.
    return [=](const testsupport::HttpRequest& r) {
        const std::string range = r.Header("Range");
        if (range.rfind("bytes=", 0) != 0)
            return testsupport::HttpResponse{200, "application/octet-stream", Body()};
        // For "bytes=50000-" stoull reads 50000 and stops at the dash. A shift of -1000 then gives
        // 49000 through unsigned wrap-around, so the requested offset must be no smaller than a
        // negative shift's size.
        const std::uint64_t from = std::stoull(range.substr(6)) + shift;
        // With status416 at 0 every offset is refused; with the default, no offset used here
        // reaches the limit.
        if (from >= status416) return testsupport::HttpResponse{416, "text/plain", ""};
        return testsupport::PartialContent(Body(), from);
    };
}

class DownloadResume : public DownloadJob, public testing::WithParamInterface<ResumeCase> {};

TEST_P(DownloadResume, StoresTheWholeBody) {
    const ResumeCase& c = GetParam();
    m_cdn.ServeTruncated(testsupport::kLauncherObject, Body().substr(0, 50000), Body().size());
    auto job = MakeJob({3, 300ms});
    RecordingView view;
    view.react = [&](const DownloadSnapshot& s) {
        // The same pause may be shown more than once, so mend must leave the server in the same
        // state however often it runs.
        if (s.phase == DownloadPhase::WaitingToRetry) c.mend(m_cdn);
    };
    EXPECT_EQ(launchtest::WaitForDownload(*job, &view), DownloadWaitEnd::Finished);
    const launch::TransferResult r = job->Wait();
    ASSERT_TRUE(r.Succeeded()) << r.detail;
    EXPECT_EQ(testsupport::ReadFile(Target()), Body());
    EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{"sorvan_vkr_launch.exe"});
    std::vector<std::string> ranges;
    for (const testsupport::HttpRequest& request : m_cdn.Requests())
        ranges.push_back(request.Header("Range"));
    // Comparing the whole list checks the number and order of requests as well as their offsets: a
    // needless extra attempt fails here even when the stored file is right.
    EXPECT_EQ(ranges, c.ranges);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DownloadResume,
    testing::Values(
        ResumeCase{"the rest",
                   [](auto& s) { s.Handle(testsupport::kLauncherObject, Ranged(0)); },
                   {"", "bytes=50000-"}},
        // A plain 200 answer: the body from its start, into an emptied file.
        ResumeCase{"the whole body",
                   [](auto& s) { s.ServeSlow(testsupport::kLauncherObject, Body(), 65536, 0ms); },
                   {"", "bytes=50000-"}},
        // The server's range does not begin where the file ends: asked again, whole.
        ResumeCase{"another range",
                   [](auto& s) { s.Handle(testsupport::kLauncherObject, Ranged(-1000)); },
                   {"", "bytes=50000-", ""}},
        ResumeCase{"range not satisfiable",
                   [](auto& s) { s.Handle(testsupport::kLauncherObject, Ranged(0, 0)); },
                   {"", "bytes=50000-", ""}}),
    testsupport::CaseName{});

// How many attempts each kind of failure gets, with two retries allowed.
struct RetryCase : testsupport::NamedCase {
    std::function<void(testsupport::HttpServer&)> arrange;
    TransferError error;
    // The first attempt included: 3 where both retries are used up, 1 where the failure is final
    // at once.
    int requests;
};

class DownloadRetries : public DownloadJob, public testing::WithParamInterface<RetryCase> {};

TEST_P(DownloadRetries, AreBoundedAndOnlyForStallsAndBreaks) {
    const RetryCase& c = GetParam();
    c.arrange(m_cdn);
    auto job = MakeJob(kQuickRetries);
    EXPECT_EQ(launchtest::WaitForDownload(*job, nullptr), DownloadWaitEnd::Finished);
    EXPECT_EQ(job->Wait().error, c.error);
    EXPECT_EQ(m_cdn.RequestCount(testsupport::kLauncherObject), c.requests);
    // Holds after the last failed attempt too: neither the target nor a partly written temporary
    // file may remain.
    EXPECT_TRUE(DirectoryEntries().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, DownloadRetries,
    testing::Values(
        RetryCase{"breaks off",
                  [](auto& s) {
                      s.ServeTruncated(testsupport::kLauncherObject, Body().substr(0, 999),
                                       Body().size());
                  },
                  TransferError::Truncated, 3},
        RetryCase{"stalls",
                  [](auto& s) { s.ServeStall(testsupport::kLauncherObject, Body().size()); },
                  TransferError::TimedOut, 3},
        RetryCase{"404", [](auto& s) { s.ServeStatus(testsupport::kLauncherObject, 404); },
                  TransferError::HttpStatus, 1},
        RetryCase{"503", [](auto& s) { s.ServeStatus(testsupport::kLauncherObject, 503); },
                  TransferError::HttpStatus, 1},
        RetryCase{"digest mismatch",
                  [](auto& s) {
                      // One flipped bit keeps the length right and the status a success, so only
                      // the digest can tell this body from the real one.
                      std::string tampered = Body();
                      tampered[10] ^= 1;
                      s.Serve(testsupport::kLauncherObject, tampered);
                  },
                  TransferError::DigestMismatch, 1}),
    testsupport::CaseName{});

// Both cases run against the same directory and server, so each must leave the directory empty for
// the next one's check to mean anything.
TEST_F(DownloadJob, CancelStopsATransferOrAPauseAndLeavesNothing) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        DownloadPhase cancelIn;
    };
    const Case cases[] = {
        {"while receiving",
         [&] { m_cdn.ServeSlow(testsupport::kLauncherObject, Body(), 4096, 50ms); },
         DownloadPhase::Receiving},
        {"while waiting to retry",
         [&] {
             m_cdn.ServeTruncated(testsupport::kLauncherObject, Body().substr(0, 999),
                                  Body().size());
         },
         DownloadPhase::WaitingToRetry},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        // A cancel that only took effect after the 60 s pause would break the 5 s limit below.
        auto job = MakeJob({3, 60s});
        RecordingView view;
        std::uint64_t receivedAtCancel = 0;
        view.react = [&](const DownloadSnapshot& s) {
            // Snapshots go on arriving after the cancel; the cancelling flag keeps it from being
            // asked for twice.
            if (s.phase != c.cancelIn || s.cancelling) return;
            // Waits for two pieces of 4096 bytes, so that the cancel falls in the middle of a body
            // of 49 pieces and not before the first data.
            if (c.cancelIn == DownloadPhase::Receiving && s.received < 8192) return;
            receivedAtCancel = s.received;
            job->Cancel();
        };
        const auto start = Clock::now();
        EXPECT_EQ(launchtest::WaitForDownload(*job, &view), DownloadWaitEnd::Finished);
        EXPECT_LT(Clock::now() - start, 5s);
        EXPECT_EQ(job->Wait().error, TransferError::Cancelled);
        EXPECT_TRUE(DirectoryEntries().empty());
        if (c.cancelIn == DownloadPhase::Receiving) {
            // The figures moved before the cancel.
            EXPECT_GE(receivedAtCancel, 8192u);
            // Looks at a snapshot from the middle, since the first ones can come before the
            // server's answer has told the size.
            EXPECT_EQ(view.shown[view.shown.size() / 2].total, Body().size());
        }
    }
}

// The download is given up, quietly and promptly, when the run it was started from is
// ending: the main window closing, or a quit request.
struct EndCase : testsupport::NamedCase {
    std::function<void(platform::ModalLoop&)> end;
};

class DownloadWhileClosing : public DownloadJob, public testing::WithParamInterface<EndCase> {};

// The download runs from an idle callback of the outer loop, so its own wait is nested inside
// outer.Run(). The timer fires during that nested wait and ends the run around it; outer.Run() can
// return only once the download has come back.
TEST_P(DownloadWhileClosing, IsCancelledWithoutABox) {
    // 200000 bytes in pieces of 4096 every 100 ms take about 4.9 s. The end comes at 400 ms, well
    // within the transfer, and a download that ran on to its finish would miss the 3 s limit
    // below.
    m_cdn.ServeSlow(testsupport::kLauncherObject, Body(), 4096, 100ms);
    testsupport::MessageBoxRecorder boxes;
    // DownloadLauncher is given neither address nor digest, so the test server and the expected
    // digest reach it through the environment.
    testsupport::ScopedEnv host("VARNOSK_CDN_HOST", m_cdn.HostPort().c_str());
    testsupport::ScopedEnv digest("VARNOSK_LAUNCHER_SHA256",
                                  testsupport::Sha256Hex(Body()).c_str());

    platform::ModalLoop outer;
    // Stays empty until DownloadLauncher returns, which tells a download that never came back from
    // one that returned false.
    std::optional<bool> downloaded;
    Clock::time_point ended;
    // GLib takes a plain function and a pointer, so the std::function is passed by address. Both
    // objects are locals that outlive outer.Run(). G_SOURCE_REMOVE makes each callback run once.
    auto* run = +[](gpointer p) -> gboolean {
        (*static_cast<std::function<void()>*>(p))();
        return G_SOURCE_REMOVE;
    };
    std::function<void()> download = [&] {
        downloaded = launchtest::DownloadLauncher(platform::NarrowToWide(Target().string()),
                                                  m_limits, kQuickRetries);
    };
    std::function<void()> end = [&] {
        GetParam().end(outer);
        // Taken after the end was asked for, so the limit below measures only how long the
        // download needs to give up.
        ended = Clock::now();
    };
    g_idle_add(run, &download);
    g_timeout_add(400, run, &end);
    outer.Run();

    ASSERT_TRUE(downloaded.has_value());
    EXPECT_FALSE(*downloaded);
    EXPECT_LT(Clock::now() - ended, 3s);
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_TRUE(DirectoryEntries().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, DownloadWhileClosing,
    testing::Values(EndCase{"the enclosing run ends", [](platform::ModalLoop& l) { l.Quit(); }},
                    EndCase{"a quit request",
                            [](platform::ModalLoop&) { platform::PostQuitMessage(16); }}),
    testsupport::CaseName{});

}  // namespace
