#pragma once
// Every refusal of what a page asked for is reported here, and only here: a line on
// standard error, at most ten of each kind a minute, so that a page that asks again
// and again cannot fill the player's disk or terminal. Past the allowance a kind's
// refusals are only counted; the next one after the minute brings one summary line
// ("... N more in that minute, the last: <line>") before its own.

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace refusals {

enum class Kind {
    Dialog,  // alert, confirm, prompt of a stranger
    Print,
    Password,  // HTTP authentication of a host that is not trusted
    Download,
    Navigation,     // a new window, a local file, an unknown scheme
    TopNavigation,  // the main frame kept on the portal
    CodeCallback,
    NewWindow,  // windows past the one a gesture may open
    Chooser,    // file and colour choosers
    Fullscreen,
    kCount
};

class Reporter {
public:
    // Enough for a page's few honest refusals (a portal's downloads, say), little
    // against a page that asks thousands of times.
    static constexpr std::size_t kPerMinute = 10;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using Writer = std::function<void(const std::string& line)>;

    Reporter(Writer write, Clock now);
    void Report(Kind kind, std::string_view line);

private:
    struct Window {
        std::chrono::steady_clock::time_point start{};
        std::size_t shown = 0;
        std::size_t held = 0;  // refusals counted but not shown in this window
        std::string lastHeld;  // the last of them, cut to kKeptLine
    };
    static constexpr std::size_t kKeptLine = 300;
    Writer m_write;
    Clock m_now;
    Window m_windows[static_cast<std::size_t>(Kind::kCount)];
};

// The program's reporter: "varnosk: <line>" through platform::Warn (standard error and
// the diagnostic log).
void Report(Kind kind, std::string_view line);

}  // namespace refusals
