#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <thread>

#include "LaunchTestSupport.h"
#include "launch/LauncherDownload.h"
#include "launch/LauncherTransfer.h"
#include "platform/TextConv.h"
#include "platform/posix/CurlTransport.h"
#include "support/CaseName.h"
#include "support/FileAccessAsUser.h"
#include "support/Files.h"
#include "support/HttpServer.h"
#include "support/LoggingProxy.h"
#include "support/MessageBoxRecorder.h"
#include "support/PortalPaths.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using launch::TransferError;

// The seed is fixed, so equal sizes give equal bytes in each run. The bytes take all values, NUL
// and line ends among them, so a body of some size also shows a copy that stops at a NUL or
// converts line ends.
std::string RandomBody(size_t size) {
    std::mt19937 gen(42);
    std::string s(size, '\0');
    for (char& c : s) c = static_cast<char>(gen());
    return s;
}

// Built on first use and then shared, so the body served and the digest expected of it come from
// the same bytes.
const std::string& Body() {
    static const std::string body = RandomBody(300000);
    return body;
}

class Download : public testing::Test {
protected:
    void SetUp() override { ASSERT_NE(setlocale(LC_ALL, "C.UTF-8"), nullptr); }

    fs::path Target() const { return m_dir / "sorvan_vkr_launch.exe"; }
    std::u16string WideTarget() const { return platform::NarrowToWide(Target().string()); }
    // Retries after a short pause, so that failures that are retried end soon.
    bool Download_() {
        return launchtest::DownloadLauncher(WideTarget(), launch::TransferLimits{},
                                            launch::RetryPolicy{3, std::chrono::milliseconds(20)});
    }
    // Whatever the outcome, the directory holds the launcher or nothing at all.
    std::vector<std::string> DirectoryEntries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(m_dir.Path()))
            names.push_back(e.path().filename().string());
        return names;
    }
    std::u16string OnlyBoxText() const {
        return m_boxes.Calls().size() == 1 ? m_boxes.Calls()[0].text : u"<not one box>";
    }

    testsupport::TempDir m_dir;
    testsupport::MessageBoxRecorder m_boxes;
    testsupport::HttpServer m_cdn;
    // Must stay below m_cdn, whose port it reads: members are initialised in the order they are
    // declared, and destroyed in reverse.
    testsupport::ScopedEnv m_cdnHost{"VARNOSK_CDN_HOST", m_cdn.HostPort().c_str()};
    testsupport::ScopedEnv m_digest{"VARNOSK_LAUNCHER_SHA256",
                                    testsupport::Sha256Hex(Body()).c_str()};
};

TEST_F(Download, MultiChunkBodyIsStoredByteIdenticalAndRunnable) {
    // 300000 bytes in pieces of 8192 make 37 pieces, the last of 5088 bytes, so the file is put
    // together from many parts.
    m_cdn.ServeSlow(testsupport::kLauncherObject, Body(), 8192, std::chrono::milliseconds(1));
    ASSERT_TRUE(Download_());
    EXPECT_EQ(testsupport::ReadFile(Target()), Body());
    const fs::perms perms = fs::status(Target()).permissions();
    EXPECT_NE(perms & fs::perms::owner_exec, fs::perms::none);
    // The exact list also proves that no temporary file stayed beside the launcher.
    EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{"sorvan_vkr_launch.exe"});
    EXPECT_TRUE(m_boxes.Calls().empty());
    const auto requests = m_cdn.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, testsupport::kLauncherObject);
}

TEST_F(Download, RemovesTheTemporaryFileAKilledProgramLeft) {
    // The name has the form of the download's own temporaries: a dot, the target's name, another
    // dot and six characters.
    const fs::path stale = m_dir / ".sorvan_vkr_launch.exe.k1LLed";
    std::ofstream(stale) << "part of an earlier download";
    // A fresh file could belong to a download still running; an hour of age marks this one as
    // abandoned.
    fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::hours(1));
    std::ofstream(m_dir / "notes.txt") << "not ours";
    m_cdn.Serve(testsupport::kLauncherObject, Body());
    ASSERT_TRUE(Download_());
    std::vector<std::string> entries = DirectoryEntries();
    // A directory iterator promises no order, so the names are sorted before they are compared.
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"notes.txt", "sorvan_vkr_launch.exe"}));
}

