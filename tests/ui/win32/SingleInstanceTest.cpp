// One launcher per session: a later start finds the first, asks it forward and gives up.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "platform/MessageLoop.h"
#include "platform/SingleInstance.h"
#include "platform/Timer.h"

namespace {

using namespace std::chrono_literals;

TEST(SingleInstance, ALaterStartAsksTheFirstForwardAndTheClaimGoesWithItsOwner) {
    int asked = 0;
    {
        platform::SingleInstance first;
        ASSERT_TRUE(first.Claim([&](std::uint32_t) { ++asked; }));
        platform::SingleInstance later;
        EXPECT_FALSE(later.Claim([](std::uint32_t) { ADD_FAILURE() << "a later start asked"; }));

        platform::ModalLoop loop;
        int waited = 0;
        const platform::Timer poll(10ms, [&] {
            // Quits at the first tick that sees the request, or at the 201st, about two seconds
            // in, so a request that never comes fails the count below instead of hanging the test.
            if (asked > 0 || ++waited > 200) loop.Quit();
            return true;
        });
        loop.Run();
        EXPECT_EQ(asked, 1);
    }
    // Both earlier objects are destroyed by now, so this claim succeeds only if the first gave its
    // own up.
    platform::SingleInstance next;
    EXPECT_TRUE(next.Claim([](std::uint32_t) {}));
}

}  // namespace
