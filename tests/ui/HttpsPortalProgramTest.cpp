// The portal and the launcher download over https, against local TLS servers whose
// certificates come from a test CA made here. The program sees that CA in the system's
// trust store (a private mount namespace lays a bundle with it over the system's file,
// which WebKit's TLS backend and libcurl both read); nothing in the program turns a
// check off. A certificate that fails is refused, and the player is told what is wrong.

#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/CaseName.h"
#include "support/Command.h"
#include "support/Files.h"
#include "support/HttpServer.h"
#include "support/LauncherWindows.h"
#include "support/PortalPaths.h"
#include "support/ProgramRun.h"
#include "support/Screenshot.h"
#include "support/TempDir.h"
#include "support/XSession.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::HttpRequest;
using testsupport::HttpServer;
using testsupport::TlsFiles;
using testsupport::WaitForWindowOfPid;
using testsupport::WaitUntil;

// Each case runs the real program against one or two local servers and judges it from outside, by
// its output, its exit code, its windows, the requests the servers recorded and the recorded
// launcher calls. TestPki makes the certificates and a CA bundle, MakeServer turns a certificate
// name from the case table into a TLS or plain server, and the test body points the program at
// those servers through environment variables. The portal page reports whether it was given
// AppLogin, then logs in, which leads to the launcher download. Servers, environment and bundle
// are all set up before the program starts.
constexpr const char* kSystemBundle = "/etc/ssl/certs/ca-certificates.crt";

// A test CA and server certificates for 127.0.0.1: one it signed, one for another host
// that it signed, one that signs itself.
class TestPki {
public:
    // The CA comes first because signing "good" and "other-host" reads ca.pem and ca.key. The
    // other certificates each fail one check only: "other-host" has a valid signer but the wrong
    // name, "self-signed" has the right names but no known signer.
    TestPki() {
        Make({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
              "/CN=Varnosk test CA", "-keyout", Path("ca.key"), "-out", Path("ca.pem"), "-addext",
              "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign"});
        Server("good", "IP:127.0.0.1,DNS:localhost", true);
        Server("other-host", "DNS:portal.example", true);
        Server("self-signed", "IP:127.0.0.1,DNS:localhost", false);
        // The system's trust store with the test CA in it.
        std::ofstream(m_dir / "bundle.pem")
            << testsupport::ReadFile(kSystemBundle) << testsupport::ReadFile(m_dir / "ca.pem");
    }

    // The name must be one the constructor passed to Server, which writes the .pem and .key pair
    // under it. The paths point into the temporary directory, so they are good only while this
    // object lives.
    TlsFiles Files(const std::string& name) const {
        return {Path(name + ".pem"), Path(name + ".key")};
    }
    fs::path Bundle() const { return m_dir / "bundle.pem"; }

private:
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

    void Server(const std::string& name, const std::string& names, bool byCa) {
        std::vector<std::string> args{"req",
                                      "-x509",
                                      "-newkey",
                                      "rsa:2048",
                                      "-nodes",
                                      "-days",
                                      "2",
                                      "-subj",
                                      "/CN=" + name,
                                      "-keyout",
                                      Path(name + ".key"),
                                      "-out",
                                      Path(name + ".pem"),
                                      "-addext",
                                      "subjectAltName=" + names};
        // Without these arguments req -x509 signs the certificate with its own new key; with them
        // the CA's key signs it instead.
        if (byCa) args.insert(args.end(), {"-CA", Path("ca.pem"), "-CAkey", Path("ca.key")});
        Make(args);
    }

    // A failed openssl run throws, so a broken setup ends the test there and can't pass for a
    // certificate the program refused.
    static void Make(std::vector<std::string> args) {
        args.insert(args.begin(), "openssl");
        const testsupport::CommandResult r = testsupport::RunCommand(args);
        if (r.exitCode != 0) throw std::runtime_error("openssl: " + r.output);
    }

    testsupport::TempDir m_dir;
};

enum class Outcome {
    Launches,         // the login runs, the launcher is downloaded and started
    PortalRefused,    // the error page instead of the portal; no request reaches it
    DownloadRefused,  // the portal works, the launcher download is refused
    NotTrusted,       // the page shows but gets no window.external
};

// The strings are raw pointers: the first three are dereferenced or made into strings in every
// case, so they must be "" and not null when unused. Only PortalRefused reads said, and it needs a
// real string there.
struct HttpsCase : testsupport::NamedCase {
    const char* portalCertificate;  // empty: plain http
    const char* cdnCertificate;     // the download's server; empty: the portal's server
    const char* trustedHosts;       // VARNOSK_TRUSTED_HOSTS ("" leaves the portal)
    Outcome outcome;
    const char* said;  // in the program's output
};

