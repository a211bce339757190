#include <gtest/gtest.h>

#include "launch/LoginGuard.h"
#include "platform/MessageLoop.h"

namespace {

TEST(LoginGuard, AdmitsOneLoginAtATimeAndNoneOnceTheProgramIsEnding) {
    {
        const launch::LoginGuard first("AppLogin");
        ASSERT_TRUE(first);
        const launch::LoginGuard second("code-callback");
        EXPECT_FALSE(second);
    }
    // A refused guard does not release the one that holds it, and the holder's end does.
    {
        const launch::LoginGuard first("AppLogin");
        { const launch::LoginGuard refused("AppLogin"); }
        EXPECT_FALSE(launch::LoginGuard("AppLogin"));
    }
    EXPECT_TRUE(launch::LoginGuard("AppLogin"));

    platform::PostQuitMessage(16);
    EXPECT_FALSE(launch::LoginGuard("AppLogin"));
    platform::ClearQuitRequest();
}

}  // namespace
