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
#include "launch/GameLaunch.h"
#include "platform/MessageLoop.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace launchtest {

// The launch tests' fixture: the UTF-8 locale, and theApp.m_launchArgs handed to the
// launch as the program does it; afterwards no quit request and no argument text.
template <class Base = testing::Test>
class LaunchFixture : public Base {
protected:
    void SetUp() override {
        ASSERT_NE(setlocale(LC_ALL, "C.UTF-8"), nullptr);
        UseLaunchArgs(theApp.m_launchArgs);
    }
    void TearDown() override {
        platform::ClearQuitRequest();
        theApp.m_launchArgs.clear();
    }
};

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
