/*
 * Writes timestamped event lines to one process-wide log. Warn formats a message, prints it to
 * standard error and passes it on to Diagnose, which stamps it through IsoTime and writes it under
 * the log's mutex. Until OpenDiagnosticLog has run, Diagnose drops its lines, while Warn still
 * prints.
 */
#include "platform/Diagnostics.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>

#include "platform/TextLog.h"

namespace platform {
namespace {

struct DiagnosticLog {
    std::mutex mutex;
    std::unique_ptr<TextLog> log;
};

// A function-local static is built on first use, thread-safely, so logging works during the
// initialisation of other statics too.
DiagnosticLog& Log() {
    static DiagnosticLog log;
    return log;
}

}  // namespace

// Opening again replaces the earlier log; the mutex keeps a concurrent Diagnose from using it
// meanwhile.
void OpenDiagnosticLog(const std::string& path) {
    DiagnosticLog& d = Log();
    std::lock_guard lock(d.mutex);
    d.log = std::make_unique<TextLog>(path);
}

std::string IsoTime(long long millisecondsSinceEpoch) {
    using namespace std::chrono;
    const sys_time<milliseconds> at{milliseconds(millisecondsSinceEpoch)};
    // floor rounds towards the past, so times before 1970 stay correct: -1 gives
    // 1969-12-31T23:59:59.999Z.
    const sys_days day = floor<days>(at);
    const year_month_day date{day};
    const hh_mm_ss time{at - day};
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02lld:%02lld:%02lld.%03lldZ",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<long long>(time.hours().count()),
                  static_cast<long long>(time.minutes().count()),
                  static_cast<long long>(time.seconds().count()),
                  static_cast<long long>(time.subseconds().count()));
    return text;
}

void Diagnose(std::string_view event) {
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    std::string line = IsoTime(now.count());
    line += ' ';
    line += event;
    DiagnosticLog& d = Log();
    std::lock_guard lock(d.mutex);
    if (d.log) d.log->WriteLine(line);
}

void Warn(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    // The measuring pass uses up args, so the second pass needs a copy taken beforehand.
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    // The extra byte is the string's own terminator, which vsnprintf overwrites with another NUL.
    if (n > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    if (n <= 0) return;
    std::fputs(text.c_str(), stderr);
    std::string_view line(text);
    // The log line goes without the program prefix and the trailing newlines that standard error
    // gets.
    if (line.substr(0, 9) == "varnosk: ") line.remove_prefix(9);
    while (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    Diagnose(line);
}

// Keeps queries and fragments out of the log: "/play?id=7" and "/play#top" both become "/play?…",
// the mark showing that something was cut.
std::string AddressForLog(std::string_view address) {
    const auto cut = address.find_first_of("?#");
    if (cut == std::string_view::npos) return std::string(address);
    return std::string(address.substr(0, cut)) + "?…";
}

}  // namespace platform
