#include "platform/posix/CurlLibrary.h"

#include <dlfcn.h>

namespace platform {
namespace {

// CURLOPT_PROTOCOLS_STR and CURLOPT_REDIR_PROTOCOLS_STR came with 7.85.0 (curl_easy_header
// with 7.83.0); an older library refuses them, and without them a transfer would follow
// redirects to any scheme.
constexpr unsigned kMinimumVersion = 0x075500;
constexpr const char* kMinimumText = "7.85.0";

template <typename Function>
bool Find(void* handle, const char* name, Function* function) {
    *function = reinterpret_cast<Function>(dlsym(handle, name));
    return *function != nullptr;
}

}  // namespace

CurlLibrary& CurlLibrary::Process() {
    static CurlLibrary* const library = new CurlLibrary("libcurl.so.4");
    return *library;
}

CurlLibrary::CurlLibrary(std::string soname) : m_soname(std::move(soname)) {}

CurlLibrary::~CurlLibrary() {
    if (m_initialised) m_functions.globalCleanup();
    if (m_handle != nullptr) dlclose(m_handle);
}

Result<const CurlFunctions*> CurlLibrary::Load() {
    std::call_once(m_once, [this] { Open(); });
    if (m_error.empty()) return &m_functions;
    return platform::Fail(0, m_error);
}

void CurlLibrary::Fail(const std::string& why) {
    m_error = "cannot load the HTTP client (" + why + ")";
}

void CurlLibrary::Open() {
    m_handle = dlopen(m_soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_handle == nullptr) {
        const char* why = dlerror();
        Fail(why != nullptr ? why : m_soname + ": cannot be opened");
        return;
    }
    CurlFunctions& f = m_functions;
    const struct {
        const char* name;
        bool found;
    } symbols[] = {
        {"curl_global_init", Find(m_handle, "curl_global_init", &f.globalInit)},
        {"curl_global_cleanup", Find(m_handle, "curl_global_cleanup", &f.globalCleanup)},
        {"curl_version_info", Find(m_handle, "curl_version_info", &f.versionInfo)},
        {"curl_easy_init", Find(m_handle, "curl_easy_init", &f.easyInit)},
        {"curl_easy_cleanup", Find(m_handle, "curl_easy_cleanup", &f.easyCleanup)},
        {"curl_easy_setopt", Find(m_handle, "curl_easy_setopt", &f.easySetopt)},
        {"curl_easy_getinfo", Find(m_handle, "curl_easy_getinfo", &f.easyGetinfo)},
        {"curl_easy_perform", Find(m_handle, "curl_easy_perform", &f.easyPerform)},
        {"curl_easy_strerror", Find(m_handle, "curl_easy_strerror", &f.easyStrerror)},
        {"curl_easy_header", Find(m_handle, "curl_easy_header", &f.easyHeader)},
    };
    for (const auto& symbol : symbols) {
        if (!symbol.found) {
            Fail(m_soname + " has no " + symbol.name);
            return;
        }
    }
    if (!CheckVersion()) return;
    const CURLcode code = f.globalInit(CURL_GLOBAL_DEFAULT);
    if (code != CURLE_OK) {
        Fail(m_soname + " did not start: " + f.easyStrerror(code));
        return;
    }
    m_initialised = true;
}

bool CurlLibrary::CheckVersion() {
    const curl_version_info_data* info = m_functions.versionInfo(CURLVERSION_NOW);
    if (info != nullptr && info->version_num >= kMinimumVersion) return true;
    Fail(m_soname + " is version " + (info != nullptr ? info->version : "unknown") + ", " +
         kMinimumText + " or later is needed");
    return false;
}

}  // namespace platform
