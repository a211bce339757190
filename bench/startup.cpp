// The real program's start-up, memory and ticket road against references measured in the
// same run:
//  - the engine's floor, bench_floor_browser: a plain GTK window holding one WebKit view on
//    the same portal page, run alternately with varnosk, run by run, in the same renderer
//    setting (WebKit's DMA-BUF renderer off, then on), three ways: WebKit's default window
//    (sandbox off), the sandboxed one, and the tight one (sandbox on, GDK_GL=disable, as
//    varnosk runs);
//  - for the skin on screen, the physical references bench_skin_xlib (a bare Xlib + cairo
//    window) and bench_skin_gtk (a bare GTK window), each showing the skin's PNG alone;
//  - for the ticket road, a bare posix_spawn of the same launcher file from here.
// Times run from this process's CLOCK_MONOTONIC reading right before the program is
// spawned to:
//  - skin on screen: sample pixels of the main window's skin, read back from the X screen
//    (through the compositor), all show the skin's colours;
//  - the first frames handed to the X server and the portal page's first main-frame load
//    committed and finished: the programs' trace marks (varnosk's with
//    VARNOSK_TRACE_STARTUP=1), which read the same clock.
// Memory, 1.5 s after the page finished loading, of each program with all its descendants
// (the WebKit processes): PSS, and the resident pages counted once (PSS without the
// sharing with other programs, which moves PSS when other WebKit programs run).
// Ticket road: AppLogin's arrival to the launcher's process started (trace marks), the
// launcher next to the program.
//
// Every run starts from a clean root window: GTK leaves its GL probe's answer there
// (GDK_VISUALS), and a later client that finds it shows its first frame late.
// Run inside an X session with a window manager and a compositor (scripts/bench does):
//     scripts/with-x build/bench/bench_startup [runs per setting, default 15]
// Prints markdown for bench/RESULTS.md; BENCH_VERBOSE=1 adds each run to standard error:
// its spawn time (t0, CLOCK_MONOTONIC microseconds, to line up with `perf record -k
// CLOCK_MONOTONIC`), each process's PSS, when each portal request reached the server and the
// program's marks, in ms after t0.
// For measuring a change: BENCH_ALT_BINARY=path[:path...] and/or BENCH_ALT_ENV="NAME=VALUE
// ..." (NAME alone removes it) add further varnosks, run in the same rounds in turns and
// reported against the same floor runs and, pair by pair, against the first varnosk; BENCH_QUICK=1
// keeps to the DMA-BUF-off setting and leaves out the ticket road.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "SkinOnScreen.h"
#include "support/BenchTiming.h"
#include "support/Files.h"
#include "support/HttpServer.h"
#include "support/PortalPaths.h"
#include "support/ProcessTree.h"
#include "support/ProgramRun.h"
#include "support/XSession.h"

using namespace testsupport;
using bench::PollUntil;
using bench::SkinProbe;
using bench::SkinProbes;
using bench::SkinShown;
namespace fs = std::filesystem;

namespace {

constexpr auto kSettle = std::chrono::milliseconds(1500);
constexpr auto kRunTimeout = std::chrono::seconds(20);

// The desktop's theme as this bench was started: the X session's set-up (platform::
// StartGui) gives this process the launcher's own, which the references must not inherit.
const std::optional<std::string> kDesktopTheme =
    std::getenv("GTK_THEME") != nullptr ? std::optional<std::string>(std::getenv("GTK_THEME"))
                                        : std::nullopt;

long long NowUs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// "<prefix> <name> <microseconds>" lines of a program's output: the first time of each name.
std::map<std::string, long long> Marks(const std::string& output, const std::string& prefix) {
    std::map<std::string, long long> marks;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(prefix, 0) != 0) continue;
        std::istringstream fields(line.substr(prefix.size()));
        std::string name;
        long long us = 0;
        if (fields >> name >> us) marks.emplace(name, us);
    }
    return marks;
}

// A request's path and when it reached the server.
using Arrivals = std::vector<std::pair<std::string, long long>>;

// The demo portal's login page with what it loads, served as the demo portal does, and when
// each request reached it.
class Portal {
public:
    Portal();
    const HttpServer& Server() const { return m_server; }
    // The requests since the last call.
    Arrivals TakeArrivals() {
        const std::lock_guard lock(m_mutex);
        return std::exchange(m_arrivals, {});
    }

private:
    std::mutex m_mutex;
    Arrivals m_arrivals;
    HttpServer m_server;  // last: its threads record arrivals until it stops
};

