#pragma once
// libcurl, loaded when the first transfer needs it instead of by every start: linked, it
// brings a dozen libraries (TLS, LDAP, SSH, HTTP/2) that a start without a download never
// uses. Its header gives the types and constants; the calls go through the functions
// found in the loaded library.

#include <curl/curl.h>

#include <mutex>
#include <string>

#include "platform/Result.h"

namespace platform {

// The libcurl functions the transport calls. Called through these members,
// curl_easy_setopt and curl_easy_getinfo get no type check from curl's macros: integer
// options take long, sizes curl_off_t, as the header documents.
struct CurlFunctions {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_global_cleanup) globalCleanup = nullptr;
    decltype(&curl_version_info) versionInfo = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_perform) easyPerform = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_easy_header) easyHeader = nullptr;
};

class CurlLibrary {
public:
    // The transport's libcurl.so.4. It stays loaded until the process ends: a download's
    // thread may still run while the process exits.
    static CurlLibrary& Process();

    // Nothing is loaded before the first Load.
    explicit CurlLibrary(std::string soname);
    ~CurlLibrary();
    CurlLibrary(const CurlLibrary&) = delete;
    CurlLibrary& operator=(const CurlLibrary&) = delete;

    // Loads and initialises the library on the first call, from any thread; its functions,
    // or why not ("cannot load the HTTP client (...)"), on this and every later call.
    Result<const CurlFunctions*> Load();

private:
    void Open();
    // Whether the library is new enough for the options the download sets.
    bool CheckVersion();
    void Fail(const std::string& why);

    std::string m_soname;
    std::once_flag m_once;
    void* m_handle = nullptr;
    bool m_initialised = false;
    CurlFunctions m_functions;
    std::string m_error;  // empty once loaded
};

}  // namespace platform
