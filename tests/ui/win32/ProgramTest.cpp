// The real varnosk.exe under Wine, copied alone into a directory of its own and driven
// with the X server's pointer: its skin on the screen, its two windows, its close and its
// minimise, its one instance, and what it asks of the network. Wine here has no HTML
// engine, so the portal is requested and never shown.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/Image.h"
#include "platform/PngImage.h"
#include "support/HttpServer.h"
#include "support/ScopedEnv.h"
#include "support/win32/WineDesktop.h"
#include "ui/LoginActiveDlg.h"

namespace {

namespace fs = std::filesystem;
using testsupport::PumpUntil;
using testsupport::XdoTool;

constexpr auto kStartTime = std::chrono::seconds(30);
constexpr int kConfirmButton = 1008;

bool ClickOnScreen(int x, int y) {
    return XdoTool(L"mousemove " + std::to_wstring(x) + L" " + std::to_wstring(y) + L" click 1");
}

fs::path ThisProgramDir() {
    wchar_t path[MAX_PATH * 4];
    const DWORD n = GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
    return fs::path(std::wstring(path, n)).parent_path();
}

// The program as a player has it: alone in a directory, started with no arguments.
class Program {
public:
    Program() {
        static int count = 0;
        m_dir = fs::temp_directory_path() /
                ("varnosk-program-" + std::to_string(GetCurrentProcessId()) + "-" +
                 std::to_string(++count));
        fs::create_directories(m_dir);
        fs::copy_file(ThisProgramDir() / "varnosk.exe", m_dir / "varnosk.exe",
                      fs::copy_options::overwrite_existing);
    }
    ~Program() {
        if (m_process != nullptr) {
            if (WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT) TerminateProcess(m_process, 99);
            WaitForSingleObject(m_process, 5000);
            CloseHandle(m_process);
        }
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool Start() {
        std::wstring command = L"\"" + (m_dir / "varnosk.exe").wstring() + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            m_dir.wstring().c_str(), &startup, &info))
            return false;
        CloseHandle(info.hThread);
        m_process = info.hProcess;
        m_pid = info.dwProcessId;
        return true;
    }

    // The exit code once it has ended within limit.
    std::optional<DWORD> WaitForExit(std::chrono::milliseconds limit) {
        if (!PumpUntil([&] { return WaitForSingleObject(m_process, 0) == WAIT_OBJECT_0; }, limit))
            return std::nullopt;
        DWORD code = 0;
        GetExitCodeProcess(m_process, &code);
        return code;
    }

