// The layers point one way: every include of the product's code names its own folder or
// one below it (app -> ui -> browser, launch -> settings -> platform; browser and launch
// do not use each other). And the toolkit and the operating system stay in the backend
// folders: elsewhere an angle-bracket include names the standard library or one of the
// portable libraries (JsonCpp, libpng) only, and each backend folder names only its own
// toolkit's and system's headers.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Layer {
    const char* name;              // the folder
    std::set<std::string> mayUse;  // folders its includes may name, itself included
};

const Layer kLayers[] = {
    {"app", {"app", "ui", "browser", "launch", "settings", "platform"}},
    {"ui", {"ui", "browser", "launch", "settings", "platform"}},
    {"browser", {"browser", "settings", "platform"}},
    {"launch", {"launch", "settings", "platform"}},
    {"settings", {"settings", "platform"}},
    {"platform", {"platform"}},
};

using Judge = std::function<bool(const std::string& named)>;

// "file:line: #include ..." for each include of the folder's code whose name (what the
// pattern's first group takes) the judge refuses; the folders in skip are left out.
std::vector<std::string> RefusedIncludes(const std::string& folder, const std::regex& include,
                                         const Judge& allowed,
                                         const std::vector<std::string>& skip = {}) {
    std::vector<std::string> found;
    int files = 0;
    const fs::path root = fs::path(VARNOSK_SOURCE_DIR) / folder;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        const std::string relative = fs::relative(it->path(), VARNOSK_SOURCE_DIR).generic_string();
        if (it->is_directory() && std::find(skip.begin(), skip.end(), relative) != skip.end()) {
            it.disable_recursion_pending();
            continue;
        }
        const std::string ext = it->path().extension().string();
        if (!it->is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        ++files;
        std::ifstream in(it->path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (std::regex_search(line, m, include) && !allowed(m[1].str()))
                found.push_back(relative + ":" + std::to_string(number) + ": " + line);
        }
    }
    if (files == 0) found.push_back(folder + ": no source files read");
    return found;
}

std::string Listed(const std::vector<std::string>& lines) {
    std::string listed;
    for (const std::string& l : lines) listed += l + "\n";
    return listed;
}

