#pragma once
// The login's launch, run on the GUI loop: SetLaunchArgs stores the argument text, and
// StartGameLauncher takes the launch core's steps in order, showing what the player is
// to see: the download's progress window when the launcher must be fetched
// (DownloadLauncher), the boxes, and after the start (RunLauncher) the runner's verdict;
// then it asks the application to quit with code 16. The steps never wait inside
// themselves: each ends by calling its done, later on the loop or at once. Wait is the
// one place a caller that must return only after the attempt (the page's AppLogin) waits.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "launch/DownloadJob.h"
#include "launch/DownloadRetry.h"
#include "launch/GameLaunch.h"
#include "launch/LauncherTransfer.h"
#include "platform/Timer.h"
#include "ui/DownloadWatch.h"

// The box of notice, when it has a text.
void ShowNotice(const launch::Notice& notice);

class LaunchFlow {
public:
    // Opens the download's progress window for job; nothing when there is no window to
    // show it over.
    using ProgressWindow =
        std::function<std::unique_ptr<launch::DownloadView>(launch::LauncherDownloadJob& job)>;
    struct Limits {
        launch::TransferLimits transfer;
        launch::RetryPolicy retry;
    };

    // launchArgs is theApp.m_launchArgs: SetLaunchArgs is its only writer and
    // StartGameLauncher its only reader. Without progress a download shows nothing.
    explicit LaunchFlow(std::string& launchArgs, ProgressWindow progress = {}, Limits limits = {});
    // Ends a launch under way as Cancel does.
    ~LaunchFlow();
    LaunchFlow(const LaunchFlow&) = delete;
    LaunchFlow& operator=(const LaunchFlow&) = delete;

    // Stores text, converted to the launcher's narrow text, as the argument text.
    void SetLaunchArgs(std::u16string_view text);
    // Stores text that is already narrow.
    void SetLaunchArgs(std::string narrowText);

    // Starts the game launcher with the argument text, from the launcher looked for under
    // programDir: downloads it first when it is missing. Keeps the application running
    // when the download fails or the text lacks an id or an auth_key part (the player is
    // told and may log in again). Refused while another launch runs.
    void StartGameLauncher(const std::u16string& programDir, std::function<void()> done);
    // Downloads the launcher to path; done learns whether the launch may follow.
    void DownloadLauncher(const std::u16string& path, std::function<void(bool)> done);
    // Starts the launcher with argText, writes the launch log, shows the failure box
    // (with the cause on its second line) when the start failed, and posts the quit
    // request. Text without an id and an auth_key part starts nothing: the player is
    // told, the program runs on.
    void RunLauncher(std::u16string_view argText, const std::u16string& programDir,
                     std::function<void()> done);

    bool Running() const { return m_done != nullptr; }
    // Ends what is under way at once: a download is cancelled (quietly), a runner's
    // verdict is not waited for (its start stands).
    void Cancel();
    // Runs the GUI loop until the launch under way has ended. Gives it up (Cancel) when
    // a quit request comes or the run that encloses the wait is ending.
    void Wait();

private:
    void Begin(std::function<void()> done);
    void Download(const std::u16string& path, std::function<void(bool)> then);
    void OnDownloadEnd(DownloadWaitEnd end);
    void Run(const launch::LaunchPlan& plan);
    void EndRunnerWatch();
    // result may be part of m_start: it is read before m_start goes.
    void Conclude(const launch::LaunchResult& result);
    void Finish();

    std::string& m_launchArgs;
    ProgressWindow m_progress;
    Limits m_limits;

    // While a launch runs: its end, and the settings read at its start.
    std::function<void()> m_done;
    launch::LaunchSettings m_settings;
    std::function<void()> m_wake;  // ends Wait's run

    // While the launcher downloads.
    std::unique_ptr<launch::LauncherDownloadJob> m_job;
    std::unique_ptr<launch::DownloadView> m_view;
    std::unique_ptr<DownloadWatch> m_watch;
    std::function<void(bool)> m_afterDownload;

    // While a started runner is watched.
    std::optional<launch::LaunchCommand> m_command;
    std::optional<launch::LaunchStart> m_start;
    std::chrono::steady_clock::time_point m_verdictDue;
    std::unique_ptr<platform::Timer> m_runnerTimer;
};
