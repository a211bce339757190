// A program the process tests start: it writes the words its C runtime split its command
// line into, one a line in UTF-8, and the value of VARNOSK_PROBE, to the file named by
// VARNOSK_RECORD; it ends with the exit code VARNOSK_EXIT_CODE asks for.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string Utf8(const wchar_t* text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    return out;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const wchar_t* record = _wgetenv(L"VARNOSK_RECORD");
    if (record == nullptr) return 100;
    FILE* out = _wfopen(record, L"wb");
    if (out == nullptr) return 101;
    for (int i = 0; i < argc; ++i) std::fprintf(out, "%s\n", Utf8(argv[i]).c_str());
    const wchar_t* probe = _wgetenv(L"VARNOSK_PROBE");
    std::fprintf(out, "probe=%s\n", probe ? Utf8(probe).c_str() : "(unset)");
    std::fclose(out);
    const wchar_t* code = _wgetenv(L"VARNOSK_EXIT_CODE");
    return code ? _wtoi(code) : 0;
}
