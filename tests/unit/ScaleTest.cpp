#include <gtest/gtest.h>

#include <optional>

#include "platform/Scale.h"

namespace {

TEST(ScaleForDpi, AsksForScales1To4AndNothingElse) {
    const struct {
        const char* dpi;
        std::optional<int> scale;
    } cases[] = {
        {"96", 1},
        {"72", 1},
        {"1", 1},
        {"143.9", 1},
        {"192", 2},
        {" 192", 2},
        {"192 ", 2},
        {"288", 3},
        {"479.9", 4},
        {"480", std::nullopt},
        {"32000", std::nullopt},
        {"1e12", std::nullopt},
        {"1e400", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"0", std::nullopt},
        {"-192", std::nullopt},
        {"", std::nullopt},
        {"96dpi", std::nullopt},
        {"abc", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::ScaleForDpi(c.dpi), c.scale) << '"' << c.dpi << '"';
}

// Windows' monitors come in steps of 25%: 2x art only above 150%.
TEST(ArtScaleForDpi, TwiceTheArtOnlyAboveOneAndAHalf) {
    const struct {
        unsigned dpi;
        int art;
    } cases[] = {{0, 1}, {96, 1}, {120, 1}, {144, 1}, {145, 2}, {168, 2}, {192, 2}, {384, 2}};
    for (const auto& c : cases) EXPECT_EQ(platform::ArtScaleForDpi(c.dpi), c.art) << c.dpi;
}

}  // namespace
