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
    for (int i = 0; i < 1000; ++i) reporter.Report(Kind::Dialog, "alert " + std::to_string(i));
    reporter.Report(Kind::Print, "print");  // another kind has its own allowance
    EXPECT_EQ(lines, (std::vector<std::string>{"alert 0", "alert 1", "alert 2", "print"}));
    now += 59s;
    reporter.Report(Kind::Dialog, "alert late");
    EXPECT_EQ(lines.size(), 4u);
    now += 1s;
    reporter.Report(Kind::Dialog, "alert next");
    EXPECT_EQ(lines, (std::vector<std::string>{"alert 0", "alert 1", "alert 2", "print",
                                               "... 998 more in that minute, the last: alert late",
                                               "alert next"}));
    // A long line is kept only in part.
    for (int i = 0; i < 3; ++i) reporter.Report(Kind::Dialog, "x");
    reporter.Report(Kind::Dialog, std::string(1 << 20, 'y'));
    now += 1min;
    reporter.Report(Kind::Dialog, "z");
    EXPECT_LT(lines[lines.size() - 2].size(), 400u);
}

}  // namespace