    // Its visible top-level window that owner owns (null: the window without owner).
    HWND WindowOwnedBy(HWND owner) const {
        struct Search {
            DWORD pid;
            HWND owner;
            HWND found;
        } search{m_pid, owner, nullptr};
        EnumWindows(
            [](HWND w, LPARAM p) -> BOOL {
                auto* s = reinterpret_cast<Search*>(p);
                DWORD pid = 0;
                GetWindowThreadProcessId(w, &pid);
                if (pid != s->pid || !IsWindowVisible(w) || GetWindow(w, GW_OWNER) != s->owner)
                    return TRUE;
                s->found = w;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    DWORD Pid() const { return m_pid; }
    HANDLE Process() const { return m_process; }

private:
    fs::path m_dir;
    HANDLE m_process = nullptr;
    DWORD m_pid = 0;
};

RECT WindowRect(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    return r;
}

std::unique_ptr<platform::Image> SkinPicture() {
    std::ifstream in(VARNOSK_ART_DIR "/png/155.png", std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    return platform::DecodePng(bytes);
}

bool Inside(const platform::Rect& r, int x, int y, int margin) {
    return x >= r.left - margin && x < r.right + margin && y >= r.top - margin &&
           y < r.bottom + margin;
}

// What a premultiplied pixel over what was below looks like.
bool MatchesOver(std::uint32_t pixel, COLORREF below, COLORREF shown) {
    const int a = static_cast<int>(pixel >> 24);
    const auto channelMatches = [&](std::uint32_t channel, int under, int seen) {
        return std::abs(static_cast<int>(channel & 0xFF) + (255 - a) * under / 255 - seen) <= 4;
    };
    return channelMatches(pixel >> 16, GetRValue(below), GetRValue(shown)) &&
           channelMatches(pixel >> 8, GetGValue(below), GetGValue(shown)) &&
           channelMatches(pixel, GetBValue(below), GetBValue(shown));
}

// The centre of a control of the browser dialog, on the screen.
POINT ControlCentre(HWND dialog, int id) {
    const RECT r = WindowRect(GetDlgItem(dialog, id));
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Presses at from, moves the pointer by (dx, dy) and lets go.
bool Drag(POINT from, int dx, int dy) {
    const auto at = [](int x, int y) {
        return L" mousemove " + std::to_wstring(x) + L" " + std::to_wstring(y);
    };
    // The window manager takes the drag over a moment after the press; a pointer that
    // stays put sends no motion, so it steps off and back meanwhile.
    std::wstring drag = at(from.x, from.y) + L" mousedown 1 sleep 0.2" +
                        at(from.x + 10, from.y + 10) + L" sleep 0.2";
    for (int i = 0; i < 5; ++i)
        drag += at(from.x + dx - 1, from.y + dy) + L" sleep 0.1" + at(from.x + dx, from.y + dy) +
                L" sleep 0.1";
    return XdoTool(drag + L" mouseup 1");
}

class ProgramRun : public ::testing::Test {
protected:
    ProgramRun()
        : m_portalHost("VARNOSK_PORTAL_HOST", m_portal.HostPort().c_str()),
          m_cdnHost("VARNOSK_CDN_HOST", m_stranger.HostPort().c_str()),
          m_trusted("VARNOSK_TRUSTED_HOSTS", nullptr) {
        m_portal.Serve("/url/weiduan.php", "<html><body>portal</body></html>", "text/html");
    }

    // The main window and the browser dialog over it, once both show.
    void StartAndFindWindows(Program& program) {
        ASSERT_TRUE(program.Start());
        const auto find = [&] {
            m_main = program.WindowOwnedBy(nullptr);
            m_dialog = m_main != nullptr ? program.WindowOwnedBy(m_main) : nullptr;
            return m_dialog != nullptr;
        };
        PumpUntil(
            [&] { return find() || WaitForSingleObject(program.Process(), 0) == WAIT_OBJECT_0; },
            kStartTime);
        // The browser dialog is owned anew, hidden and shown, once the main window shows.
        testsupport::Pump(std::chrono::milliseconds(300));
        ASSERT_TRUE(PumpUntil(find))
            << "ended with " << program.WaitForExit(std::chrono::milliseconds(0)).value_or(~0u);
        // Both are the skin's size, the one exactly over the other.
        const RECT main = WindowRect(m_main);
        const RECT dialog = WindowRect(m_dialog);
        EXPECT_EQ(main.left, dialog.left);
        EXPECT_EQ(main.top, dialog.top);
        EXPECT_EQ(main.right, dialog.right);
        EXPECT_EQ(main.bottom, dialog.bottom);
    }

    testsupport::HttpServer m_portal;
    testsupport::HttpServer m_stranger;  // the CDN: nothing is downloaded before a login
    testsupport::ScopedEnv m_portalHost;
    testsupport::ScopedEnv m_cdnHost;
    testsupport::ScopedEnv m_trusted;
    HWND m_main = nullptr;
    HWND m_dialog = nullptr;
};

// The grid of the skin's pixels that the tests compare: every one but those of the two
// buttons, drawn over the skin.
std::vector<POINT> SkinGrid(const platform::Image& skin) {
    std::vector<POINT> grid;
    for (int y = 1; y < skin.PixelHeight(); y += 17)
        for (int x = 1; x < skin.PixelWidth(); x += 23)
            if (!Inside(CLoginActiveDlg::kMinimizeRect, x, y, 3) &&
                !Inside(CLoginActiveDlg::kCloseRect, x, y, 3))
                grid.push_back({x, y});
    return grid;
}

TEST_F(ProgramRun, TheSkinShowsWithItsAlphaAndTheCloseIsConfirmedAndEndsWith16) {
    const std::unique_ptr<platform::Image> skin = SkinPicture();
    ASSERT_TRUE(skin && skin->HasPixels());
    // What lies below where the program centres its window, before it comes.
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    const POINT origin{area.left + (area.right - area.left - skin->PixelWidth()) / 2,
                       area.top + (area.bottom - area.top - skin->PixelHeight()) / 2};
    const std::vector<POINT> grid = SkinGrid(*skin);
    std::vector<COLORREF> below;
    for (const POINT p : grid)
        below.push_back(testsupport::ScreenPixel(origin.x + p.x, origin.y + p.y));

    Program program;
    ASSERT_NO_FATAL_FAILURE(StartAndFindWindows(program));
    const RECT at = WindowRect(m_main);
    ASSERT_EQ(at.right - at.left, skin->PixelWidth());
    ASSERT_EQ(at.bottom - at.top, skin->PixelHeight());
    ASSERT_EQ(at.left, origin.x);
    ASSERT_EQ(at.top, origin.y);

    // The portal page is asked for, of the portal host alone.
    EXPECT_TRUE(PumpUntil([&] { return m_portal.RequestCount("/url/weiduan.php") > 0; },
                          std::chrono::seconds(20)));

    // The skin's colours blended over what was below by their alpha.
    int transparent = 0, partial = 0;
    std::string wrong;
    const auto compare = [&] {
        transparent = partial = 0;
        wrong.clear();
        for (std::size_t i = 0; i < grid.size(); ++i) {
            const std::uint32_t pixel = skin->PixelAt(grid[i].x, grid[i].y);
            transparent += (pixel >> 24) == 0;
            partial += (pixel >> 24) > 0 && (pixel >> 24) < 255;
            const COLORREF shown =
                testsupport::ScreenPixel(at.left + grid[i].x, at.top + grid[i].y);
            if (!MatchesOver(pixel, below[i], shown) && wrong.size() < 400)
                wrong += " (" + std::to_string(grid[i].x) + "," + std::to_string(grid[i].y) + ")";
        }
        return wrong.empty();
    };
    EXPECT_TRUE(PumpUntil(compare, std::chrono::seconds(10))) << "differs at" << wrong;
    EXPECT_GT(transparent, 100);
    EXPECT_GT(partial, 10);

    // A second start asks this one forward and ends with 0; this one goes on. Asked, it
    // takes the foreground from a window that had it.
    HWND other =
        CreateWindowExW(WS_EX_APPWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE, at.left, at.top,
                        200, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetForegroundWindow(other);
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == other; }));
    {
        Program second;
        ASSERT_TRUE(second.Start());
        EXPECT_EQ(second.WaitForExit(kStartTime), 0u);
    }
    EXPECT_TRUE(PumpUntil([&] {
        HWND front = GetForegroundWindow();
        return front == m_main || front == m_dialog;
    }));
    DestroyWindow(other);
    EXPECT_TRUE(IsWindowVisible(m_main));

    // The close button asks first; its confirmation ends the program with 16.
    const POINT close = ControlCentre(m_dialog, CLoginActiveDlg::IDC_CLOSE);
    ASSERT_TRUE(ClickOnScreen(close.x, close.y));
    HWND confirm = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (confirm = program.WindowOwnedBy(m_dialog)) != nullptr; }));
    const RECT ok = WindowRect(GetDlgItem(confirm, kConfirmButton));
    ASSERT_TRUE(ClickOnScreen(ok.left + 12, (ok.top + ok.bottom) / 2));
    EXPECT_EQ(program.WaitForExit(std::chrono::seconds(15)), 16u);
    EXPECT_EQ(m_stranger.TotalRequests(), 0);
}

