/*
 * Builds the progress window's texts from snapshots and speeds. The functions keep no state and
 * read no clock: the caller passes in now and the speeds. ProgressStatus and ProgressTitle choose
 * by phase and put their lines together from the smaller formatters.
 */
#include "ui/DownloadProgressText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using launch::DownloadPhase;
using launch::DownloadSnapshot;

namespace {

// Widens each char to one UTF-16 unit, which is right only for ASCII such as the digits from
// Number.
std::u16string Ascii(const char* text) {
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

std::u16string Number(long long n) {
    return Ascii(std::to_string(n).c_str());
}

}  // namespace

std::u16string FormatSpeed(double bytesPerSecond) {
    // A negative speed would wrap to a huge unsigned count; the comparison also turns NaN into 0.
    const double clamped = bytesPerSecond > 0 ? bytesPerSecond : 0;
    return FormatByteCount(static_cast<std::uint64_t>(std::llround(clamped))) + u"/s";
}

std::optional<int> ProgressPercent(std::uint64_t received, std::uint64_t total) {
    // Tested first, or 0 of 0 would count as complete. Below the total the fraction is cut off:
    // 999 of 1000 gives 99.
    if (total == 0) return std::nullopt;
    if (received >= total) return 100;
    // In floating point: a byte count times 100 may not fit.
    return static_cast<int>(static_cast<double>(received) * 100 / static_cast<double>(total));
}

std::u16string FormatPercent(std::optional<int> percent) {
    return percent ? Number(*percent) + u"%" : std::u16string();
}

std::u16string ProgressFigures(const DownloadSnapshot& s) {
    std::u16string text = FormatByteCount(s.received);
    if (s.total > 0) text += u" / " + FormatByteCount(s.total);
    return text;
}

// Limited to 1 to 359999 seconds, so 0.2 shows as 1 秒 and the longest estimate as 100 小时.
std::u16string FormatTimeLeft(double seconds) {
    // Past a few days an estimate says nothing more.
    const long long whole = static_cast<long long>(std::ceil(std::clamp(seconds, 1.0, 359999.0)));
    if (whole < 60) return Number(whole) + u" 秒";
    if (whole < 3600) {
        const long long minutes = whole / 60, rest = whole % 60;
        return Number(minutes) + u" 分" + (rest > 0 ? u" " + Number(rest) + u" 秒" : u"");
    }
    // Rounded up to minutes before the hours are split off: 7141 seconds become 120 minutes and
    // show as 2 小时, not as 1 小时 60 分.
    const long long minutes = (whole + 59) / 60;
    return Number(minutes / 60) + u" 小时" +
           (minutes % 60 > 0 ? u" " + Number(minutes % 60) + u" 分" : u"");
}

std::u16string ProgressStatus(const DownloadSnapshot& s, std::optional<double> speed,
                              std::chrono::steady_clock::time_point now,
                              std::optional<double> steadySpeed) {
    // Goes before the phase, which may still be any of them while the job winds down.
    if (s.cancelling) return u"正在取消下载…";
    switch (s.phase) {
        case DownloadPhase::Connecting:
            // attempt counts the first try as 1, so attempt 3 is shown as retry 2.
            if (s.attempt <= 1) return u"正在连接下载服务器…";
            return u"正在重新连接（第 " + Number(s.attempt - 1) + u" 次重试，共 " +
                   Number(s.retries) + u" 次）…";
        case DownloadPhase::Receiving: {
            if (!speed) return u"正在接收数据…";
            std::u16string text = u"下载速度 " + FormatSpeed(*speed);
            // The estimate divides by the steady speed, not the one displayed. Requiring total
            // above received rules out an unknown total and keeps the unsigned subtraction from
            // wrapping; 1000000 bytes left at 5000 a second give 200 seconds, 3 分 20 秒.
            if (steadySpeed && *steadySpeed > 0 && s.total > s.received)
                text += u"，剩余约 " +
                        FormatTimeLeft(static_cast<double>(s.total - s.received) / *steadySpeed);
            return text;
        }
        case DownloadPhase::WaitingToRetry: {
            const auto left = std::chrono::ceil<std::chrono::seconds>(s.retryAt - now).count();
            const std::u16string cause =
                s.lastError == launch::TransferError::TimedOut ? u"下载停滞" : u"连接中断";
            // A wait already over still shows 1 second, not 0 or less. attempt is the one that
            // failed, so it equals the number of the coming retry.
            return cause + u"，" + Number(left > 1 ? left : 1) + u" 秒后重试（" +
                   Number(s.attempt) + u"/" + Number(s.retries) + u"）";
        }
        case DownloadPhase::Finished:
            break;
    }
    return u"下载结束";
}

std::u16string ProgressTitle(const DownloadSnapshot& s) {
    std::u16string title(kDownloadHeading);
    if (s.phase == DownloadPhase::WaitingToRetry)
        return title + u" (等待重试 " + Number(s.attempt) + u"/" + Number(s.retries) + u")";
    if (s.phase != DownloadPhase::Receiving) return title;
    // Without a total the percent is left out and only the received bytes follow the heading.
    if (const std::optional<int> percent = ProgressPercent(s.received, s.total))
        title += u" " + FormatPercent(percent);
    return title + u" (" + ProgressFigures(s) + u")";
}
