#pragma once
// What the launch and download tests share: a program directory and a current directory
// of their own, the test launcher, and reading back what it recorded.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <clocale>

#include "app/LoginApp.h"
#include "launch/DownloadJob.h"
#include "launch/GameLaunch.h"
#include "platform/MessageLoop.h"
#include "support/Files.h"
#include "support/TempDir.h"
#include "ui/DownloadWatch.h"
#include "ui/LaunchFlow.h"

namespace launchtest {

// The launch tests' fixture: the UTF-8 locale, and a launch flow on theApp.m_launchArgs
// as the program has it; afterwards no quit request and no argument text. Its steps
// return once the attempt is over, as the page's AppLogin call does.
template <class Base = testing::Test>
class LaunchFixture : public Base {
protected:
    void SetUp() override { ASSERT_NE(setlocale(LC_ALL, "C.UTF-8"), nullptr); }
    void TearDown() override {
        platform::ClearQuitRequest();
        theApp.m_launchArgs.clear();
    }

    void SetLaunchArgs(std::u16string_view text) { m_flow.SetLaunchArgs(text); }
    void StartGameLauncher(const std::u16string& programDir) {
        m_flow.StartGameLauncher(programDir, {});
        m_flow.Wait();
    }
    void RunLauncher(std::u16string_view argText, const std::u16string& programDir) {
        m_flow.RunLauncher(argText, programDir, {});
        m_flow.Wait();
    }

    LaunchFlow m_flow{theApp.m_launchArgs};
};

// A download of the launcher to path with the settings of the environment, waited for;
// whether the launch may follow.
bool DownloadLauncher(const std::u16string& path, const launch::TransferLimits& limits,
                      const launch::RetryPolicy& policy);

// Runs the GUI loop while watch shows job's progress to view, until it has ended.
DownloadWaitEnd WaitForDownload(launch::LauncherDownloadJob& job, launch::DownloadView* view);

// The test launcher's script text.
std::string RecorderScript();

// Puts the test launcher into dir as the game launcher, runnable.
void InstallRecorder(const std::filesystem::path& dir);

// The arguments the test launcher recorded in dir, once it has run (waits up to 10 s,
// letting the default main context reap children meanwhile).
std::optional<std::vector<std::string>> RecordedArgs(const std::filesystem::path& dir);

// Enters a fresh working directory for the life of the object.
class WorkingDirectory {
public:
    WorkingDirectory();
    ~WorkingDirectory();
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;
    const std::filesystem::path& Path() const { return m_dir.Path(); }

private:
    testsupport::TempDir m_dir;
    std::filesystem::path m_old;
};

}  // namespace launchtest
