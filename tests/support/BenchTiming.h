/*
 * Turns steady-clock points into milliseconds and reduces a set of samples to one figure.
 */
#pragma once
// Timing helpers for the bench programs.

#include <algorithm>
#include <chrono>
#include <vector>

namespace testsupport {

using BenchClock = std::chrono::steady_clock;

inline double Milliseconds(BenchClock::time_point from, BenchClock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Sorts its own copy. An even count gives the upper middle sample: {4,1,3,2} yields 3.
inline double Median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples.empty() ? 0 : samples[samples.size() / 2];
}

inline double Best(const std::vector<double>& samples) {
    return samples.empty() ? 0 : *std::min_element(samples.begin(), samples.end());
}

}  // namespace testsupport
