/*
 * Pins the texts shown for a download and the speed meter, whose rates have the form the status
 * text takes. The text tests give fixed byte counts and hand-filled snapshots to the formatting
 * functions and compare whole strings, including the no-break space (U+00A0) between number and
 * unit. Time is an argument throughout: a test reads the steady clock once and derives its other
 * moments by adding offsets, so nothing sleeps and the results don't depend on the machine's pace.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "platform/TextConv.h"
#include "support/CaseName.h"
#include "ui/DownloadProgressText.h"
#include "ui/SpeedMeter.h"

namespace {

using namespace std::chrono_literals;
using launch::DownloadPhase;
using launch::DownloadSnapshot;

struct ByteCase : testsupport::NamedCase {
    std::uint64_t bytes;
    const char16_t* text;
};

class ByteCount : public testing::TestWithParam<ByteCase> {};

TEST_P(ByteCount, ReadsInBinaryUnitsWithOneDecimal) {
    EXPECT_EQ(FormatByteCount(GetParam().bytes), GetParam().text);
}

// The shifts need a 64-bit operand: 3 << 29 is one and a half times 2^30, and 5000 << 30 is far
// beyond 32 bits. Plain bytes carry no decimal, and gigabytes are the last unit, so 5000 of them
// stay 5000.0.
INSTANTIATE_TEST_SUITE_P(Table, ByteCount,
                         testing::Values(ByteCase{"none", 0, u"0\u00A0B"},
                                         ByteCase{"just under a kilobyte", 1023, u"1023\u00A0B"},
                                         ByteCase{"one kilobyte", 1024, u"1.0\u00A0KB"},
                                         ByteCase{"one and a half kilobytes", 1536, u"1.5\u00A0KB"},
                                         // Just under a megabyte would round to "1024.0 KB".
                                         ByteCase{"just under a megabyte", 1048575, u"1.0\u00A0MB"},
                                         ByteCase{"megabytes", 36909875, u"35.2\u00A0MB"},
                                         ByteCase{"gigabytes", std::uint64_t{3} << 29,
                                                  u"1.5\u00A0GB"},
                                         ByteCase{"thousands of gigabytes",
                                                  std::uint64_t{5000} << 30, u"5000.0\u00A0GB"}),
                         testsupport::CaseName{});

// The percentage is cut, not rounded: 999 of 1000 is 99.9 and reads 99, so 100 isn't shown before
// the last byte is in. A total of zero means it is unknown and gives no value, and a count past
// the total stays at 100.
TEST(ProgressPercent, IsWholeAndBoundedAndNeedsATotal) {
    EXPECT_EQ(ProgressPercent(5, 0), std::nullopt);
    EXPECT_EQ(ProgressPercent(0, 1000), 0);
    EXPECT_EQ(ProgressPercent(999, 1000), 99);
    EXPECT_EQ(ProgressPercent(1000, 1000), 100);
    EXPECT_EQ(ProgressPercent(2000, 1000), 100);
    // Counts whose product with 100 would overflow.
    EXPECT_EQ(ProgressPercent(std::uint64_t{1} << 62, std::uint64_t{1} << 63), 50);
}

// One snapshot is carried through the phases and each step changes a few fields, so the order of
// the steps matters: a field keeps its value until it is set again.
TEST(ProgressTexts, SayWhatThePhaseIs) {
    const auto now = std::chrono::steady_clock::now();
    DownloadSnapshot s;
    s.retries = 3;
    EXPECT_EQ(ProgressStatus(s, std::nullopt, now), u"正在连接下载服务器…");
    EXPECT_EQ(ProgressTitle(s), u"下载游戏启动器");

    s.phase = DownloadPhase::Receiving;
    s.received = 1536;
    EXPECT_EQ(ProgressStatus(s, std::nullopt, now), u"正在接收数据…");
    EXPECT_EQ(ProgressStatus(s, 524288.0, now), u"下载速度 512.0\u00A0KB/s");
    EXPECT_EQ(ProgressTitle(s), u"下载游戏启动器 (1.5\u00A0KB)");
    s.total = 4096;
    EXPECT_EQ(ProgressFigures(s), u"1.5\u00A0KB / 4.0\u00A0KB");
    // 1536 of 4096 bytes is 37.5 percent, cut to 37. Without a total the title above shows the
    // received count alone.
    EXPECT_EQ(ProgressTitle(s), u"下载游戏启动器 37% (1.5\u00A0KB / 4.0\u00A0KB)");

    // The time left, once the speed is steady.
    s.total = 4096 + 1048576;
    // The bytes left are 4096 + 1048576 - 1536 = 1051136; at 524288 a second that is just over 2
    // seconds, rounded up to 3. The last argument is the steady speed, and the time left is
    // dropped when that is absent or zero, or when the total is unknown.
    EXPECT_EQ(ProgressStatus(s, 524288.0, now, 524288.0), u"下载速度 512.0\u00A0KB/s，剩余约 3 秒");
    EXPECT_EQ(ProgressStatus(s, 524288.0, now), u"下载速度 512.0\u00A0KB/s");
    EXPECT_EQ(ProgressStatus(s, 524288.0, now, 0.0), u"下载速度 512.0\u00A0KB/s");
    s.total = 0;
    EXPECT_EQ(ProgressStatus(s, 524288.0, now, 524288.0), u"下载速度 512.0\u00A0KB/s");
    s.total = 4096;

    // The pause is counted down in whole seconds, rounded up.
    s.phase = DownloadPhase::WaitingToRetry;
    // The last error picks the opening words: a truncated transfer reads as a broken connection, a
    // timeout as a stalled download.
    s.lastError = launch::TransferError::Truncated;
    s.retryAt = now + 1500ms;
    EXPECT_EQ(ProgressStatus(s, std::nullopt, now), u"连接中断，2 秒后重试（1/3）");
    EXPECT_EQ(ProgressTitle(s), u"下载游戏启动器 (等待重试 1/3)");
    s.lastError = launch::TransferError::TimedOut;
    // The retry moment has already passed here, yet the countdown doesn't go below one second.
    s.retryAt = now - 10ms;
    EXPECT_EQ(ProgressStatus(s, std::nullopt, now), u"下载停滞，1 秒后重试（1/3）");

    s.phase = DownloadPhase::Connecting;
    // The text counts retries, not attempts: the second attempt is the first retry of three.
    s.attempt = 2;
    EXPECT_EQ(ProgressStatus(s, std::nullopt, now), u"正在重新连接（第 1 次重试，共 3 次）…");
    // Cancelling wins over the phase, which is still Connecting with a retry under way.
    s.cancelling = true;
    EXPECT_EQ(ProgressStatus(s, std::nullopt, now), u"正在取消下载…");
}

// Rounding comes before the split into units: 3599.5 becomes 3600 and reads as one hour, not as 59
// minutes and 60 seconds. From an hour up seconds aren't shown, so 7201 goes up to 2 hours 1
// minute. The result is held between 1 second and 100 hours, which covers negative and huge input.
TEST(ProgressTexts, TimeLeftIsRoundedUpToItsLastUnit) {
    const struct {
        double seconds;
        const char16_t* text;
    } cases[] = {
        {0.2, u"1 秒"},      {44.1, u"45 秒"},  {60, u"1 分"},          {200, u"3 分 20 秒"},
        {3599.5, u"1 小时"}, {3600, u"1 小时"}, {7500, u"2 小时 5 分"}, {7201, u"2 小时 1 分"},
        {1e12, u"100 小时"}, {-5, u"1 秒"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatTimeLeft(c.seconds), c.text) << c.seconds;
}

TEST(SpeedMeter, IsSteadyOnlyOverItsWholeWindowAtAnEvenRate) {
    const auto t0 = std::chrono::steady_clock::now();
    SpeedMeter even(3s);
    for (int i = 0; i <= 20; ++i) even.Add(t0 + i * 100ms, static_cast<std::uint64_t>(i) * 10000);
    EXPECT_EQ(even.SteadyBytesPerSecond(), std::nullopt) << "two seconds of a three-second window";
    // The same meter goes on to four seconds, so its samples now span the whole window.
    for (int i = 21; i <= 40; ++i) even.Add(t0 + i * 100ms, static_cast<std::uint64_t>(i) * 10000);
    ASSERT_TRUE(even.SteadyBytesPerSecond().has_value());
    EXPECT_NEAR(*even.SteadyBytesPerSecond(), 100000, 1);

    // Three times faster in the newer half: not steady; nor a stall.
    SpeedMeter surge(3s), stall(3s);
    std::uint64_t received = 0;
    // The rate changes at 2.5 seconds, the middle of the last three-second window (1.0 to 4.0):
    // 150000 bytes arrive in its older half and 450000 in its newer one. The other meter's count
    // stops at 200000, reached at 2.0 seconds, so it is flat for the rest.
    for (int i = 0; i <= 40; ++i) {
        surge.Add(t0 + i * 100ms, received);
        stall.Add(t0 + i * 100ms, std::min<std::uint64_t>(received, 200000));
        received += i < 25 ? 10000 : 30000;
    }
    EXPECT_EQ(surge.SteadyBytesPerSecond(), std::nullopt);
    EXPECT_EQ(stall.SteadyBytesPerSecond(), std::nullopt);
}

TEST(SpeedMeter, FollowsTheRecentRateAndFallsToZeroInAStall) {
    SpeedMeter meter(3s);
    const auto t0 = std::chrono::steady_clock::now();
    meter.Add(t0, 0);
    meter.Add(t0 + 400ms, 40000);
    EXPECT_EQ(meter.BytesPerSecond(), std::nullopt) << "too short a span";
    // 100000 bytes a second for four seconds.
    for (int i = 1; i <= 40; ++i) meter.Add(t0 + i * 100ms, static_cast<std::uint64_t>(i) * 10000);
    ASSERT_TRUE(meter.BytesPerSecond().has_value());
    EXPECT_NEAR(*meter.BytesPerSecond(), 100000, 1);
    // Then nothing arrives for longer than the window.
    for (int i = 41; i <= 80; ++i) meter.Add(t0 + i * 100ms, 400000);
    // The window now holds equal counts alone, which gives a measured speed of zero, not a missing
    // one.
    EXPECT_NEAR(*meter.BytesPerSecond(), 0, 1);
    // A new attempt counts from zero again.
    meter.Add(t0 + 8100ms, 1000);
    // The count fell from 400000 to 1000, so the earlier samples no longer apply, and a single new
    // one spans no time.
    EXPECT_EQ(meter.BytesPerSecond(), std::nullopt);
}

}  // namespace
