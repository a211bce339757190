#include <gtest/gtest.h>

#include "platform/MessageLoop.h"
#include "ui/LoginGuard.h"

namespace {

TEST(LoginGuard, AdmitsOneLoginAtATimeAndNoneOnceTheProgramIsEnding) {
    {
        const LoginGuard first("AppLogin");
        ASSERT_TRUE(first);
        const LoginGuard second("code-callback");
        EXPECT_FALSE(second);
    }
    // A refused guard does not release the one that holds it, and the holder's end does.
    {
        const LoginGuard first("AppLogin");
        { const LoginGuard refused("AppLogin"); }
        EXPECT_FALSE(LoginGuard("AppLogin"));
    }
    EXPECT_TRUE(LoginGuard("AppLogin"));

    platform::PostQuitMessage(16);
    EXPECT_FALSE(LoginGuard("AppLogin"));
    platform::ClearQuitRequest();
}

}  // namespace
