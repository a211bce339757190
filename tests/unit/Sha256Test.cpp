#include <gtest/gtest.h>

#include <string>

#include "platform/Sha256.h"

namespace {

std::string Digest(const std::string& data, size_t step) {
    platform::Sha256 sha;
    for (size_t at = 0; at < data.size(); at += step)
        sha.Update(data.data() + at, std::min(step, data.size() - at));
    return sha.HexDigest();
}

TEST(Sha256, MatchesKnownDigestsInAnyPieces) {
    EXPECT_EQ(Digest("", 1), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Digest("abc", 1), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

    std::string big(1 << 20, '\0');
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 131 + (i >> 9));
    // The buffer's digest as sha256sum gives it.
    const char* const expected = "2a6b4854585f2c8a34645587463ad01f38d5d372fe0e58ef20978eb3d992712b";
    for (size_t step : {size_t{1} << 20, size_t{4096}, size_t{1000}, size_t{63}})
        EXPECT_EQ(Digest(big, step), expected) << step;
}

}  // namespace