const HttpsCase kCases[] = {
    {"good certificates: portal, login and download over https", "good", "", "", Outcome::Launches,
     nullptr},
    {"portal certificate from an unknown CA", "self-signed", "", "", Outcome::PortalRefused,
     "(unknown-ca)"},
    {"portal certificate for another host", "other-host", "", "", Outcome::PortalRefused,
     "(bad-identity)"},
    {"download server with an unknown CA", "good", "self-signed", "", Outcome::DownloadRefused,
     nullptr},
    {"a host trusted over https is not trusted over http", "", "", "https://127.0.0.1",
     Outcome::NotTrusted, nullptr},
};

// The request is synchronous, so the report is sent before AppLogin is called. It carries the type
// as its query: "/report?function" when the page has the method, "/report?undefined" when it has
// not, and then the login is skipped.
std::string PortalPage() {
    return "<!doctype html><body style='background:#264;color:#fff'>portal over https<script>"
           "const xhr = new XMLHttpRequest();"
           "xhr.open('GET', '/report?' + typeof window.external.AppLogin, false); xhr.send();"
           "if (window.external.AppLogin) window.external.AppLogin('{\"uid\":\"u1\","
           "\"token\":\"t\",\"server_id\":\"7\",\"other\":\"o\",\"sign\":\"s\"}');"
           "</script>";
}

std::unique_ptr<HttpServer> MakeServer(const TestPki& pki, const std::string& certificate) {
    if (certificate.empty()) return std::make_unique<HttpServer>();
    return std::make_unique<HttpServer>(pki.Files(certificate));
}

class HttpsPortalProgram : public testing::TestWithParam<HttpsCase> {};

TEST_P(HttpsPortalProgram, CertificatesAreCheckedAndFailuresNamed) {
    const HttpsCase& c = GetParam();
    // This comes before the keys are made and the servers started, so a skipped case costs
    // nothing.
    if (!testsupport::ProgramRun::CanBindOver())
        GTEST_SKIP() << "no mount namespace here for the test's trust store";
    TestPki pki;
    std::unique_ptr<HttpServer> portal = MakeServer(pki, c.portalCertificate);
    std::unique_ptr<HttpServer> cdn =
        *c.cdnCertificate != '\0' ? MakeServer(pki, c.cdnCertificate) : nullptr;
    // With no server of its own the download comes from the portal, so one server then records
    // both kinds of request.
    HttpServer& download = cdn ? *cdn : *portal;

    testsupport::ProgramRun run(VARNOSK_BINARY);
    run.PlaceRecordingLauncher();
    // The recording launcher's bytes are kept for the download server and the file is removed, so
    // a launcher found there later can only have been downloaded.
    const std::string launcher = testsupport::ReadFile(run.Dir() / "sorvan_vkr_launch.exe");
    fs::remove(run.Dir() / "sorvan_vkr_launch.exe");
    portal->Serve(testsupport::kPortalPage, PortalPage(), "text/html; charset=utf-8");
    portal->Serve("/report", "");
    download.Serve(testsupport::kLauncherObject, launcher);

    run.UseServer(portal->HostPort());
    // scheme://127.0.0.1:port
    run.SetEnv("VARNOSK_PORTAL_HOST", portal->Url(""));
    run.SetEnv("VARNOSK_CDN_HOST", download.Url(""));
    if (*c.trustedHosts != '\0') run.SetEnv("VARNOSK_TRUSTED_HOSTS", c.trustedHosts);
    // The hash is taken from the very bytes served, so the download cases turn on the certificate
    // and not on a mismatched checksum.
    run.SetEnv("VARNOSK_LAUNCHER_SHA256", testsupport::Sha256Hex(launcher));
    run.BindOver(pki.Bundle(), kSystemBundle);
    run.Start();

    // The list is built anew on each call, so WaitUntil can poll it while the program runs.
    const auto reports = [&] {
        std::vector<std::string> found;
        for (const HttpRequest& r : portal->Requests())
            if (r.path == "/report") found.push_back(r.query);
        return found;
    };
    switch (c.outcome) {
        case Outcome::Launches:
            ASSERT_EQ(run.WaitForExit(60s), 16) << run.Output();
            EXPECT_EQ(reports(), std::vector<std::string>{"function"});
            // Counted by path, since here the portal is also the download server and has page and
            // report requests too.
            EXPECT_EQ(download.RequestCount(testsupport::kLauncherObject), 1);
            // The login's fields come back in the launcher's argument: uid u1 follows id^, and
            // token t, server_id 7, other o and sign s are joined with & after auth_key^.
            EXPECT_EQ(run.LauncherCalls(),
                      (std::vector<std::vector<std::string>>{{",id^u1,auth_key^t&7&o&s"}}));
            break;
        case Outcome::PortalRefused: {
            ASSERT_TRUE(WaitUntil(
                [&] { return run.Output().find("refused the certificate") != std::string::npos; },
                30s))
                << run.Output();
            // The wait above matches only the start of the message; this checks the full address
            // and the reason, such as "(unknown-ca)".
            const std::string line = "varnosk: refused the certificate of " +
                                     portal->Url(testsupport::kPortalPageAddress) + " " + c.said;
            EXPECT_NE(run.Output().find(line), std::string::npos) << line << "\n" << run.Output();
            // Gives the error page time to appear for the screenshot, and a wrongly sent request
            // time to reach the server before the count is checked.
            std::this_thread::sleep_for(1s);
            testsupport::Screenshot(std::string("https-") + c.portalCertificate);
            EXPECT_EQ(portal->TotalRequests(), 0);
            EXPECT_TRUE(run.Running()) << run.Output();
            break;
        }
        case Outcome::DownloadRefused: {
            testsupport::XSession x;
            const ::Window box = WaitForWindowOfPid(x, run.Pid(), "【下载失败】", 30s);
            ASSERT_NE(box, 0u) << run.Output();
            testsupport::Screenshot("https-download-refused");
            EXPECT_EQ(reports(), std::vector<std::string>{"function"});
            // The download has its own server in this case, so zero means that no HTTP request
            // followed the failed handshake. The report above went to the portal.
            EXPECT_EQ(download.TotalRequests(), 0);
            EXPECT_FALSE(fs::exists(run.Dir() / "sorvan_vkr_launch.exe"));
            EXPECT_TRUE(run.Running());
            break;
        }
        case Outcome::NotTrusted:
            ASSERT_TRUE(WaitUntil([&] { return !reports().empty(); }, 30s)) << run.Output();
            EXPECT_EQ(reports(), std::vector<std::string>{"undefined"});
            // A launcher started by mistake would need a moment to show up, so the checks that
            // nothing happened wait a little after the report.
            std::this_thread::sleep_for(500ms);
            EXPECT_TRUE(run.Running());
            EXPECT_TRUE(run.LauncherCalls().empty());
            break;
    }
}