// "file:line: #include ..." for each quoted include of the folder's code that names a
// folder it may not use (or no folder at all).
std::vector<std::string> ForbiddenIncludes(const Layer& layer) {
    static const std::regex include(R"(^\s*#\s*include\s*"([^"/]*)/?[^"]*")");
    return RefusedIncludes(layer.name, include, [&](const std::string& folder) {
        return layer.mayUse.count(folder) > 0;
    });
}

class LayerIncludes : public testing::TestWithParam<Layer> {};

TEST_P(LayerIncludes, NameOnlyTheLayerItselfAndTheLayersBelow) {
    const std::vector<std::string> forbidden = ForbiddenIncludes(GetParam());
    EXPECT_TRUE(forbidden.empty()) << "includes that reach up or across:\n" << Listed(forbidden);
}

INSTANTIATE_TEST_SUITE_P(Product, LayerIncludes, testing::ValuesIn(kLayers),
                         [](const testing::TestParamInfo<Layer>& info) {
                             return std::string(info.param.name);
                         });

// Families of headers named in angle brackets.
enum class Family { Standard, Portable, Posix, Crt, GLib, Gtk, WebKit, Curl, OpenSsl, Windows };

bool StartsWith(const std::string& s, std::string_view prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

std::optional<Family> FamilyOf(const std::string& h) {
    static const std::set<std::string> standard = {
        // C++
        "algorithm", "any", "array", "atomic", "barrier", "bit", "bitset", "cassert", "cctype",
        "cerrno", "cfenv", "cfloat", "charconv", "chrono", "cinttypes", "climits", "clocale",
        "cmath", "codecvt", "compare", "complex", "concepts", "condition_variable", "coroutine",
        "csetjmp", "csignal", "cstdarg", "cstddef", "cstdint", "cstdio", "cstdlib", "cstring",
        "ctime", "cuchar", "cwchar", "cwctype", "deque", "exception", "execution", "expected",
        "filesystem", "format", "forward_list", "fstream", "functional", "future",
        "initializer_list", "iomanip", "ios", "iosfwd", "iostream", "istream", "iterator", "latch",
        "limits", "list", "locale", "map", "memory", "memory_resource", "mutex", "new", "numbers",
        "numeric", "optional", "ostream", "queue", "random", "ranges", "ratio", "regex",
        "scoped_allocator", "semaphore", "set", "shared_mutex", "source_location", "span",
        "sstream", "stack", "stdexcept", "stop_token", "streambuf", "string", "string_view",
        "syncstream", "system_error", "thread", "tuple", "type_traits", "typeindex", "typeinfo",
        "unordered_map", "unordered_set", "utility", "valarray", "variant", "vector", "version",
        // C
        "assert.h", "ctype.h", "errno.h", "float.h", "inttypes.h", "limits.h", "locale.h", "math.h",
        "setjmp.h", "signal.h", "stdarg.h", "stddef.h", "stdint.h", "stdio.h", "stdlib.h",
        "string.h", "time.h", "uchar.h", "wchar.h", "wctype.h"};
    static const std::set<std::string> posix = {"unistd.h", "spawn.h",    "pwd.h",   "dlfcn.h",
                                                "dirent.h", "langinfo.h", "iconv.h", "poll.h"};
    static const std::set<std::string> windows = {
        "windows.h", "winhttp.h",  "bcrypt.h",       "shlobj.h", "shellapi.h", "oleauto.h",
        "ole2.h",    "objbase.h",  "knownfolders.h", "io.h",     "commctrl.h", "exdisp.h",
        "mshtml.h",  "mshtmhst.h", "ocidl.h",        "oaidl.h",  "shlwapi.h",  "wincrypt.h",
        "winnls.h",  "gdiplus.h",  "exdispid.h",     "process.h"};
    if (standard.count(h) > 0) return Family::Standard;
    if (StartsWith(h, "json/") || h == "png.h") return Family::Portable;
    if (posix.count(h) > 0 || StartsWith(h, "sys/") || StartsWith(h, "linux/"))
        return Family::Posix;
    if (h == "fcntl.h") return Family::Crt;  // both systems' C libraries have it
    if (StartsWith(h, "glib") || StartsWith(h, "gio/") || StartsWith(h, "gobject/"))
        return Family::GLib;
    for (std::string_view p :
         {"gtk/", "gdk/", "gdk-pixbuf/", "cairo", "pango/", "X11/", "fontconfig/", "EGL/"})
        if (StartsWith(h, p)) return Family::Gtk;
    for (std::string_view p : {"webkit2/", "jsc/", "libsoup/"})
        if (StartsWith(h, p)) return Family::WebKit;
    if (StartsWith(h, "curl/")) return Family::Curl;
    if (StartsWith(h, "openssl/")) return Family::OpenSsl;
    // The Windows SDK as Debian's MinGW-w64 installs it (scripts/setup).
    if (windows.count(h) > 0 || fs::exists(fs::path("/usr/share/mingw-w64/include") / h))
        return Family::Windows;
    return std::nullopt;  // unknown: named nowhere until it is given a family here
}

struct Folder {
    const char* path;
    std::set<Family> mayUse;
    std::vector<std::string> backends = {};  // its backend folders, judged on their own
};

const std::set<Family> kPortable = {Family::Standard, Family::Portable};

const Folder kFolders[] = {
    {"app", kPortable},
    {"ui", kPortable},
    {"browser", kPortable, {"browser/webkit", "browser/mshtml"}},
    {"launch", kPortable},
    {"settings", kPortable},
    {"platform", kPortable, {"platform/gtk", "platform/posix", "platform/win32"}},
    {"platform/gtk",
     {Family::Standard, Family::Portable, Family::Posix, Family::Crt, Family::GLib, Family::Gtk}},
    {"platform/posix",
     {Family::Standard, Family::Portable, Family::Posix, Family::Crt, Family::GLib, Family::Curl,
      Family::OpenSsl}},
    {"platform/win32", {Family::Standard, Family::Portable, Family::Crt, Family::Windows}},
    {"browser/webkit",
     {Family::Standard, Family::Portable, Family::Posix, Family::Crt, Family::GLib, Family::Gtk,
      Family::WebKit}},
    {"browser/mshtml", {Family::Standard, Family::Portable, Family::Crt, Family::Windows}},
};

class SystemIncludes : public testing::TestWithParam<Folder> {};

TEST_P(SystemIncludes, NameOnlyTheHeadersOfTheFoldersOwnToolkitAndSystem) {
    const Folder& folder = GetParam();
    if (!fs::exists(fs::path(VARNOSK_SOURCE_DIR) / folder.path)) GTEST_SKIP() << "not yet there";
    static const std::regex include(R"(^\s*#\s*include\s*<([^>]+)>)");
    const std::vector<std::string> refused = RefusedIncludes(
        folder.path, include,
        [&](const std::string& header) {
            const std::optional<Family> family = FamilyOf(header);
            return family && folder.mayUse.count(*family) > 0;
        },
        folder.backends);
    EXPECT_TRUE(refused.empty()) << "headers this folder may not name:\n" << Listed(refused);
}

INSTANTIATE_TEST_SUITE_P(Product, SystemIncludes, testing::ValuesIn(kFolders),
                         [](const testing::TestParamInfo<Folder>& info) {
                             std::string name;
                             for (const char* c = info.param.path; *c != '\0'; ++c)
                                 if (*c != '/') name += *c;
                             return name;
                         });

}  // namespace
