// The launcher's scale for the monitor's DPI under Wine: the artwork and the factor that
// DPI asks for, as a program started in the prefix set to it finds them. The prefix's
// setting is every program's that starts meanwhile, so these cases run alone.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

// The prefix's DPI for the programs started meanwhile (Wine reads it as a program
// starts); the value before comes back at the end.
class PrefixDpi {
public:
    explicit PrefixDpi(DWORD dpi) {
        RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0,
                        KEY_READ | KEY_WRITE, nullptr, &m_key, nullptr);
        DWORD size = sizeof m_old;
        m_hadOld = RegQueryValueExW(m_key, L"LogPixels", nullptr, nullptr,
                                    reinterpret_cast<BYTE*>(&m_old), &size) == ERROR_SUCCESS;
        RegSetValueExW(m_key, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi),
                       sizeof dpi);
    }
    ~PrefixDpi() {
        if (m_hadOld)
            RegSetValueExW(m_key, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&m_old),
                           sizeof m_old);
        else
            RegDeleteValueW(m_key, L"LogPixels");
        RegCloseKey(m_key);
    }
    PrefixDpi(const PrefixDpi&) = delete;
    PrefixDpi& operator=(const PrefixDpi&) = delete;

private:
    HKEY m_key = nullptr;
    DWORD m_old = 0;
    bool m_hadOld = false;
};

// What dpi_probe.exe, next to this program, prints.
std::string Probe() {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command(self);
    command.replace(command.find_last_of(L'\\') + 1, std::wstring::npos, L"dpi_probe.exe");
    FILE* out = _wpopen((L"\"" + command + L"\"").c_str(), L"r");
    if (out == nullptr) return {};
    std::string text;
    std::array<char, 128> chunk{};
    while (std::fgets(chunk.data(), chunk.size(), out) != nullptr) text += chunk.data();
    _pclose(out);
    return text;
}

TEST(Win32Dpi, TheArtIsTwiceAsFineAboveOneAndAHalfAndTheFactorIsTheMonitors) {
    const struct {
        DWORD dpi;
        const char* expected;
    } cases[] = {
        {96, "dpi=96 art=1 fit=1.000\n"},
        {144, "dpi=144 art=1 fit=1.500\n"},
        {168, "dpi=168 art=2 fit=1.750\n"},
        {192, "dpi=192 art=2 fit=2.000\n"},
    };
    for (const auto& c : cases) {
        PrefixDpi dpi(c.dpi);
        EXPECT_EQ(Probe(), c.expected) << c.dpi;
    }
}

}  // namespace
