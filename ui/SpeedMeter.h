#pragma once
// The download speed shown to the player: bytes per second over the last few seconds,
// so that it follows the line without jumping with every chunk, and falls to zero when
// the transfer stalls.

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>

class SpeedMeter {
public:
    using Clock = std::chrono::steady_clock;

    explicit SpeedMeter(Clock::duration window = std::chrono::seconds(3)) : m_window(window) {}

    // The byte count at a moment; a count below the last one (a new attempt) starts over.
    void Add(Clock::time_point when, std::uint64_t received);
    // Nothing until the samples span half a second.
    std::optional<double> BytesPerSecond() const;
    // The speed once it is steady enough to estimate from: the samples span the whole
    // window, bytes arrived in both its halves, and neither half's rate is more than twice
    // the other's. Nothing before, or while the line stalls or surges.
    std::optional<double> SteadyBytesPerSecond() const;

private:
    struct Sample {
        Clock::time_point when;
        std::uint64_t received;
    };
    Clock::duration m_window;
    std::deque<Sample> m_samples;
};
