#include "ui/LaunchFlow.h"

#include <cstdio>

#include "launch/LauncherDownload.h"
#include "launch/RunnerParts.h"
#include "platform/Diagnostics.h"
#include "platform/MessageBox.h"
#include "platform/MessageLoop.h"
#include "platform/TextConv.h"

namespace {

constexpr std::chrono::milliseconds kRunnerTick{20};
constexpr std::chrono::milliseconds kWaitTick{100};

// What a download came to, for support: sizes and the reason.
void LogDownloadResult(const launch::TransferResult& r) {
    if (r.Succeeded()) {
        platform::Diagnose("download done: " + std::to_string(r.bytes) +
                           " bytes received, digest verified");
        return;
    }
    std::string line = std::string("download failed: ") + launch::TransferErrorName(r.error);
    if (r.httpStatus != 0) line += ", HTTP " + std::to_string(r.httpStatus);
    line += ", " + std::to_string(r.bytes) + " bytes received";
    if (r.error == launch::TransferError::NoSpace)
        line += ", " + std::to_string(r.bytesNeeded) + " bytes needed, " +
                std::to_string(r.bytesFree) + " free";
    if (r.fileError != 0) line += ", errno " + std::to_string(r.fileError);
    if (!r.detail.empty()) line += " (" + r.detail + ")";
    platform::Diagnose(line);
}

}  // namespace

void ShowNotice(const launch::Notice& notice) {
    if (notice.text.empty()) return;
    platform::MessageBoxW(nullptr, notice.text, notice.caption,
                          MB_OK | (notice.isError ? MB_ICONERROR : 0));
}

LaunchFlow::LaunchFlow(std::string& launchArgs, ProgressWindow progress, Limits limits)
    : m_launchArgs(launchArgs), m_progress(std::move(progress)), m_limits(limits) {}

LaunchFlow::~LaunchFlow() {
    if (!Running()) return;
    // Whoever was to hear of the end is going too.
    m_done = [] {};
    Cancel();
}

void LaunchFlow::SetLaunchArgs(std::u16string_view text) {
    m_launchArgs = platform::WideToNarrow(text);
}

void LaunchFlow::SetLaunchArgs(std::string narrowText) {
    m_launchArgs = std::move(narrowText);
}

void LaunchFlow::Begin(std::function<void()> done) {
    m_done = done ? std::move(done) : [] {};
    m_settings = launch::ReadLaunchSettings();
}

void LaunchFlow::StartGameLauncher(const std::u16string& programDir, std::function<void()> done) {
    if (Running()) {
        platform::Warn("varnosk: a launch is already under way\n");
        return;
    }
    Begin(std::move(done));
    // Refused before a download that could never be used.
    const auto plan = launch::PlanLaunch(m_launchArgs, programDir);
    if (!plan) {
        ShowNotice(plan.Error());
        return Finish();
    }
    if (plan->launcherPresent) return Run(*plan);
    launch::MakeLauncherDir(*plan);
    Download(plan->launcherPath, [this, plan = *plan](bool downloaded) {
        if (downloaded) return Run(plan);
        Finish();
    });
}

void LaunchFlow::DownloadLauncher(const std::u16string& path, std::function<void(bool)> done) {
    if (Running()) return;
    auto downloaded = std::make_shared<bool>(false);
    Begin([done = std::move(done), downloaded] {
        if (done) done(*downloaded);
    });
    Download(path, [this, downloaded](bool ok) {
        *downloaded = ok;
        Finish();
    });
}

void LaunchFlow::RunLauncher(std::u16string_view argText, const std::u16string& programDir,
                             std::function<void()> done) {
    if (Running()) return;
    Begin(std::move(done));
    const auto plan = launch::PlanLaunch(platform::WideToNarrow(argText), programDir);
    if (!plan) {
        ShowNotice(plan.Error());
        return Finish();
    }
    Run(*plan);
}

