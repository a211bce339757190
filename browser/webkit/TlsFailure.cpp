/*
 * Answers WebKit's signal for a refused certificate with one log line and an error page in the
 * view. One table of certificate flags gives both texts: short names for the log and Chinese
 * phrases for the player. The load stays refused, since no exception for the certificate is made
 * here.
 */
#include "browser/webkit/TlsFailure.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "browser/PageScripts.h"
#include "browser/webkit/CustomControlSite.h"
#include "platform/Diagnostics.h"

namespace {

struct FlagText {
    GTlsCertificateFlags flag;
    const char* name;    // for the log
    const char* player;  // for the error page
};

// Join writes the texts in this order, whatever the bits' values. The generic entry must stay
// last, because Join falls back on the last entry.
constexpr FlagText kFlags[] = {
    {G_TLS_CERTIFICATE_UNKNOWN_CA, "unknown-ca", "证书的签发者不受信任"},
    {G_TLS_CERTIFICATE_BAD_IDENTITY, "bad-identity", "证书与服务器地址不符"},
    {G_TLS_CERTIFICATE_NOT_ACTIVATED, "not-activated", "证书尚未生效"},
    {G_TLS_CERTIFICATE_EXPIRED, "expired", "证书已过期"},
    {G_TLS_CERTIFICATE_REVOKED, "revoked", "证书已被吊销"},
    {G_TLS_CERTIFICATE_INSECURE, "insecure", "证书使用了不安全的算法"},
    {G_TLS_CERTIFICATE_GENERIC_ERROR, "invalid", "证书无效"},
};

// The texts of the flags that are set, in one line; "invalid" when none is.
std::string Join(GTlsCertificateFlags errors, const char* FlagText::*text, const char* separator) {
    // The member pointer picks the column. With the expired and unknown-CA bits set, the name
    // column and ", " give "unknown-ca, expired".
    std::string joined;
    for (const FlagText& f : kFlags) {
        if ((errors & f.flag) == 0) continue;
        if (!joined.empty()) joined += separator;
        joined += f.*text;
    }
    // Nothing is joined when errors is zero or holds only bits that the table lacks.
    return joined.empty() ? kFlags[std::size(kFlags) - 1].*text : joined;
}

gboolean OnLoadFailedWithTlsErrors(WebKitWebView* view, const char* failingUri, GTlsCertificate*,
                                   GTlsCertificateFlags errors, gpointer) {
    // A std::string must not be built from a null pointer, so a missing address becomes an empty
    // one.
    const std::string address = failingUri != nullptr ? failingUri : "";
    platform::Warn("varnosk: refused the certificate of %s (%s)\n", address.c_str(),
                   Join(errors, &FlagText::name, ", ").c_str());
    const page_scripts::SecureConnectionProblem problem{
        "无法安全连接到登录服务器",
        "服务器的安全证书未通过验证：" + Join(errors, &FlagText::player, "，") + "。"};
    const std::string page =
        page_scripts::LoadErrorPage(CCustomControlSite::RetryAddress(view, failingUri), &problem);
    // The error page is ours; it takes no origin of the refused site.
    webkit_web_view_load_alternate_html(view, page.c_str(), "about:blank", nullptr);
    // TRUE marks the failure as handled, so WebKit does not go on to report it as an ordinary load
    // failure over this page.
    return TRUE;
}

}  // namespace

void ShowTlsFailures(WebKitWebView* view) {
    g_signal_connect(view, "load-failed-with-tls-errors", G_CALLBACK(OnLoadFailedWithTlsErrors),
                     nullptr);
}