// What a killed program left is taken over when it is ours and no running owner holds it:
// the first request asks for the rest. The result is the published file in one file,
// whatever the leftover held and whether or not the server sends ranges.
// Holds the lock a running download holds on its temporary file.
class HeldLock {
public:
    explicit HeldLock(const fs::path& file) : m_fd(open(file.c_str(), O_RDONLY | O_CLOEXEC)) {
        flock(m_fd, LOCK_EX);
    }
    ~HeldLock() { close(m_fd); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

private:
    int m_fd;
};

struct LeftoverCase : testsupport::NamedCase {
    std::string left;
    bool locked;        // a running owner still holds it
    bool ranges;        // the server answers a range request with 206
    int requests;       // launcher requests made
    bool askedForRest;  // the first one had a Range header for the leftover's length
};

class Leftover : public Download, public testing::WithParamInterface<LeftoverCase> {};

TEST_P(Leftover, IsResumedWhenOursAndUnlockedAndTheResultIsThePublishedFile) {
    const LeftoverCase& c = GetParam();
    const fs::path left = m_dir / ".sorvan_vkr_launch.exe.k1LLed";
    std::ofstream(left, std::ios::binary) << c.left;
    std::optional<HeldLock> owner;
    if (c.locked) owner.emplace(left);
    if (c.ranges) {
        m_cdn.Serve(testsupport::kLauncherObject, Body());
    } else {
        m_cdn.Handle(testsupport::kLauncherObject, [](const testsupport::HttpRequest&) {
            return testsupport::HttpResponse{200, "application/octet-stream", Body()};
        });
    }
    ASSERT_TRUE(Download_());
    EXPECT_EQ(testsupport::ReadFile(Target()), Body());
    const auto requests = m_cdn.Requests();
    ASSERT_EQ(static_cast<int>(requests.size()), c.requests);
    EXPECT_EQ(requests[0].Header("Range"),
              c.askedForRest ? "bytes=" + std::to_string(c.left.size()) + "-" : "");
    if (requests.size() > 1) {
        EXPECT_EQ(requests[1].Header("Range"), "");
    }
    std::vector<std::string> entries = DirectoryEntries();
    std::sort(entries.begin(), entries.end());
    std::vector<std::string> expected{"sorvan_vkr_launch.exe"};
    // One not taken over is left to the rule for stale ones (a minute unchanged).
    if (!c.askedForRest) expected.insert(expected.begin(), left.filename().string());
    EXPECT_EQ(entries, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Leftover,
    testing::Values(LeftoverCase{"the first part", Body().substr(0, 100000), false, true, 1, true},
                    // The server's file changed since: its digest fails, so once more whole.
                    LeftoverCase{"of another file", std::string(100000, 'x'), false, true, 2, true},
                    LeftoverCase{"held by a running owner", Body().substr(0, 100000), true, true, 1,
                                 false},
                    LeftoverCase{"without ranges", Body().substr(0, 100000), false, false, 1, true},
                    LeftoverCase{"empty", "", false, true, 1, false}),
    testsupport::CaseName{});

TEST_F(Download, FollowsRedirectsAndStoresOnlyTheFinalBody) {
    // The redirect's own body is neither stored nor taken for a refusal.
    m_cdn.Handle(testsupport::kLauncherObject, [&](const testsupport::HttpRequest&) {
        return testsupport::HttpResponse{
            301, "text/html", "<a href=\"/a\">moved</a>", {{"Location", "/a"}}};
    });
    // The first hop names only a path and the second a whole address, so both forms of Location
    // are followed. With the final body that makes the three requests counted below.
    m_cdn.Redirect("/a", m_cdn.Url("/mirror/launcher.exe"), 307);
    m_cdn.Serve("/mirror/launcher.exe", Body());
    ASSERT_TRUE(Download_());
    EXPECT_EQ(testsupport::ReadFile(Target()), Body());
    EXPECT_EQ(m_cdn.TotalRequests(), 3);
}

// Failures: nothing under the launcher name, no temporary file left, and a box naming
// the cause unless the server merely refused.
struct FailureCase : testsupport::NamedCase {
    // Sets the server's answer for the case; it runs after SetUp and before the download.
    std::function<void(testsupport::HttpServer&)> arrange;
    const char16_t* cause;  // part of the box text; null: no box
};

class DownloadFailure : public Download, public testing::WithParamInterface<FailureCase> {};

// The directory must be empty after each kind of failure, while the box depends on the case. Only
// a fragment of the text is compared, so the wording around the cause may change without breaking
// the table.
TEST_P(DownloadFailure, LeavesNothingBehind) {
    const FailureCase& c = GetParam();
    c.arrange(m_cdn);
    EXPECT_FALSE(Download_());
    EXPECT_TRUE(DirectoryEntries().empty());
    if (c.cause == nullptr) {
        EXPECT_TRUE(m_boxes.Calls().empty());
    } else {
        EXPECT_NE(OnlyBoxText().find(c.cause), std::u16string::npos)
            << platform::WideToNarrow(OnlyBoxText());
        EXPECT_EQ(m_boxes.Calls()[0].caption, u"【下载失败】");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DownloadFailure,
    testing::Values(
        FailureCase{"404", [](auto& s) { s.ServeStatus(testsupport::kLauncherObject, 404); },
                    nullptr},
        FailureCase{"500", [](auto& s) { s.ServeStatus(testsupport::kLauncherObject, 500); },
                    nullptr},
        FailureCase{"redirect to 404",
                    [](auto& s) {
                        s.Redirect(testsupport::kLauncherObject, "/gone");
                        s.ServeStatus("/gone", 404);
                    },
                    nullptr},
        FailureCase{"empty 200", [](auto& s) { s.Serve(testsupport::kLauncherObject, ""); },
                    u"空文件。\n"},
        FailureCase{"truncated",
                    [](auto& s) {
                        // 1000 bytes go out under an announced length of 300000, so the connection
                        // ends 299000 bytes short.
                        s.ServeTruncated(testsupport::kLauncherObject, Body().substr(0, 1000),
                                         Body().size());
                    },
                    u"中途断开"},
        FailureCase{"digest mismatch",
                    [](auto& s) {
                        std::string tampered = Body();
                        // Flips the lowest bit of byte 150000. The length stays at 300000, so only
                        // the digest can tell this body from the right one.
                        tampered[tampered.size() / 2] ^= 1;
                        s.Serve(testsupport::kLauncherObject, tampered);
                    },
                    // No detail: the HTTP layer had no failure to describe.
                    u"未通过校验，可能已损坏或被篡改。\n"},
        FailureCase{
            "redirect loop",
            [](auto& s) { s.Redirect(testsupport::kLauncherObject, testsupport::kLauncherObject); },
            u"重定向次数过多"},
        FailureCase{"redirect to a file address",
                    [](auto& s) { s.Redirect(testsupport::kLauncherObject, "file:///etc/passwd"); },
                    u"不支持"}),
    testsupport::CaseName{});

TEST_F(Download, UnreachableServersAreNamedInTheBox) {
    struct Case {
        std::string host;
        std::u16string cause;
    };
    // A port that was just free: nothing listens there.
    const std::string closed = [] {
        // The server lives only inside the lambda. The returned string is made before the server
        // is destroyed, so the address outlives it.
        testsupport::HttpServer gone;
        return gone.HostPort();
    }();
    // The first case fails at connecting, the second at name lookup, because names under .invalid
    // are reserved and never resolve.
    for (const Case& c : {Case{closed, u"无法连接"}, Case{"nonexistent.invalid", u"无法解析"}}) {
        // Boxes add up over the life of the fixture; without this the second round would see two
        // and get the marker text.
        m_boxes.Clear();
        testsupport::ScopedEnv host("VARNOSK_CDN_HOST", c.host.c_str());
        EXPECT_FALSE(Download_()) << c.host;
        EXPECT_NE(OnlyBoxText().find(c.cause), std::u16string::npos)
            << platform::WideToNarrow(OnlyBoxText());
        EXPECT_TRUE(DirectoryEntries().empty());
    }
}

TEST_F(Download, IsRefusedWithoutAValidDigestSetting) {
    m_cdn.Serve(testsupport::kLauncherObject, Body());
    // None of these is the 64 hex digits of a SHA-256 digest: abc123 has six digits, and zz has no
    // hex digit at all.
    for (const char* digest : {"", "  ", "abc123", "zz"}) {
        m_boxes.Clear();
        testsupport::ScopedEnv setting("VARNOSK_LAUNCHER_SHA256", digest);
        EXPECT_FALSE(Download_());
        EXPECT_NE(OnlyBoxText().find(u"VARNOSK_LAUNCHER_SHA256"), std::u16string::npos) << digest;
    }
    // The setting is checked before anything is sent, so the server sees no request although it
    // has a good body ready.
    EXPECT_EQ(m_cdn.TotalRequests(), 0);
    EXPECT_TRUE(DirectoryEntries().empty());
}

TEST_F(Download, AcceptsTheDigestInUpperCase) {
    m_cdn.Serve(testsupport::kLauncherObject, Body());
    std::string upper = testsupport::Sha256Hex(Body());
    // toupper is undefined for negative values other than EOF, hence the step through unsigned
    // char.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    testsupport::ScopedEnv setting("VARNOSK_LAUNCHER_SHA256", upper.c_str());
    EXPECT_TRUE(Download_());
}

TEST_F(Download, UnwritableDirectoryIsReportedAndALaterTrySucceeds) {
    m_cdn.Serve(testsupport::kLauncherObject, Body());
    // Without the write bit the directory can still be listed and entered, but no file can be made
    // in it.
    fs::permissions(m_dir.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    {
        // Permission bits do not hold back root, so the attempt needs an ordinary user's file
        // access to fail when the tests run as root.
        testsupport::FileAccessAsUser asUser;
        EXPECT_FALSE(Download_());
    }
    EXPECT_NE(OnlyBoxText().find(u"无法写入"), std::u16string::npos);
    EXPECT_NE(OnlyBoxText().find(platform::NarrowToWide(Target().string())), std::u16string::npos);
    EXPECT_NE(OnlyBoxText().find(u"Permission denied"), std::u16string::npos)
        << platform::WideToNarrow(OnlyBoxText());

    fs::permissions(m_dir.Path(), fs::perms::owner_all);
    // No box is checked after this try, as m_boxes still holds the one from the failed attempt.
    EXPECT_TRUE(Download_());
    EXPECT_EQ(testsupport::ReadFile(Target()), Body());
}

TEST_F(Download, WriteFailureMidwayRemovesThePartialFile) {
    // A file size limit makes the write fail as a full disk would.
    m_cdn.Serve(testsupport::kLauncherObject, Body());
    // Passing the size limit raises SIGXFSZ, which ends the process by default. Once it is
    // ignored, the write fails with EFBIG instead, and that error's text is what the box is
    // searched for below.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // 65536 bytes of the 300000 fit, so the failure comes with part of the file already written.
    // Only the soft limit is lowered, because a process without privileges cannot raise its hard
    // limit again.
    small.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool ok = Download_();
    // Limit and handler belong to the whole process, so both are put back before the first
    // expectation, whose output may itself go to a file.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_TRUE(DirectoryEntries().empty());
    EXPECT_NE(OnlyBoxText().find(u"File too large"), std::u16string::npos)
        << platform::WideToNarrow(OnlyBoxText());
}

// The download takes the proxy the desktop's settings give for its address, as the page
// does; here only upper-case HTTP_PROXY, which curl alone would leave aside. The CDN's
// name resolves nowhere, so only a request through the proxy can be answered.
TEST_F(Download, GoesThroughTheProxyHttpProxyNamesUnlessNoProxyExemptsTheHost) {
    m_cdn.Serve(testsupport::kLauncherObject, Body());
    // The proxy gets the local server's port, so it can answer for a host name that does not
    // resolve.
    testsupport::LoggingProxy proxy(m_cdn.Port());
    // Takes away proxy settings that the machine running the tests may have, so that they do not
    // decide the route.
    testsupport::ScopedEnv lower("http_proxy", nullptr), all("all_proxy", nullptr),
        none("no_proxy", nullptr), noneUpper("NO_PROXY", nullptr);
    testsupport::ScopedEnv upper("HTTP_PROXY", proxy.Url().c_str());
    {
        testsupport::ScopedEnv host("VARNOSK_CDN_HOST", "cdn.varnosk.test");
        ASSERT_TRUE(Download_()) << platform::WideToNarrow(OnlyBoxText());
    }
    // A request line sent to a proxy carries the whole address, while a direct one carries only
    // the path, so this line shows which way the request went.
    EXPECT_EQ(proxy.RequestLines(),
              std::vector<std::string>{std::string("GET http://cdn.varnosk.test") +
                                       testsupport::kLauncherObject + " HTTP/1.1"});
    EXPECT_EQ(testsupport::ReadFile(Target()), Body());

    fs::remove(Target());
    // The host setting has gone back to the local server's address, which this entry exempts, so
    // the second download goes straight there.
    testsupport::ScopedEnv exempt("no_proxy", "127.0.0.1");
    ASSERT_TRUE(Download_()) << platform::WideToNarrow(OnlyBoxText());
    EXPECT_EQ(proxy.RequestLines().size(), 1u) << "the exempt host was reached through the proxy";
    // One request came through the proxy and one directly, while the proxy's own count stayed at
    // one.
    EXPECT_EQ(m_cdn.RequestCount(testsupport::kLauncherObject), 2);
}

// A disk without room for the launcher: the box says so, where and how much is needed,
// rather than asking the player to try again later.
TEST_F(Download, AFullDiskIsNamedWithItsDirectoryAndTheRoomNeeded) {
    const fs::path small = m_dir / "small";
    fs::create_directory(small);
    if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "cannot mount a 1 MiB tmpfs here (" << std::strerror(errno)
                     << "); the free-space check is not tested";
    struct Unmount {
        const fs::path& dir;
        ~Unmount() { umount2(dir.c_str(), MNT_DETACH); }
    } unmount{small};
    const std::string big = RandomBody(2 << 20);
    testsupport::ScopedEnv digest("VARNOSK_LAUNCHER_SHA256", testsupport::Sha256Hex(big).c_str());
    struct Case {
        const char* name;
        std::function<void()> serve;
        const char16_t* needed;  // null: the server did not say
    };
    const Case cases[] = {
        // Announced: refused before a byte is written.
        {"with a length", [&] { m_cdn.Serve(testsupport::kLauncherObject, big); },
         u"需要 2.0\u00A0MB"},
        // Found only when the disk runs full.
        {"without a length", [&] { m_cdn.ServeUnsized(testsupport::kLauncherObject, big); },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.Clear();
        c.serve();
        EXPECT_FALSE(launchtest::DownloadLauncher(
            platform::NarrowToWide((small / "sorvan_vkr_launch.exe").string()),
            launch::TransferLimits{}, launch::RetryPolicy{3, std::chrono::milliseconds(20)}));
        const std::u16string text = OnlyBoxText();
        const std::string shown = platform::WideToNarrow(text);
        EXPECT_NE(text.find(u"磁盘空间不足"), std::u16string::npos) << shown;
        EXPECT_NE(text.find(platform::NarrowToWide(small.string())), std::u16string::npos) << shown;
        // The space and its unit stay on one line however the box wraps.
        const auto free = text.find(u"可用 ");
        ASSERT_NE(free, std::u16string::npos) << shown;
        const std::u16string figure = text.substr(free + 3, text.find(u'）', free) - free - 3);
        EXPECT_NE(figure.find(u'\u00A0'), std::u16string::npos) << shown;
        EXPECT_EQ(figure.find(u' '), std::u16string::npos) << shown;
        if (c.needed != nullptr) {
            EXPECT_NE(text.find(c.needed), std::u16string::npos) << shown;
        }
        EXPECT_EQ(text.find(u"请稍后重新登录"), std::u16string::npos) << shown;
        EXPECT_TRUE(fs::is_empty(small));
    }
    EXPECT_EQ(m_cdn.RequestCount(testsupport::kLauncherObject), 2)
        << "a full disk is not tried again";
}

// The transfer itself, with test-sized limits.
class Transfer : public Download {
protected:
    // Goes past DownloadLauncher and its retry policy, so the caller sees the result of a single
    // attempt. Each call makes a new transfer that expects the digest of Body().
    launch::TransferResult Run(launch::TransferLimits limits,
                               launch::TransferObserver* observer = nullptr) {
        launch::LauncherTransfer transfer(m_cdn.Url(testsupport::kLauncherObject),
                                          Target().string(), testsupport::Sha256Hex(Body()),
                                          limits);
        return transfer.Run(observer);
    }
};

TEST_F(Transfer, StalledServerTimesOut) {
    m_cdn.ServeStall(testsupport::kLauncherObject, Body().size());
    launch::TransferLimits limits;
    limits.lowSpeedSeconds = 1;
    const auto start = std::chrono::steady_clock::now();
    const launch::TransferResult r = Run(limits);
    EXPECT_EQ(r.error, TransferError::TimedOut);
    // The steady clock is not moved by changes to the system time. The bound is ten times the
    // limit, which leaves room for a slow machine but still fails if the limit is ignored.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_TRUE(DirectoryEntries().empty());
}

TEST_F(Transfer, BodyOverTheCapIsRefusedWithOrWithoutALength) {
    launch::TransferLimits limits;
    // The cap is a third of the body. With a length the excess shows in the headers; without one
    // it shows only by counting the bytes that arrive.
    limits.maxBytes = 100000;
    m_cdn.Serve(testsupport::kLauncherObject, Body());
    EXPECT_EQ(Run(limits).error, TransferError::TooLarge);
    m_cdn.ServeUnsized(testsupport::kLauncherObject, Body());
    EXPECT_EQ(Run(limits).error, TransferError::TooLarge);
    EXPECT_TRUE(DirectoryEntries().empty());

    // The cap is inclusive: 300000 bytes against a cap of 300000 succeed.
    limits.maxBytes = Body().size();
    EXPECT_TRUE(Run(limits).Succeeded());
}

TEST_F(Transfer, ReportsStatusAndProgress) {
    m_cdn.ServeStatus(testsupport::kLauncherObject, 503);
    const launch::TransferResult refused = Run({});
    EXPECT_EQ(refused.error, TransferError::HttpStatus);
    // The result keeps the status for the caller, although a refusal like this shows no box in the
    // failure table above.
    EXPECT_EQ(refused.httpStatus, 503);

    struct Progress : launch::TransferObserver {
        std::uint64_t received = 0, total = 0;
        int calls = 0;
        void OnProgress(std::uint64_t r, std::uint64_t t) override {
            // Keeps only the latest pair, so after the run the fields hold the final report.
            received = r, total = t, ++calls;
        }
    } progress;
    // Pieces of 32768 bytes split the body into ten, 5 ms apart, which gives the transfer time to
    // report more than once.
    m_cdn.ServeSlow(testsupport::kLauncherObject, Body(), 32768, std::chrono::milliseconds(5));
    const launch::TransferResult r = Run({}, &progress);
    ASSERT_TRUE(r.Succeeded());
    EXPECT_EQ(r.bytes, Body().size());
    EXPECT_GT(progress.calls, 1);
    EXPECT_EQ(progress.received, Body().size());
    EXPECT_EQ(progress.total, Body().size());
}

TEST_F(Transfer, CancelFromAnotherThreadStopsAStalledTransfer) {
    m_cdn.ServeStall(testsupport::kLauncherObject, Body().size());
    // Made here rather than through the fixture's Run, because the other thread needs the object
    // while it is running.
    launch::LauncherTransfer transfer(m_cdn.Url(testsupport::kLauncherObject), Target().string(),
                                      testsupport::Sha256Hex(Body()));
    std::thread canceller([&] {
        // Gives the transfer time to reach the stalled body, so that the cancel meets a transfer
        // that is waiting for data.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        transfer.Cancel();
    });
    const launch::TransferResult r = transfer.Run();
    // The thread holds transfer by reference, so it must end before the object does; a thread
    // still joinable at its destruction would end the program.
    canceller.join();
    EXPECT_EQ(r.error, TransferError::Cancelled);
    EXPECT_TRUE(DirectoryEntries().empty());
}

// Without a usable libcurl a transfer fails as a network error that says why, sends nothing
// and writes nothing, on every Run.
TEST_F(Transfer, WithoutTheHttpClientFailsAsANetworkErrorThatSaysWhy) {
    m_cdn.Serve(testsupport::kLauncherObject, Body());
    const struct {
        const char* soname;
        const char* why;
    } cases[] = {
        {"libcurl-not-installed.so.4", "libcurl-not-installed.so.4: cannot open shared object"},
        // A library that is there but is not curl.
        {"libz.so.1", "libz.so.1 has no curl_global_init"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.soname);
        platform::CurlLibrary library(c.soname);
        platform::CurlTransport http(library);
        launch::LauncherTransfer transfer(m_cdn.Url(testsupport::kLauncherObject),
                                          Target().string(), testsupport::Sha256Hex(Body()), {},
                                          http);
        for (int run = 0; run < 2; ++run) {
            const launch::TransferResult r = transfer.Run();
            EXPECT_EQ(r.error, TransferError::Network);
            EXPECT_EQ(r.detail.rfind("cannot load the HTTP client (", 0), 0u) << r.detail;
            EXPECT_NE(r.detail.find(c.why), std::string::npos) << r.detail;
        }
    }
    EXPECT_EQ(m_cdn.RequestCount(testsupport::kLauncherObject), 0);
    EXPECT_TRUE(DirectoryEntries().empty());
}

}  // namespace