Portal::Portal() {
    const fs::path site = fs::path(VARNOSK_SOURCE_DIR) / "tools/demo-portal/site";
    const std::pair<const char*, const char*> pages[] = {
        {testsupport::kPortalPage, "login.html"},
        {"/notice.htm", "notice.html"},
        {"/static/portal.css", "portal.css"},
        {"/static/portal.js", "portal.js"},
    };
    for (const auto& [path, file] : pages) {
        const std::string name = file;
        const char* type = name.ends_with(".css")  ? "text/css; charset=utf-8"
                           : name.ends_with(".js") ? "text/javascript; charset=utf-8"
                                                   : "text/html; charset=utf-8";
        auto body = std::make_shared<const std::string>(testsupport::ReadFile(site / file));
        m_server.Handle(path, [this, body, type, path = std::string(path)](const HttpRequest&) {
            {
                const std::lock_guard lock(m_mutex);
                m_arrivals.emplace_back(path, NowUs());
            }
            return HttpResponse{200, type, *body, {}};
        });
    }
}

struct Renderer {
    const char* name;
    bool dmabuf;
};

struct StartupSample {
    std::optional<double> shownMs;  // varnosk: the skin on screen, read back
    std::optional<double> mainMs;   // main() reached: the program's libraries loaded
    std::optional<double> frameMs;  // first frame handed to the X server (trace mark)
    std::optional<double> committedMs, finishedMs;
    double pssMib = 0;
    double onceMib = 0;  // resident pages of the tree, each counted once
};

// What an earlier client left on the root window that changes how the next one starts.
void CleanRoot(XSession& x) {
    Display* d = x.display();
    XDeleteProperty(d, x.root(), XInternAtom(d, "GDK_VISUALS", False));
    XSync(d, False);
}

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

double Ms(long long fromUs, long long toUs) {
    return static_cast<double>(toUs - fromUs) / 1000.0;
}

// With BENCH_VERBOSE=1, each run's processes and marks go to standard error.
bool Verbose() {
    const char* v = std::getenv("BENCH_VERBOSE");
    return v != nullptr && std::string(v) == "1";
}

void LogRun(const char* who, ProgramRun& run, long long t0, const Arrivals& arrivals) {
    if (!Verbose()) return;
    std::fprintf(stderr, "%s: t0=%lld", who, t0);
    std::vector<pid_t> pids{run.Pid()};
    for (pid_t p : Descendants(run.Pid())) pids.push_back(p);
    for (pid_t p : pids) {
        std::ifstream comm("/proc/" + std::to_string(p) + "/comm");
        std::string name;
        std::getline(comm, name);
        std::fprintf(stderr, " %s=%.1fMiB", name.c_str(), PssKib(p) / 1024.0);
    }
    for (const auto& [path, us] : arrivals)
        std::fprintf(stderr, " GET%s@%.0f", path.c_str(), Ms(t0, us));
    std::istringstream out(run.Output());
    for (std::string line; std::getline(out, line);) {
        const auto space = line.rfind(' ');
        if (line.find("-trace: ") == std::string::npos || space == std::string::npos) continue;
        const std::string head = line.substr(line.find("-trace: ") + 8);
        std::fprintf(stderr, " %s@%.0f", head.substr(0, head.find(' ')).c_str(),
                     Ms(t0, std::atoll(line.c_str() + space + 1)));
    }
    std::fprintf(stderr, "\n");
}

// Ends the program and makes sure that none of its helpers outlives it.
void Stop(ProgramRun& run) {
    const std::set<pid_t> helpers = Descendants(run.Pid());
    kill(run.Pid(), SIGTERM);
    run.WaitForExit(std::chrono::seconds(5));
    const bool gone = WaitUntil(
        [&] {
            for (pid_t p : helpers)
                if (Alive(p)) return false;
            return true;
        },
        std::chrono::seconds(5));
    if (!gone)
        for (pid_t p : helpers)
            if (Alive(p)) kill(p, SIGKILL);
}

enum class FloorKind {
    Default,    // WebKit's defaults, sandbox off
    Sandboxed,  // WebKit's bubblewrap sandbox on
    Tight,      // the sandbox on and no GL in the GUI process, as varnosk runs
};

