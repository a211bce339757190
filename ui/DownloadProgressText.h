#pragma once
// The texts of the download progress window: byte counts and speeds as players read
// them, and what the window says in each phase of the job.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "launch/ByteCount.h"
#include "launch/DownloadJob.h"

// The window's title and the heading on its plaque.
inline constexpr std::u16string_view kDownloadHeading = u"下载游戏启动器";

// "512.0 KB/s".
std::u16string FormatSpeed(double bytesPerSecond);
// Whole percent of the total, at most 100; nothing while the total is unknown.
std::optional<int> ProgressPercent(std::uint64_t received, std::uint64_t total);

// "37%", or empty for nothing.
std::u16string FormatPercent(std::optional<int> percent);

// "1.2 MB / 35.0 MB", or "1.2 MB" without a total.
std::u16string ProgressFigures(const launch::DownloadSnapshot& s);
// "45 秒", "3 分 20 秒", "2 小时 5 分": a time left, rounded up to the unit shown last.
std::u16string FormatTimeLeft(double seconds);
// The line under the bar: connecting, the speed (with the time left once the speed is
// steady and the total known), the coming retry, cancelling.
std::u16string ProgressStatus(const launch::DownloadSnapshot& s, std::optional<double> speed,
                              std::chrono::steady_clock::time_point now,
                              std::optional<double> steadySpeed = std::nullopt);
// The heading with the percent and the figures once bytes arrive, or with the coming
// retry.
std::u16string ProgressTitle(const launch::DownloadSnapshot& s);