// The case names hold spaces and colons, which gtest does not accept in test names, so a name
// generator is passed along.
INSTANTIATE_TEST_SUITE_P(Cases, HttpsPortalProgram, testing::ValuesIn(kCases),
                         testsupport::CaseName{});

// An https portal that redirects to http on a host its trust list names without a scheme
// (VARNOSK_TRUSTED_HOSTS=127.0.0.1): the entry takes the portal's scheme, so the http page
// is not trusted, is not shown, and its AppLogin starts nothing.
TEST(HttpsPortalDowngrade, ATrustEntryWithoutASchemeKeepsThePortalsScheme) {
    if (!testsupport::ProgramRun::CanBindOver())
        GTEST_SKIP() << "no mount namespace here for the test's trust store";
    TestPki pki;
    HttpServer portal(pki.Files("good"));
    HttpServer plain;
    testsupport::ProgramRun run(VARNOSK_BINARY);
    run.PlaceRecordingLauncher();
    portal.Redirect(testsupport::kPortalPage, plain.Url("/login"));
    plain.Serve("/login", PortalPage(), "text/html; charset=utf-8");
    plain.Serve("/report", "");
    run.UseServer(portal.HostPort());
    run.SetEnv("VARNOSK_PORTAL_HOST", portal.Url(""));
    run.SetEnv("VARNOSK_CDN_HOST", portal.Url(""));
    run.SetEnv("VARNOSK_TRUSTED_HOSTS", "127.0.0.1");
    run.BindOver(pki.Bundle(), kSystemBundle);
    run.Start();
    ASSERT_TRUE(WaitUntil(
        [&] {
            return run.Output().find("kept the page on the portal") != std::string::npos ||
                   plain.RequestCount("/report") > 0;
        },
        30s))
        << run.Output();
    EXPECT_EQ(plain.RequestCount("/report"), 0) << run.Output();
    EXPECT_TRUE(run.Running());
    EXPECT_TRUE(run.LauncherCalls().empty());
}

}  // namespace
