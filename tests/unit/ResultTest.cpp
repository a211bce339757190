#include "platform/Result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

platform::Result<std::unique_ptr<int>> Make(bool ok) {
    if (!ok) return platform::Fail(2, "no such file");
    return std::make_unique<int>(7);
}

enum class Why { Full, Gone };

platform::Result<void, Why> Store(bool ok) {
    if (!ok) return platform::Fail(Why::Gone);
    return {};
}

}  // namespace

TEST(Result, CarriesEitherAMoveOnlyValueOrTheErrorWithItsReason) {
    auto made = Make(true);
    ASSERT_TRUE(made);
    EXPECT_EQ(**made, 7);
    const std::unique_ptr<int> taken = std::move(made).Value();
    EXPECT_EQ(*taken, 7);

    const auto failed = Make(false);
    ASSERT_FALSE(failed.Ok());
    EXPECT_EQ(failed.Error().code, 2);
    EXPECT_EQ(failed.Error().reason, "no such file");

    const platform::Result<std::string> name = platform::Fail(5, "denied");
    EXPECT_EQ(name.ValueOr("fallback"), "fallback");
}

TEST(Result, WithoutAValueSaysOnlyWhetherItWorkedAndWhyNot) {
    EXPECT_TRUE(Store(true));
    const auto failed = Store(false);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.Error(), Why::Gone);
}
