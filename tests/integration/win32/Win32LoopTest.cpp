// The Win32 run loop's quit rules and its watch of a started process's end.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/MessageLoop.h"
#include "platform/ModulePath.h"
#include "platform/Process.h"
#include "platform/Timer.h"

namespace {

using namespace std::chrono_literals;

class Win32Loop : public testing::Test {
protected:
    // The quit request belongs to the whole process and outlives the run it ended. Left set, it
    // would end the next test's loops as soon as they started.
    void TearDown() override { platform::ClearQuitRequest(); }
};

TEST_F(Win32Loop, AQuitRequestEndsEveryRunInnermostFirstAndLaterOnesAtOnce) {
    std::vector<std::string> order;
    bool innerSawEnclosingEnd = false;
    platform::ModalLoop outer;
    platform::ModalLoop inner;
    const platform::Timer start(10ms, [&] {
        // inner.Run() turns the loop from within this callback, so the timer may come due again
        // before or after the nested run ends. The check keeps inner from being run a second time.
        if (inner.IsRunning() || !order.empty()) return false;
        // Posted before inner runs, so the request is met by the innermost loop while outer is
        // still waiting beneath it.
        platform::Post([&] { platform::PostQuitMessage(16); });
        // Run tells whose end it was: true after the loop's own Quit, false when a quit request
        // ended it.
        const bool quitOfItsOwn = inner.Run();
        innerSawEnclosingEnd = inner.EnclosingRunEnding();
        order.push_back(quitOfItsOwn ? "inner quit" : "inner ended");
        return false;
    });
    const bool outerOwn = outer.Run();
    order.push_back(outerOwn ? "outer quit" : "outer ended");
    EXPECT_EQ(order, (std::vector<std::string>{"inner ended", "outer ended"}));
    EXPECT_TRUE(innerSawEnclosingEnd);
    EXPECT_EQ(platform::QuitRequested(), 16);
    // Nothing ever calls Quit on this loop, so it returns only because the earlier request still
    // stands.
    platform::ModalLoop later;
    EXPECT_FALSE(later.Run());
}

TEST_F(Win32Loop, QuitEndsOnlyItsOwnRun) {
    platform::ModalLoop loop;
    const platform::Timer quit(10ms, [&] {
        loop.Quit();
        return false;
    });
    EXPECT_TRUE(loop.Run());
    EXPECT_FALSE(platform::QuitRequested().has_value());
}

TEST_F(Win32Loop, AStartedProcesssEndIsToldWithItsExitCode) {
    const std::string recorder =
        (std::filesystem::path(platform::GetModuleFileNameW()).parent_path() / "argv_recorder.exe")
            .string();
    const std::string record =
        (std::filesystem::temp_directory_path() / "varnosk-loop-record.txt").string();
    // The record is never read here but must be named: without VARNOSK_RECORD the recorder ends
    // with 100 before it looks at VARNOSK_EXIT_CODE.
    const platform::StartResult started = platform::StartProcess(
        recorder, {recorder}, {"VARNOSK_RECORD=" + record, "VARNOSK_EXIT_CODE=7"});
    ASSERT_GT(started.code, platform::kStartHighestFailure);
    std::optional<int> status;
    platform::WatchChildExit(started.pid, [&](int s) { status = s; });
    // Both the watch and the start's own record, or ten seconds.
    platform::ModalLoop loop;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // The end is reported through the loop, so the test waits inside it and looks every 10 ms. The
    // deadline keeps a lost report from hanging the test; the assertions after Run then show which
    // of the two is missing.
    const platform::Timer poll(10ms, [&] {
        if ((status && started.waitStatus && started.waitStatus->has_value()) ||
            std::chrono::steady_clock::now() > deadline)
            loop.Quit();
        return true;
    });
    loop.Run();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 7);
    // The start's own record of the end, as the launch flow reads it.
    ASSERT_TRUE(started.waitStatus);
    ASSERT_TRUE(started.waitStatus->has_value());
    EXPECT_EQ(**started.waitStatus, 7);
    std::filesystem::remove(record);
}

}  // namespace
