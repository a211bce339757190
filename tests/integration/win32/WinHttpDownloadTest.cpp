// The launcher's download logic (the same as on Linux) over the WinHTTP transport,
// against a real server on 127.0.0.1.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "launch/LauncherTransfer.h"
#include "platform/Sha256.h"
#include "support/CaseName.h"
#include "support/HttpServer.h"

namespace {

namespace fs = std::filesystem;
using launch::TransferError;

std::string DigestOf(const std::string& data) {
    platform::Sha256 sha;
    sha.Update(data.data(), data.size());
    return sha.HexDigest();
}

// Gives size + 2 bytes, so Body(700'000) has 700,002. The shift by i >> 8 makes each block of 256
// differ from the one before: byte 0 is 0, byte 256 is 1792 + 1, which is 1 as a char. A block
// written in its neighbour's place therefore changes the content.
std::string Body(std::size_t size) {
    std::string body(size, '\0');
    for (std::size_t i = 0; i < size; ++i) body[i] = static_cast<char>(i * 7 + (i >> 8));
    return "MZ" + body;
}

class WinHttpDownload : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // A parameterised test has a slash in its name, which would make a nested directory of it.
        std::string name = std::string(info->name());
        for (char& c : name)
            if (c == '/') c = '-';
        m_dir = fs::temp_directory_path() /
                ("varnosk-http-" + name + "-" + std::to_string(GetCurrentProcessId()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }
    std::string Target() const { return (m_dir / "sorvan_vkr_launch.exe").string(); }
    std::string TargetContent() const {
        std::ifstream in(Target(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Nothing but the target (when there is one) is left in the directory.
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir))
            if (entry.path().filename() != "sorvan_vkr_launch.exe")
                names.push_back(entry.path().filename().string());
        return names;
    }

    testsupport::HttpServer m_server;
    fs::path m_dir;
};

// Keeps every count it is told but only the last total, so a test can check where the progress
// ended.
struct Progress : launch::TransferObserver {
    std::vector<std::uint64_t> received;
    std::uint64_t total = 0;
    void OnProgress(std::uint64_t r, std::uint64_t t) override {
        received.push_back(r);
        total = t;
    }
};

TEST_F(WinHttpDownload, AVerifiedBodyBecomesTheLauncherThroughARedirect) {
    const std::string body = Body(700'000);
    m_server.Serve("/f.exe", body);
    m_server.Redirect("/old", "/f.exe");
    launch::LauncherTransfer transfer(m_server.Url("/old"), Target(), DigestOf(body), {},
                                      platform::HttpTransport::System());
    Progress progress;
    const launch::TransferResult result = transfer.Run(&progress);
    ASSERT_TRUE(result.Succeeded()) << static_cast<int>(result.error) << " " << result.detail;
    // The status is that of the last answer, not the redirect's.
    EXPECT_EQ(result.httpStatus, 200);
    EXPECT_EQ(result.bytes, body.size());
    EXPECT_EQ(TargetContent(), body);
    EXPECT_TRUE(Leftovers().empty());
    ASSERT_FALSE(progress.received.empty());
    // The last report must cover the whole body, all 700,002 bytes; a progress display would
    // otherwise stop short of the end.
    EXPECT_EQ(progress.received.back(), body.size());
    EXPECT_EQ(progress.total, body.size());
    EXPECT_EQ(m_server.RequestCount("/old"), 1);
    ASSERT_EQ(m_server.RequestCount("/f.exe"), 1);
    // A first run has nothing to resume, so it asks for the file without a range.
    EXPECT_EQ(m_server.Requests().back().Header("range"), "");
}

// One row of the fault table: how the server misbehaves, and the error and last HTTP status the
// transfer must report. serve is a plain function pointer, so the lambdas in the table can't
// capture anything.
struct FaultCase : testsupport::NamedCase {
    void (*serve)(testsupport::HttpServer&);
    TransferError error;
    long status;
    launch::TransferLimits limits;
};

launch::TransferLimits Limits(std::uint64_t maxBytes, long lowSpeedSeconds) {
    launch::TransferLimits limits;
    limits.maxBytes = maxBytes;
    limits.lowSpeedSeconds = lowSpeedSeconds;
    return limits;
}

// No body here has the digest the test asks for, so a row passes only if its own fault is found
// first. The size limit is tried both ways: 5,002 bytes announced against 1,000 allowed, and the
// same body without a length, where only counting what arrives can tell. The stalled row sets one
// second to keep the wait short, with a size limit of 268,435,456 bytes that can't interfere.
// Empty braces leave the limits at their defaults.
const FaultCase kFaults[] = {
    {"refused answer",
     [](auto& s) { s.ServeStatus("/f.exe", 404); },
     TransferError::HttpStatus,
     404,
     {}},
    {"wrong digest",
     [](auto& s) { s.Serve("/f.exe", "MZ not the launcher"); },
     TransferError::DigestMismatch,
     200,
     {}},
    {"empty body", [](auto& s) { s.Serve("/f.exe", ""); }, TransferError::Empty, 200, {}},
    {"cut body",
     [](auto& s) { s.ServeTruncated("/f.exe", "MZhalf", 1000); },
     TransferError::Truncated,
     200,
     {}},
    {"stalled server", [](auto& s) { s.ServeStall("/f.exe", 1000); }, TransferError::TimedOut, 200,
     Limits(256 << 20, 1)},
    {"announced too large", [](auto& s) { s.Serve("/f.exe", Body(5000)); }, TransferError::TooLarge,
     200, Limits(1000, 30)},
    {"unsized and too large", [](auto& s) { s.ServeUnsized("/f.exe", Body(5000)); },
     TransferError::TooLarge, 200, Limits(1000, 30)},
    {"redirect loop",
     [](auto& s) {
         // The two addresses send the client back and forth, so only a cap on redirects ends the
         // transfer; the status stays that of the last redirect, 302.
         s.Redirect("/f.exe", "/a");
         s.Redirect("/a", "/f.exe");
     },
     TransferError::TooManyRedirects,
     302,
     {}},
    {"redirect elsewhere than http",
     [](auto& s) { s.Redirect("/f.exe", "ftp://127.0.0.1/f.exe"); },
     TransferError::UnsupportedAddress,
     302,
     {}},
};

class WinHttpFault : public WinHttpDownload, public testing::WithParamInterface<FaultCase> {};

TEST_P(WinHttpFault, LeavesNoLauncherAndSaysWhy) {
    GetParam().serve(m_server);
    launch::LauncherTransfer transfer(m_server.Url("/f.exe"), Target(), DigestOf("expected"),
                                      GetParam().limits, platform::HttpTransport::System());
    const launch::TransferResult result = transfer.Run();
    EXPECT_EQ(result.error, GetParam().error) << result.detail;
    EXPECT_EQ(result.httpStatus, GetParam().status);
    EXPECT_FALSE(fs::exists(Target()));
    // A truncated transfer may keep what it has got so that the next Run can resume; after the
    // other faults nothing may remain.
    if (result.error != TransferError::Truncated) {
        EXPECT_TRUE(Leftovers().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, WinHttpFault, testing::ValuesIn(kFaults), testsupport::CaseName());

TEST_F(WinHttpDownload, ARefusedConnectionIsAConnectFailure) {
    std::string url;
    {
        // The server lives just long enough to give an address with a real port; after this block
        // nobody listens there.
        testsupport::HttpServer gone;
        url = gone.Url("/f.exe");
    }
    launch::LauncherTransfer transfer(url, Target(), DigestOf("x"), {},
                                      platform::HttpTransport::System());
    EXPECT_EQ(transfer.Run().error, TransferError::ConnectFailed);
    EXPECT_FALSE(fs::exists(Target()));
}

TEST_F(WinHttpDownload, ABrokenOffTransferResumesWithTheRest) {
    const std::string body = Body(300'000);
    const std::size_t cut = 120'000;
    // Announces 300,002 bytes but sends the first 120,000 and breaks off.
    m_server.ServeTruncated("/f.exe", body.substr(0, cut), body.size());
    launch::LauncherTransfer transfer(m_server.Url("/f.exe"), Target(), DigestOf(body), {},
                                      platform::HttpTransport::System());
    const launch::TransferResult first = transfer.Run();
    ASSERT_EQ(first.error, TransferError::Truncated) << first.detail;
    // The same transfer object has to be run again, since it is the one that knows how much was
    // kept.
    ASSERT_EQ(transfer.Resumable(), cut);
    EXPECT_FALSE(fs::exists(Target()));

    // Takes the place of the truncated answer. Anything but "bytes=120000-" gets a 400, so the
    // second run can succeed only by asking for exactly the missing part.
    m_server.Handle("/f.exe", [&](const testsupport::HttpRequest& request) {
        if (request.Header("range") != "bytes=" + std::to_string(cut) + "-")
            return testsupport::HttpResponse{400, "text/plain", ""};
        return testsupport::PartialContent(body, cut);
    });
    const launch::TransferResult second = transfer.Run();
    ASSERT_TRUE(second.Succeeded()) << static_cast<int>(second.error) << " " << second.detail;
    // 206 is the status for partial content, so the rest was fetched and not the whole file again.
    EXPECT_EQ(second.httpStatus, 206);
    EXPECT_EQ(TargetContent(), body);
    EXPECT_TRUE(Leftovers().empty());
}

TEST_F(WinHttpDownload, AResumeAnsweredWithTheWholeBodyStartsOver) {
    const std::string body = Body(50'000);
    m_server.ServeTruncated("/f.exe", body.substr(0, 1000), body.size());
    launch::LauncherTransfer transfer(m_server.Url("/f.exe"), Target(), DigestOf(body), {},
                                      platform::HttpTransport::System());
    ASSERT_EQ(transfer.Run().error, TransferError::Truncated);
    m_server.Serve("/f.exe", body);  // ignores the range: 200 with everything
    // The 1,000 bytes kept from the first run must be dropped here. Appending the full answer to
    // them would give 51,002 bytes instead of 50,002, and the digest would not match.
    const launch::TransferResult second = transfer.Run();
    ASSERT_TRUE(second.Succeeded()) << static_cast<int>(second.error) << " " << second.detail;
    EXPECT_EQ(TargetContent(), body);
    // Shows that the resume was really asked for, and that starting over was the reaction to the
    // server's 200.
    EXPECT_EQ(m_server.Requests().back().Header("range"), "bytes=1000-");
}

}  // namespace
