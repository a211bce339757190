/*
 * Checks the two text forms used for diagnostics: times from milliseconds since 1970, and
 * addresses cut before their query or fragment.
 */
#include <gtest/gtest.h>

#include "platform/Diagnostics.h"

namespace {

TEST(Diagnostics, TimesAreIso8601InUtcWithMilliseconds) {
    EXPECT_EQ(platform::IsoTime(0), "1970-01-01T00:00:00.000Z");
    // A leap day; the last three digits, 999, are the milliseconds.
    EXPECT_EQ(platform::IsoTime(951782400999), "2000-02-29T00:00:00.999Z");
    EXPECT_EQ(platform::IsoTime(1798878421123), "2027-01-02T08:27:01.123Z");
}

TEST(Diagnostics, AddressesLoseTheirQueryAndFragment) {
    EXPECT_EQ(platform::AddressForLog("http://p.example/plumo/codeCallback.htm?code=a,b,c"),
              "http://p.example/plumo/codeCallback.htm?…");
    // A fragment alone leaves the same mark as a query.
    EXPECT_EQ(platform::AddressForLog("https://p.example/a#token=x"), "https://p.example/a?…");
    EXPECT_EQ(platform::AddressForLog("https://p.example/a/b"), "https://p.example/a/b");
}

}  // namespace
