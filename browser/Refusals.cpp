/*
 * Limits the lines written for each kind of refusal, using a separate window that starts with a
 * report rather than on the clock's minute.
 */
#include "browser/Refusals.h"

#include "platform/Diagnostics.h"

namespace refusals {

Reporter::Reporter(Writer write, Clock now) : m_write(std::move(write)), m_now(std::move(now)) {}

void Reporter::Report(Kind kind, std::string_view line) {
    Window& w = m_windows[static_cast<std::size_t>(kind)];
    const auto now = m_now();
    if (w.shown == 0 || now - w.start >= std::chrono::minutes(1)) {
        // Must come before the reset, which clears the count. With 13 reports in one window, ten
        // were written and this tells of three.
        if (w.held > 0)
            m_write("... " + std::to_string(w.held) +
                    " more in that minute, the last: " + w.lastHeld);
        w = Window{now};
    }
    if (w.shown < kPerMinute) {
        ++w.shown;
        m_write(std::string(line));
    } else {
        ++w.held;
        w.lastHeld = line.substr(0, kKeptLine);
    }
}

void Report(Kind kind, std::string_view line) {
    // One shared instance, so all callers draw on the same allowance.
    static Reporter reporter(
        [](const std::string& text) { platform::Warn("varnosk: %s\n", text.c_str()); },
        [] { return std::chrono::steady_clock::now(); });
    reporter.Report(kind, line);
}

}  // namespace refusals
