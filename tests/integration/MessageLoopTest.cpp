// The run loop's ways in: tasks posted from other threads, and timers.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "platform/MessageLoop.h"
#include "platform/Timer.h"

namespace {

using namespace std::chrono_literals;

// Runs the loop until done() or a second has passed; false on the timeout.
template <typename Done>
bool RunUntil(Done done) {
    platform::ModalLoop loop;
    const auto deadline = std::chrono::steady_clock::now() + 1s;
    const platform::Timer poll(1ms, [&] {
        if (done() || std::chrono::steady_clock::now() >= deadline) loop.Quit();
        return true;
    });
    loop.Run();
    return done();
}

void RunFor(std::chrono::milliseconds time) {
    const auto end = std::chrono::steady_clock::now() + time;
    RunUntil([&] { return std::chrono::steady_clock::now() >= end; });
}

TEST(MessageLoop, TasksPostedFromOtherThreadsRunOnTheLoopsThreadInTheirOrder) {
    const std::thread::id gui = std::this_thread::get_id();
    std::vector<int> ran;
    bool onGuiThread = true;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            platform::Post([&, i] {
                onGuiThread = onGuiThread && std::this_thread::get_id() == gui;
                ran.push_back(i);
            });
    });
    worker.join();
    EXPECT_TRUE(RunUntil([&] { return ran.size() == 3; }));
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(onGuiThread);
}

TEST(MessageLoop, TimerTicksUntilItsTickSaysStopOrItGoes) {
    int ticks = 0;
    const platform::Timer counting(1ms, [&] { return ++ticks < 3; });
    // A tick may end its own timer.
    int ownTicks = 0;
    std::optional<platform::Timer> own;
    own.emplace(1ms, [&] {
        if (++ownTicks == 2) own.reset();
        return true;
    });
    int gone = 0;
    {
        const platform::Timer destroyed(1ms, [&] { return ++gone, true; });
    }
    // Timers may tick late on a loaded machine: wait for the ticks, then look a while longer.
    EXPECT_TRUE(RunUntil([&] { return ticks == 3 && ownTicks == 2; }));
    RunFor(30ms);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(own.has_value());
    EXPECT_EQ(ownTicks, 2);
    EXPECT_EQ(gone, 0);
}

}  // namespace
