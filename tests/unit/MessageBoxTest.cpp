/*
 * Checks that message boxes go to the installed hook, that a recorder puts the earlier hook back
 * when it ends, and that a pending quit suppresses the box.
 */
#include <gtest/gtest.h>

#include "platform/MessageBox.h"
#include "platform/MessageLoop.h"
#include "support/MessageBoxRecorder.h"

namespace {

TEST(MessageBox, HookReplacesTheBoxAndIsRestored) {
    int outerCalls = 0;
    platform::SetMessageBoxHook([&](const platform::MessageBoxCall&) { return ++outerCalls, 7; });
    {
        testsupport::MessageBoxRecorder boxes;
        EXPECT_EQ(platform::MessageBoxW(nullptr, u"文本", u"标题", MB_ICONERROR), 1);
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, u"文本");
        EXPECT_EQ(boxes.Calls()[0].caption, u"标题");
        EXPECT_EQ(boxes.Calls()[0].type, MB_ICONERROR);
    }
    EXPECT_EQ(platform::MessageBoxW(nullptr, u"t", u"c", MB_OK), 7);
    EXPECT_EQ(outerCalls, 1);
    // The hook refers to a local counter, so it must go before the test returns.
    platform::SetMessageBoxHook({});
}

TEST(MessageBox, ShowsNothingWhileQuitIsPending) {
    testsupport::MessageBoxRecorder boxes;
    platform::PostQuitMessage(16);
    EXPECT_EQ(platform::MessageBoxW(nullptr, u"t", u"c", MB_OK), 1);
    EXPECT_TRUE(boxes.Calls().empty());
    // The request outlasts the test and would silence later boxes.
    platform::ClearQuitRequest();
}

}  // namespace
