/*
 * Prepares the launcher download from the settings and turns the result of a finished one into a
 * box for the player. PrepareDownload builds a job only when the configured digest has the right
 * form, so that there is something to verify the file against. JudgeDownload reads the result
 * afterwards: success passes, two errors stay silent, and the rest go through Describe, which
 * joins the cause with the detail the transfer left.
 */
#include "launch/LauncherDownload.h"

#include "launch/ByteCount.h"
#include "platform/AsciiText.h"
#include "platform/SystemError.h"
#include "platform/TextConv.h"

namespace {

constexpr const char* kLauncherObject = "/halvexdir/vkr_web/sorvan_vkr_launch_1.exe";

using launch::TransferError;

std::u16string Cause(const launch::TransferResult& r) {
    switch (r.error) {
        case TransferError::NameNotResolved:
            return u"无法解析下载服务器的地址";
        case TransferError::ConnectFailed:
            return u"无法连接到下载服务器";
        case TransferError::TimedOut:
            return u"下载服务器响应超时";
        case TransferError::ConnectionReset:
            return u"与下载服务器的连接被中断";
        case TransferError::Truncated:
            return u"下载未完成，连接中途断开";
        case TransferError::TooManyRedirects:
            return u"下载服务器的重定向次数过多";
        case TransferError::UnsupportedAddress:
            return u"下载地址无效或被重定向到不支持的地址";
        case TransferError::Certificate:
            return u"下载服务器的安全证书未通过验证";
        case TransferError::Empty:
            return u"下载服务器返回了空文件";
        case TransferError::TooLarge:
            return u"下载的文件超过了允许的大小";
        case TransferError::DigestMismatch:
            return u"下载的文件未通过校验，可能已损坏或被篡改";
        case TransferError::File:
            return u"无法写入游戏启动器文件";
        case TransferError::Cancelled:
            return u"下载已取消";
        // Network ends up here. HttpStatus and NoSpace do not get this far, since JudgeDownload
        // and Describe handle them earlier.
        default:
            return u"下载时发生网络错误";
    }
}

// Waiting does not help a full disk: the player is told where room is needed, and how much.
std::u16string DescribeNoSpace(const launch::TransferResult& r) {
    // For this error the detail is the target's directory, put there by LauncherTransfer::Settle.
    std::u16string text = u"下载游戏启动器失败：磁盘空间不足（" + platform::NarrowToWide(r.detail);
    // Zero bytesNeeded means the size was not known; the text then gives only the free space,
    // after a colon instead of a comma.
    if (r.bytesNeeded > 0) text += u"：需要 " + FormatByteCount(r.bytesNeeded);
    text += (r.bytesNeeded > 0 ? u"，可用 " : u"：可用 ") + FormatByteCount(r.bytesFree);
    text += u"）。\n请腾出磁盘空间后重新登录。";
    return text;
}

// The cause for the player, then what the HTTP layer or the file system said.
std::u16string Describe(const launch::TransferResult& r) {
    if (r.error == TransferError::NoSpace) return DescribeNoSpace(r);
    std::u16string detail;
    // A file error carries the target path in detail and the reason as a code in fileError, so the
    // two are joined here. Other errors bring at most a ready description.
    if (r.error == TransferError::File) {
        detail = platform::NarrowToWide(r.detail) + u"：" +
                 platform::NarrowToWide(platform::ErrorText(r.fileError), "UTF-8");
    } else {
        detail = platform::NarrowToWide(r.detail, "UTF-8");
    }
    std::u16string text = u"下载游戏启动器失败：";
    text += Cause(r);
    if (!detail.empty()) text += u"（" + detail + u"）";
    text += u"。\n请稍后重新登录。";
    return text;
}

launch::Notice Box(std::u16string text) {
    return {std::move(text), kDownloadFailureCaption, true};
}

}  // namespace

namespace launch {

bool IsSha256Hex(std::string_view digest) {
    if (digest.size() != 64) return false;
    for (char c : digest)
        if (!platform::IsAsciiHexDigit(c)) return false;
    return true;
}

platform::Result<std::unique_ptr<LauncherDownloadJob>, Notice> PrepareDownload(
    const LaunchSettings& settings, const std::u16string& path, const TransferLimits& limits,
    const RetryPolicy& policy) {
    const std::string& digest = settings.launcherSha256;
    // An empty digest would fail IsSha256Hex too; it is tested first so that the player reads that
    // no value is configured, not that it is malformed.
    if (digest.empty())
        return platform::Fail(
            Box(u"没有配置游戏启动器的校验值（VARNOSK_LAUNCHER_SHA256），不能下载未经校验的程序。"
                u"\n请联系游戏客服或重新安装。"));
    if (!IsSha256Hex(digest))
        return platform::Fail(
            Box(u"游戏启动器的校验值（VARNOSK_LAUNCHER_SHA256）无效：应为 64 位十六进制数。"));
    return std::make_unique<LauncherDownloadJob>(LauncherDownloadUrl(settings.cdnOrigin),
                                                 platform::WideToNarrow(path), digest, limits,
                                                 policy);
}

DownloadOutcome JudgeDownload(const TransferResult& result) {
    if (result.Succeeded()) return {};
    // A refused answer and the player's own cancel stay quiet: the player is still on
    // the portal and may log in again.
    if (result.error == TransferError::HttpStatus || result.error == TransferError::Cancelled)
        return platform::Fail(Notice{{}, kDownloadFailureCaption});
    return platform::Fail(Box(Describe(result)));
}

}  // namespace launch

std::string LauncherDownloadUrl(const std::string& cdnOrigin) {
    return cdnOrigin + kLauncherObject;
}
