#include "ui/SpeedMeter.h"

void SpeedMeter::Add(Clock::time_point when, std::uint64_t received) {
    if (!m_samples.empty() && received < m_samples.back().received) m_samples.clear();
    m_samples.push_back(Sample{when, received});
    // Keep one sample at or beyond the window's start, so the span covers the window.
    while (m_samples.size() > 2 && when - m_samples[1].when >= m_window) m_samples.pop_front();
}

std::optional<double> SpeedMeter::BytesPerSecond() const {
    if (m_samples.size() < 2) return std::nullopt;
    const Sample& first = m_samples.front();
    const Sample& last = m_samples.back();
    const double seconds = std::chrono::duration<double>(last.when - first.when).count();
    if (seconds < 0.5) return std::nullopt;
    return static_cast<double>(last.received - first.received) / seconds;
}

std::optional<double> SpeedMeter::SteadyBytesPerSecond() const {
    if (m_samples.size() < 3) return std::nullopt;
    const Sample& first = m_samples.front();
    const Sample& last = m_samples.back();
    if (last.when - first.when < m_window) return std::nullopt;
    const auto halfway = first.when + (last.when - first.when) / 2;
    const Sample* middle = &first;
    for (const Sample& s : m_samples)
        if (s.when <= halfway) middle = &s;
    if (middle == &first || middle == &last) return std::nullopt;
    const auto rate = [](const Sample& from, const Sample& to) {
        return static_cast<double>(to.received - from.received) /
               std::chrono::duration<double>(to.when - from.when).count();
    };
    const double older = rate(first, *middle), newer = rate(*middle, last);
    if (older <= 0 || newer <= 0 || older > 2 * newer || newer > 2 * older) return std::nullopt;
    return rate(first, last);
}