const char* FloorName(FloorKind kind) {
    switch (kind) {
        case FloorKind::Default:
            return "floor";
        case FloorKind::Sandboxed:
            return "floor-sandboxed";
        case FloorKind::Tight:
            return "floor-tight";
    }
    return "floor";
}

StartupSample RunFloor(XSession& x, Portal& portal, const Renderer& renderer,
                       FloorKind kind = FloorKind::Default) {
    const bool sandbox = kind != FloorKind::Default;
    ProgramRun run(VARNOSK_FLOOR_BROWSER);
    run.SetEnv("GDK_BACKEND", "x11");
    run.SetEnv("GTK_THEME", kDesktopTheme);
    run.SetEnv("WEBKIT_DISABLE_DMABUF_RENDERER",
               renderer.dmabuf ? std::nullopt : std::optional<std::string>("1"));
    run.SetEnv("GDK_GL",
               kind == FloorKind::Tight ? std::optional<std::string>("disable") : std::nullopt);
    CleanRoot(x);
    const long long t0 = NowUs();
    std::vector<std::string> args{portal.Server().Url(testsupport::kPortalPageAddress)};
    if (sandbox) args.emplace_back("--sandbox");
    run.Start(args);
    StartupSample sample;
    std::map<std::string, long long> marks;
    long long lastRead = 0;
    WaitUntil(
        [&] {
            if (NowUs() - lastRead > 4000) {
                marks = Marks(run.Output(), "floor-trace: ");
                lastRead = NowUs();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return marks.count("finished") > 0;
        },
        kRunTimeout);
    if (marks.count("finished")) {
        std::this_thread::sleep_for(kSettle);
        sample.pssMib = TreePssKib(run.Pid()) / 1024.0;
        sample.onceMib = TreeResidentOnceKib(run.Pid()) / 1024.0;
    }
    LogRun(FloorName(kind), run, t0, portal.TakeArrivals());
    marks = Marks(run.Output(), "floor-trace: ");
    if (marks.count("main")) sample.mainMs = Ms(t0, marks["main"]);
    if (marks.count("window-shown")) sample.frameMs = Ms(t0, marks["window-shown"]);
    if (marks.count("committed")) sample.committedMs = Ms(t0, marks["committed"]);
    if (marks.count("finished")) sample.finishedMs = Ms(t0, marks["finished"]);
    Stop(run);
    return sample;
}

// A varnosk to run: the binary and the environment on top of the bench's.
struct Variant {
    std::string binary = VARNOSK_BINARY;
    std::vector<std::pair<std::string, std::optional<std::string>>> env;
};

// BENCH_ALT_BINARY (one or more paths, separated by ':') and BENCH_ALT_ENV, when either is
// set.
std::vector<Variant> AltVariants() {
    const char* binaries = std::getenv("BENCH_ALT_BINARY");
    const char* env = std::getenv("BENCH_ALT_ENV");
    if (binaries == nullptr && env == nullptr) return {};
    Variant alt;
    std::istringstream words(env != nullptr ? env : "");
    for (std::string word; words >> word;) {
        const auto eq = word.find('=');
        if (eq == std::string::npos)
            alt.env.emplace_back(word, std::nullopt);
        else
            alt.env.emplace_back(word.substr(0, eq), word.substr(eq + 1));
    }
    if (binaries == nullptr) return {alt};
    std::vector<Variant> alts;
    std::istringstream paths(binaries);
    for (std::string path; std::getline(paths, path, ':');) {
        alt.binary = path;
        alts.push_back(alt);
    }
    return alts;
}

StartupSample RunVarnosk(XSession& x, Portal& portal, const Renderer& renderer,
                         const Variant& variant) {
    ProgramRun run(variant.binary);
    run.SetEnv("VARNOSK_TRACE_STARTUP", "1");
    run.SetEnv("VARNOSK_PORTAL_HOST", portal.Server().HostPort());
    run.SetEnv("VARNOSK_WEBKIT_DMABUF", renderer.dmabuf ? "1" : "0");
    run.SetEnv("WEBKIT_DISABLE_DMABUF_RENDERER", std::nullopt);
    run.SetEnv("GTK_THEME", kDesktopTheme);
    for (const auto& [name, value] : variant.env) run.SetEnv(name, value);
    const std::vector<SkinProbe> probes = SkinProbes(x);
    CleanRoot(x);
    const long long t0 = NowUs();
    run.Start();
    StartupSample sample;
    std::map<std::string, long long> marks;
    long long lastRead = 0;
    PollUntil(
        [&] {
            if (!sample.shownMs && SkinShown(x, probes)) sample.shownMs = Ms(t0, NowUs());
            if (NowUs() - lastRead > 4000) {
                marks = Marks(run.Output(), "varnosk-trace: ");
                lastRead = NowUs();
            }
            return sample.shownMs && marks.count("document-completed") > 0;
        },
        kRunTimeout);
    if (marks.count("document-completed")) {
        std::this_thread::sleep_for(kSettle);
        sample.pssMib = TreePssKib(run.Pid()) / 1024.0;
        sample.onceMib = TreeResidentOnceKib(run.Pid()) / 1024.0;
    }
    LogRun("varnosk", run, t0, portal.TakeArrivals());
    if (Verbose()) std::fprintf(stderr, "  skin on screen @%.0f\n", sample.shownMs.value_or(-1));
    marks = Marks(run.Output(), "varnosk-trace: ");
    if (marks.count("main")) sample.mainMs = Ms(t0, marks["main"]);
    if (marks.count("skin-shown")) sample.frameMs = Ms(t0, marks["skin-shown"]);
    if (marks.count("navigation-committed"))
        sample.committedMs = Ms(t0, marks["navigation-committed"]);
    if (marks.count("document-completed")) sample.finishedMs = Ms(t0, marks["document-completed"]);
    Stop(run);
    return sample;
}

// A physical reference showing the skin: spawn to the skin read back from the screen, in ms.
std::optional<double> RunReference(XSession& x, const char* binary) {
    ProgramRun run(binary);
    run.SetEnv("GDK_BACKEND", "x11");
    run.SetEnv("GTK_THEME", kDesktopTheme);
    const std::vector<SkinProbe> probes = SkinProbes(x);
    CleanRoot(x);
    const long long t0 = NowUs();
    run.Start({VARNOSK_SKIN_PNG});
    std::optional<double> shown;
    PollUntil(
        [&] {
            if (SkinShown(x, probes)) shown = Ms(t0, NowUs());
            return shown.has_value();
        },
        std::chrono::seconds(10));
    Stop(run);
    // The next run's probes must see the screen without this window.
    WaitUntil([&] { return !SkinShown(x, probes); }, std::chrono::seconds(2));
    return shown;
}

// Ticket arrival to the launcher's process started, in ms; nothing when a mark is missing.
std::optional<double> RunTicketRoad(const HttpServer& portal, const Renderer& renderer) {
    ProgramRun run(VARNOSK_BINARY);
    fs::copy_file("/bin/true", run.Dir() / "sorvan_vkr_launch.exe");
    run.SetEnv("VARNOSK_TRACE_STARTUP", "1");
    run.SetEnv("VARNOSK_PORTAL_HOST", portal.HostPort());
    run.SetEnv("VARNOSK_WEBKIT_DMABUF", renderer.dmabuf ? "1" : "0");
    run.Start();
    run.WaitForExit(kRunTimeout);
    std::map<std::string, long long> marks = Marks(run.Output(), "varnosk-trace: ");
    if (!run.WaitForExit(std::chrono::milliseconds(0))) Stop(run);
    if (!marks.count("ticket-arrived") || !marks.count("process-started")) return std::nullopt;
    return Ms(marks["ticket-arrived"], marks["process-started"]);
}

// A bare posix_spawn of the launcher file, in ms.
double SpawnMs(const fs::path& program) {
    const std::string path = program.string();
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = -1;
    const long long t0 = NowUs();
    const int rc = posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ);
    const long long t1 = NowUs();
    if (rc == 0) waitpid(pid, nullptr, 0);
    return Ms(t0, t1);
}