TEST_F(ProgramRun, BothWindowsMoveMinimiseAndComeBackTogetherAndAClosingWindowAsks) {
    const std::unique_ptr<platform::Image> skin = SkinPicture();
    ASSERT_TRUE(skin && skin->HasPixels());
    Program program;
    ASSERT_NO_FATAL_FAILURE(StartAndFindWindows(program));
    const RECT at = WindowRect(m_main);

    // A drag on the skin moves the main window, and the browser dialog with it.
    ASSERT_EQ(skin->PixelAt(300, 400) >> 24, 255u);
    ASSERT_TRUE(Drag({at.left + 300, at.top + 400}, 60, 30));
    EXPECT_TRUE(PumpUntil([&] {
        return WindowRect(m_main).left == at.left + 60 && WindowRect(m_dialog).left == at.left + 60;
    }));
    const RECT moved = WindowRect(m_main);
    EXPECT_EQ(moved.top, at.top + 30);
    EXPECT_EQ(WindowRect(m_dialog).top, moved.top);

    // The minimise button takes both windows off the screen; restored, both come back.
    const POINT minimise = ControlCentre(m_dialog, CLoginActiveDlg::IDC_MINIMIZE);
    ASSERT_TRUE(ClickOnScreen(minimise.x, minimise.y));
    EXPECT_TRUE(PumpUntil([&] { return IsIconic(m_main) && !IsWindowVisible(m_dialog); }));
    // As the task bar's button does.
    PostMessageW(m_main, WM_SYSCOMMAND, SC_RESTORE, 0);
    // Both at the place they left.
    EXPECT_TRUE(PumpUntil([&] {
        return !IsIconic(m_main) && IsWindowVisible(m_main) && IsWindowVisible(m_dialog) &&
               WindowRect(m_main).left == moved.left && WindowRect(m_dialog).left == moved.left;
    }));
    EXPECT_EQ(WindowRect(m_main).top, moved.top);
    EXPECT_EQ(WindowRect(m_dialog).top, moved.top);

    // The window manager's close asks as the close button does; Enter confirms.
    PostMessageW(m_main, WM_CLOSE, 0, 0);
    HWND confirm = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (confirm = program.WindowOwnedBy(m_dialog)) != nullptr; }));
    PostMessageW(confirm, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(program.WaitForExit(std::chrono::seconds(15)), 16u);
}

TEST_F(ProgramRun, TheSessionsEndEndsItWithoutAsking) {
    Program program;
    ASSERT_NO_FATAL_FAILURE(StartAndFindWindows(program));
    DWORD_PTR answer = FALSE;
    ASSERT_NE(SendMessageTimeoutW(m_main, WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL, 5000, &answer), 0);
    EXPECT_EQ(answer, static_cast<DWORD_PTR>(TRUE));
    // The system ends the process once this is answered: nothing may wait for the player.
    ASSERT_NE(SendMessageTimeoutW(m_main, WM_ENDSESSION, TRUE, 0, SMTO_NORMAL, 5000, &answer), 0);
    EXPECT_EQ(program.WindowOwnedBy(m_dialog), nullptr);
    EXPECT_EQ(program.WaitForExit(std::chrono::seconds(15)), 0u);
}

}  // namespace