void LaunchFlow::Download(const std::u16string& path, std::function<void(bool)> then) {
    auto job = launch::PrepareDownload(m_settings, path, m_limits.transfer, m_limits.retry);
    if (!job) {
        platform::Diagnose("download refused: " +
                           platform::WideToNarrow(job.Error().text, "UTF-8"));
        ShowNotice(job.Error());
        return then(false);
    }
    platform::Diagnose("download start: " + LauncherDownloadUrl(m_settings.cdnOrigin) + " to " +
                       platform::WideToNarrow(path, "UTF-8"));
    m_job = std::move(*job);
    m_afterDownload = std::move(then);
    if (m_progress) m_view = m_progress(*m_job);
    m_watch = std::make_unique<DownloadWatch>(*m_job, m_view.get(),
                                              [this](DownloadWaitEnd end) { OnDownloadEnd(end); });
}

void LaunchFlow::OnDownloadEnd(DownloadWaitEnd end) {
    const launch::TransferResult result = m_job->Wait();
    // The progress window goes before any box.
    m_view.reset();
    m_job.reset();
    const std::function<void(bool)> then = std::move(m_afterDownload);
    m_afterDownload = nullptr;
    LogDownloadResult(result);
    // Given up because the program is closing: nothing to tell.
    if (end == DownloadWaitEnd::Interrupted) return then(false);
    const launch::DownloadOutcome outcome = launch::JudgeDownload(result);
    if (!outcome) ShowNotice(outcome.Error());
    then(outcome.Ok());
}

void LaunchFlow::Run(const launch::LaunchPlan& plan) {
    m_command = launch::ComposeLaunch(plan, m_settings);
    // A runner without the launcher's part would end at once, maybe successfully: its
    // start would pass for a launch. Nothing is started.
    if (const auto missing = launch::MissingRunnerPart(*m_command))
        return Conclude({platform::kStartBadFormat, *missing});
    m_start = launch::StartLaunchCommand(*m_command);
    if (!m_start->runner || !m_start->runner->waitStatus) return Conclude(m_start->result);
    // A runner that cannot run the launcher says so by ending at once.
    m_verdictDue = std::chrono::steady_clock::now() + launch::kRunnerVerdictTime;
    m_runnerTimer = std::make_unique<platform::Timer>(kRunnerTick, [this] {
        if (m_start->runner->waitStatus->has_value() ||
            std::chrono::steady_clock::now() >= m_verdictDue || platform::QuitRequested())
            EndRunnerWatch();
        return true;
    });
}

void LaunchFlow::EndRunnerWatch() {
    m_runnerTimer.reset();
    const std::optional<int> status = *m_start->runner->waitStatus;
    platform::Diagnose("runner verdict: " +
                       (status ? "ended with wait status " + std::to_string(*status)
                               : std::string("still running when the verdict was due")));
    Conclude(launch::JudgeRunner(*m_command, *m_start, status));
}

void LaunchFlow::Conclude(const launch::LaunchResult& result) {
    // The log is written before the box, and the quit request follows the box.
    launch::LogLaunch(*m_command, result);
    const bool started = result.code > platform::kStartHighestFailure;
    platform::Diagnose(std::string(started ? "launch started" : "launch failed") + ": result " +
                       std::to_string(result.code) + ", " + m_command->commandLine +
                       (result.cause.empty()
                            ? std::string()
                            : " (" + platform::WideToNarrow(result.cause, "UTF-8") + ")"));
    if (const auto outcome = launch::LaunchOutcome(result); !outcome) ShowNotice(outcome.Error());
    platform::PostQuitMessage(kLaunchQuitCode);
    m_command.reset();
    m_start.reset();
    Finish();
}

void LaunchFlow::Cancel() {
    if (m_watch && m_watch->Running()) return m_watch->Interrupt();
    if (m_runnerTimer) EndRunnerWatch();
}

void LaunchFlow::Finish() {
    m_watch.reset();
    const std::function<void()> done = std::move(m_done);
    m_done = nullptr;
    if (m_wake) m_wake();
    done();
}

void LaunchFlow::Wait() {
    if (!Running()) return;
    platform::ModalLoop loop;
    m_wake = [&loop] { loop.Quit(); };
    {
        const platform::Timer watch(kWaitTick, [this, &loop] {
            if (loop.EnclosingRunEnding()) Cancel();
            return true;
        });
        loop.Run();
    }
    m_wake = nullptr;
    // A quit request ended the run before the launch did.
    if (Running()) Cancel();
}