std::vector<double> Values(const std::vector<std::optional<double>>& samples) {
    std::vector<double> v;
    for (const auto& s : samples)
        if (s) v.push_back(*s);
    return v;
}

std::string Figure(const std::vector<double>& v, const char* unit) {
    if (v.empty()) return "not measured";
    char text[96];
    std::snprintf(text, sizeof text, "%.0f %s (%.0f–%.0f)", Median(v), unit,
                  *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()));
    return text;
}

void Row(const char* what, const std::vector<double>& ours, const std::vector<double>& floor,
         const char* unit, std::optional<double> target) {
    std::string ratio = "–", met = "–";
    if (!ours.empty() && !floor.empty() && Median(floor) > 0) {
        const double r = Median(ours) / Median(floor);
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", r);
        ratio = text;
        if (target) met = r <= *target ? "yes" : "no";
    }
    char targetText[32] = "–";
    if (target) std::snprintf(targetText, sizeof targetText, "≤ %.2f×", *target);
    std::printf("| %s | %s | %s | %s | %s | %s |\n", what, Figure(ours, unit).c_str(),
                Figure(floor, unit).c_str(), ratio.c_str(), targetText, met.c_str());
}

// The physical references' skin on screen, read back, in ms, and the floor's other two
// ways.
struct References {
    std::vector<std::optional<double>> xlib, gtk;
    std::vector<StartupSample> sandboxedFloor, tightFloor;
};

