#include "LaunchTestSupport.h"

#include <glib.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace launchtest {

namespace fs = std::filesystem;

std::string RecorderScript() {
    return testsupport::ReadFile(fs::path(VARNOSK_FIXTURES_DIR) / "record-args.sh");
}

void InstallRecorder(const fs::path& dir) {
    const fs::path target = dir / "sorvan_vkr_launch.exe";
    fs::copy_file(fs::path(VARNOSK_FIXTURES_DIR) / "record-args.sh", target);
    fs::permissions(target, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

std::optional<std::vector<std::string>> RecordedArgs(const fs::path& dir) {
    const fs::path record = dir / "args";
    for (int i = 0; i < 1000 && !fs::exists(record); ++i) {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!fs::exists(record)) return std::nullopt;
    std::vector<std::string> args;
    const std::string data = testsupport::ReadFile(record);
    size_t start = 0;
    // Each argument ends at a NUL, so "a\0\0b\0" gives "a", "" and "b"; bytes after the last NUL
    // are dropped.
    for (size_t nul; (nul = data.find('\0', start)) != std::string::npos; start = nul + 1)
        args.push_back(data.substr(start, nul - start));
    return args;
}

bool DownloadLauncher(const std::u16string& path, const launch::TransferLimits& limits,
                      const launch::RetryPolicy& policy) {
    std::string launchArgs;
    LaunchFlow flow(launchArgs, {}, {limits, policy});
    bool downloaded = false;
    flow.DownloadLauncher(path, [&](bool ok) { downloaded = ok; });
    flow.Wait();
    return downloaded;
}

DownloadWaitEnd WaitForDownload(launch::LauncherDownloadJob& job, launch::DownloadView* view) {
    platform::ModalLoop loop;
    std::optional<DownloadWaitEnd> end;
    DownloadWatch watch(job, view, [&](DownloadWaitEnd e) {
        end = e;
        loop.Quit();
    });
    loop.Run();
    watch.Interrupt();
    return end.value_or(DownloadWaitEnd::Interrupted);
}

WorkingDirectory::WorkingDirectory() : m_old(fs::current_path()) {
    fs::current_path(m_dir.Path());
}

WorkingDirectory::~WorkingDirectory() {
    // Leaves the directory before m_dir is destroyed, since members go only after this body has
    // run.
    fs::current_path(m_old);
}

}  // namespace launchtest
