// Refusals reach standard error a few times a minute per kind, then as one summary.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/Refusals.h"

namespace {

using namespace std::chrono_literals;
using refusals::Kind;

TEST(Refusals, EachKindIsReportedAFewTimesAMinuteThenSummed) {
    std::vector<std::string> lines;
    auto now = std::chrono::steady_clock::time_point{} + 1h;
    refusals::Reporter reporter([&](const std::string& l) { lines.push_back(l); },
                                [&] { return now; });
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < 1000; ++i) {
        reporter.Report(Kind::Dialog, "alert " + std::to_string(i));
        if (i < refusals::Reporter::kPerMinute) expected.push_back("alert " + std::to_string(i));
    }
    reporter.Report(Kind::Print, "print");  // another kind has its own allowance
    expected.push_back("print");
    EXPECT_EQ(lines, expected);
    now += 59s;
    reporter.Report(Kind::Dialog, "alert late");
    EXPECT_EQ(lines, expected);
    now += 1s;
    reporter.Report(Kind::Dialog, "alert next");
    expected.push_back("... " + std::to_string(1001 - refusals::Reporter::kPerMinute) +
                       " more in that minute, the last: alert late");
    expected.push_back("alert next");
    EXPECT_EQ(lines, expected);
    // A long line is kept only in part.
    for (std::size_t i = 1; i < refusals::Reporter::kPerMinute; ++i)
        reporter.Report(Kind::Dialog, "x");
    reporter.Report(Kind::Dialog, std::string(1 << 20, 'y'));
    now += 1min;
    reporter.Report(Kind::Dialog, "z");
    EXPECT_LT(lines[lines.size() - 2].size(), 400u);
}

}  // namespace