// The page and memory rows against one floor; targets where given.
struct FloorTargets {
    std::optional<double> committed, finished, pss, once;
};

void ReportStartup(const std::string& title, int runs, const std::string& load,
                   const std::vector<StartupSample>& ours, const std::vector<StartupSample>& floor,
                   const References& refs) {
    const auto pick = [](const std::vector<StartupSample>& s, auto field) {
        std::vector<std::optional<double>> v;
        for (const auto& x : s) v.push_back(x.*field);
        return Values(v);
    };
    const auto memory = [](const std::vector<StartupSample>& s, double StartupSample::*field) {
        std::vector<double> v;
        for (const auto& x : s)
            if (x.*field > 0) v.push_back(x.*field);
        return v;
    };
    const auto against = [&](const std::string& which, const std::vector<StartupSample>& other,
                             const FloorTargets& t) {
        if (other.empty()) return;
        Row(("against " + which + ": first navigation committed").c_str(),
            pick(ours, &StartupSample::committedMs), pick(other, &StartupSample::committedMs), "ms",
            t.committed);
        Row(("against " + which + ": load finished").c_str(),
            pick(ours, &StartupSample::finishedMs), pick(other, &StartupSample::finishedMs), "ms",
            t.finished);
        Row(("against " + which + ": PSS, program and its WebKit processes").c_str(),
            memory(ours, &StartupSample::pssMib), memory(other, &StartupSample::pssMib), "MiB",
            t.pss);
        Row(("against " + which + ": the same processes' resident pages, each counted once")
                .c_str(),
            memory(ours, &StartupSample::onceMib), memory(other, &StartupSample::onceMib), "MiB",
            t.once);
    };
    std::printf("\n#### %s\n\n", title.c_str());
    std::printf(
        "Median (min–max) of %d rounds, varnosk and the three floors taking turns%s; each run "
        "from a clean root window. Load average at the start and the end of the rounds: %s.\n\n",
        runs, refs.xlib.empty() ? "" : " with the two references", load.c_str());
    std::printf(
        "| figure | varnosk | reference | ratio | target | met |\n|---|---|---|---|---|---|\n");
    Row("skin on screen, read back from the screen, against the default window's page load",
        pick(ours, &StartupSample::shownMs), pick(floor, &StartupSample::finishedMs), "ms", 0.25);
    Row("skin's first frame handed to the X server (program's mark), against the default "
        "window's page load",
        pick(ours, &StartupSample::frameMs), pick(floor, &StartupSample::finishedMs), "ms",
        std::nullopt);
    Row("main() reached (the program's libraries loaded), against the default window's",
        pick(ours, &StartupSample::mainMs), pick(floor, &StartupSample::mainMs), "ms",
        std::nullopt);
    Row("first frame handed to the X server: the skin (varnosk), the default browser window",
        pick(ours, &StartupSample::frameMs), pick(floor, &StartupSample::frameMs), "ms",
        std::nullopt);
    against("WebKit's default window (sandbox off)", floor, {std::nullopt, 0.90, 0.95, 1.00});
    against("the tight floor (sandbox on, `GDK_GL=disable`)", refs.tightFloor,
            {std::nullopt, 1.00, std::nullopt, std::nullopt});
    against("the sandboxed floor (sandbox on, WebKit's defaults)", refs.sandboxedFloor, {});
    if (refs.xlib.empty()) return;
    Row("reference: a bare Xlib + cairo window showing the skin, read back, against the default "
        "window's page load",
        Values(refs.xlib), pick(floor, &StartupSample::finishedMs), "ms", std::nullopt);
    Row("reference: a bare GTK window showing the skin, read back, against the default window's "
        "page load",
        Values(refs.gtk), pick(floor, &StartupSample::finishedMs), "ms", std::nullopt);
    Row("varnosk's skin on screen against the bare GTK window's",
        pick(ours, &StartupSample::shownMs), Values(refs.gtk), "ms", std::nullopt);
}

// An alternative varnosk against the first one, round by round: the two ran back to back,
// so the ratio of each pair holds when the machine's load drifts between rounds.
void ReportPaired(const std::string& binary, const std::vector<StartupSample>& first,
                  const std::vector<StartupSample>& alt) {
    std::printf("\n#### %s against the first varnosk, pair by pair\n\n", binary.c_str());
    std::printf("| figure | median ratio (min–max) | pairs |\n|---|---|---|\n");
    const auto row = [&](const char* what, auto field) {
        std::vector<double> ratios;
        for (std::size_t i = 0; i < first.size() && i < alt.size(); ++i) {
            const std::optional<double> a = alt[i].*field, b = first[i].*field;
            if (a && b && *b > 0) ratios.push_back(*a / *b);
        }
        if (ratios.empty()) {
            std::printf("| %s | not measured | 0 |\n", what);
            return;
        }
        std::printf("| %s | %.3f (%.2f–%.2f) | %zu |\n", what, Median(ratios),
                    *std::min_element(ratios.begin(), ratios.end()),
                    *std::max_element(ratios.begin(), ratios.end()), ratios.size());
    };
    row("skin on screen, read back", &StartupSample::shownMs);
    row("main() reached", &StartupSample::mainMs);
    row("first navigation committed", &StartupSample::committedMs);
    row("load finished", &StartupSample::finishedMs);
    std::vector<double> pss;
    for (std::size_t i = 0; i < first.size() && i < alt.size(); ++i)
        if (alt[i].pssMib > 0 && first[i].pssMib > 0)
            pss.push_back(alt[i].pssMib / first[i].pssMib);
    if (!pss.empty())
        std::printf("| PSS, program and its WebKit processes | %.3f (%.2f–%.2f) | %zu |\n",
                    Median(pss), *std::min_element(pss.begin(), pss.end()),
                    *std::max_element(pss.begin(), pss.end()), pss.size());
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    if (std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "bench_startup needs an X display (scripts/with-x)\n");
        return 1;
    }
    XSession x;
    if (!x.CompositorRunning())
        std::fprintf(stderr, "bench_startup: no compositor; the skin is measured without one\n");
    Portal portal;

    std::printf(
        "### Start-up and memory: varnosk against the engine's floor\n\n"
        "The floor is `bench_floor_browser`: one GTK window with one WebKit view (WebKit's "
        "defaults) loading the same portal page (the demo portal's login page with its "
        "style sheet, script and notice frame) from the same local server. Times run from "
        "the spawn. \"Read back from the screen\" samples the skin's pixels on the X screen, "
        "so it includes the compositor's own delay; \"handed to the X server\" is the end of "
        "the program's first frame (its trace mark, as the floor's). Memory is taken 1.5 s "
        "after the page finished loading; PSS moves with other programs that map the same "
        "libraries, the resident pages counted once do not. The floor runs three ways: "
        "WebKit's default window (sandbox off), the sandboxed one (`--sandbox`), as varnosk "
        "runs its pages wherever bubblewrap works, and the tight one (sandbox on and "
        "`GDK_GL=disable`, no GL in the GUI process, as varnosk). Before each run the root "
        "window loses what an earlier GTK client left there (`GDK_VISUALS`).\n");
    const Renderer renderers[] = {
        {"DMA-BUF renderer off (`VARNOSK_WEBKIT_DMABUF=0`; the floor with "
         "`WEBKIT_DISABLE_DMABUF_RENDERER=1`)",
         false},
        {"DMA-BUF renderer on (`VARNOSK_WEBKIT_DMABUF=1`; the floor with WebKit's default)", true},
    };
    const bool quick = std::getenv("BENCH_QUICK") != nullptr;
    const std::vector<Variant> alts = AltVariants();
    std::vector<Variant> varnosks{Variant{}};
    varnosks.insert(varnosks.end(), alts.begin(), alts.end());
    for (const Renderer& renderer : renderers) {
        if (quick && renderer.dmabuf) continue;
        // One round first to warm the caches; it is not counted.
        for (FloorKind kind : {FloorKind::Default, FloorKind::Sandboxed, FloorKind::Tight})
            RunFloor(x, portal, renderer, kind);
        for (const Variant& v : varnosks) RunVarnosk(x, portal, renderer, v);
        std::vector<std::vector<StartupSample>> ours(varnosks.size());
        std::vector<StartupSample> floor;
        References refs;
        const std::string loadBefore = LoadAverage();
        for (int i = 0; i < runs; ++i) {
            floor.push_back(RunFloor(x, portal, renderer));
            refs.sandboxedFloor.push_back(RunFloor(x, portal, renderer, FloorKind::Sandboxed));
            refs.tightFloor.push_back(RunFloor(x, portal, renderer, FloorKind::Tight));
            // The varnosks take turns at going first.
            for (std::size_t k = 0; k < varnosks.size(); ++k) {
                const std::size_t v = (k + i) % varnosks.size();
                ours[v].push_back(RunVarnosk(x, portal, renderer, varnosks[v]));
            }
            // The references have no browser: one setting is enough.
            if (renderer.dmabuf) continue;
            refs.xlib.push_back(RunReference(x, VARNOSK_SKIN_XLIB));
            refs.gtk.push_back(RunReference(x, VARNOSK_SKIN_GTK));
        }
        const std::string load = loadBefore + " / " + LoadAverage();
        ReportStartup(std::string("Renderer: ") + renderer.name, runs, load, ours[0], floor, refs);
        for (std::size_t v = 1; v < varnosks.size(); ++v)
            ReportStartup("Alternative varnosk " + varnosks[v].binary + ", " + renderer.name, runs,
                          load, ours[v], floor,
                          References{{}, {}, refs.sandboxedFloor, refs.tightFloor});
        for (std::size_t v = 1; v < varnosks.size(); ++v)
            ReportPaired(varnosks[v].binary, ours[0], ours[v]);
    }
    if (quick) return 0;

    HttpServer ticketPortal;
    ticketPortal.Serve(
        testsupport::kPortalPage,
        "<!DOCTYPE html><html><body><script>addEventListener('load', () => setTimeout(() => "
        "window.external.AppLogin(JSON.stringify({uid: 'bench', token: 't0k3n', server_id: 's1', "
        "other: 'pc', sign: '5ig'})), 50));</script></body></html>",
        "text/html; charset=utf-8");
    std::vector<std::optional<double>> road;
    std::vector<double> spawn;
    const TempDir spawnDir;
    fs::copy_file("/bin/true", spawnDir / "sorvan_vkr_launch.exe");
    for (int i = 0; i < runs; ++i) {
        road.push_back(RunTicketRoad(ticketPortal, renderers[0]));
        spawn.push_back(SpawnMs(spawnDir / "sorvan_vkr_launch.exe"));
    }
    std::printf(
        "\n### Ticket road: AppLogin's arrival to the launcher's process started\n\n"
        "The launcher present (a native program next to the copied `varnosk`); the page "
        "calls `window.external.AppLogin` once loaded. Reference: a bare `posix_spawn` of "
        "the same file from the bench, timed around the call. Median (min–max) of %d "
        "runs.\n\n",
        runs);
    std::printf("| figure | varnosk | bare posix_spawn | target | met |\n|---|---|---|---|---|\n");
    const std::vector<double> roadMs = Values(road);
    char roadText[96] = "not measured", spawnText[96];
    if (!roadMs.empty())
        std::snprintf(roadText, sizeof roadText, "%.2f ms (%.2f–%.2f)", Median(roadMs),
                      *std::min_element(roadMs.begin(), roadMs.end()),
                      *std::max_element(roadMs.begin(), roadMs.end()));
    std::snprintf(spawnText, sizeof spawnText, "%.2f ms (%.2f–%.2f)", Median(spawn),
                  *std::min_element(spawn.begin(), spawn.end()),
                  *std::max_element(spawn.begin(), spawn.end()));
    std::printf("| ticket arrival → launcher started | %s | %s | < 5 ms | %s |\n", roadText,
                spawnText, roadMs.empty() ? "–" : (Median(roadMs) < 5.0 ? "yes" : "no"));
    return 0;
}
