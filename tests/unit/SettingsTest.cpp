#include <gtest/gtest.h>

#include <ostream>

#include "settings/Settings.h"
#include "support/CaseName.h"
#include "support/ScopedEnv.h"

namespace {

using testsupport::ScopedEnv;

TEST(Settings, EnvironmentOverridesDefaults) {
    ScopedEnv portal("VARNOSK_PORTAL_HOST", "portal.example:8080");
    ScopedEnv cdn("VARNOSK_CDN_HOST", "cdn.example");
    ScopedEnv digest("VARNOSK_LAUNCHER_SHA256", " ABCDEF ");
    EXPECT_EQ(settings::PortalHost(), "portal.example:8080");
    EXPECT_EQ(settings::CdnHost(), "cdn.example");
    EXPECT_EQ(settings::LauncherSha256(), "abcdef");
}

TEST(Settings, OriginsCarryTheSchemeWrittenOrHttp) {
    const struct {
        const char* value;
        const char* origin;
    } cases[] = {
        {"portal.example:8080", "http://portal.example:8080"},
        {"https://portal.example", "https://portal.example"},
        {" HTTPS://Portal.example:8443/ ", "https://Portal.example:8443"},
        {"http://[::1]:8000", "http://[::1]:8000"},
    };
    for (const auto& c : cases) {
        ScopedEnv portal("VARNOSK_PORTAL_HOST", c.value);
        ScopedEnv cdn("VARNOSK_CDN_HOST", c.value);
        EXPECT_EQ(settings::PortalOrigin(), c.origin) << c.value;
        EXPECT_EQ(settings::CdnOrigin(), c.origin) << c.value;
    }
}

TEST(Settings, AHostSettingIsASchemeAHostAndAPortAndNothingMore) {
    for (const char* good :
         {"portal.example", "portal.example:8080", "https://cdn.example/", " HTTP://Cdn-1.example ",
          "127.0.0.1:47110", "http://[::1]:8000", "[2001:db8::1]", "localhost:1", "host:65535"}) {
        EXPECT_EQ(settings::HostSettingProblem(good), "") << good;
    }
    const struct {
        const char* value;
        const char* why;  // the start of the reason
    } bad[] = {
        {"cdn.example#x", "it holds a path"},
        {"cdn.example?x=1", "it holds a path"},
        {"user@cdn.example", "it holds a path"},
        {"cdn.example/launchers", "it holds a path"},
        {"cdn example", "it holds a path"},
        {"ftp://cdn.example", "its scheme"},
        {"file:///etc", "its scheme"},
        {"", "it names no host"},
        {"https://", "it names no host"},
        {"cdn.example:0", "its port"},
        {"cdn.example:65536", "its port"},
        {"cdn.example:", "its port"},
        {"cdn.example:80x", "its port"},
        {"cdn..example", "its host"},
        {"-cdn.example", "its host"},
        {"cdn_example", "its host"},
        {"[::1", "its host"},
        {"[::1]x", "something other"},
        {"cdn.example:80:81", "its port"},
        {"[zz::1]:80", "its host"},
    };
    for (const auto& c : bad)
        EXPECT_EQ(settings::HostSettingProblem(c.value).rfind(c.why, 0), 0u)
            << c.value << ": " << settings::HostSettingProblem(c.value);
}

TEST(Settings, EachUnusableHostSettingIsNamedWithItsVariable) {
    ScopedEnv portal("VARNOSK_PORTAL_HOST", "portal.example");
    ScopedEnv cdn("VARNOSK_CDN_HOST", "cdn.example#x");
    ScopedEnv trusted("VARNOSK_TRUSTED_HOSTS", "portal.example, ,https://other?x");
    const std::vector<std::string> problems = settings::SettingProblems();
    ASSERT_EQ(problems.size(), 2u) << testing::PrintToString(problems);
    EXPECT_EQ(problems[0].rfind("VARNOSK_CDN_HOST=\"cdn.example#x\" is not", 0), 0u) << problems[0];
    EXPECT_EQ(problems[1].rfind("VARNOSK_TRUSTED_HOSTS=\"https://other?x\"", 0), 0u) << problems[1];
    ScopedEnv fixed("VARNOSK_CDN_HOST", "cdn.example");
    ScopedEnv none("VARNOSK_TRUSTED_HOSTS", "");
    EXPECT_TRUE(settings::SettingProblems().empty());
}

TEST(Settings, APortalGivenWithASchemeIsTrustedOnlyOverIt) {
    ScopedEnv portal("VARNOSK_PORTAL_HOST", "https://portal.example");
    ScopedEnv trusted("VARNOSK_TRUSTED_HOSTS", nullptr);
    EXPECT_TRUE(settings::IsTrustedAddress("https://portal.example/url/weiduan.php"));
    EXPECT_FALSE(settings::IsTrustedAddress("http://portal.example/url/weiduan.php"));
}

TEST(Settings, LaunchRunnerIsWineUnlessSet) {
    {
        ScopedEnv unset("VARNOSK_LAUNCH_RUNNER", nullptr);
#ifdef _WIN32
        EXPECT_EQ(settings::LaunchRunner(), "");  // Windows starts the launcher itself
#else
        EXPECT_EQ(settings::LaunchRunner(), "wine");
#endif
    }
    {
        ScopedEnv path("VARNOSK_LAUNCH_RUNNER", " /opt/wine/bin/wine ");
        EXPECT_EQ(settings::LaunchRunner(), "/opt/wine/bin/wine");
    }
    // Set but empty: Windows launchers are started directly (e.g. through binfmt_misc).
    ScopedEnv empty("VARNOSK_LAUNCH_RUNNER", "");
    EXPECT_EQ(settings::LaunchRunner(), "");
}

TEST(Settings, WebKitDmabufRendererFollowsTheEnvironment) {
    const struct {
        const char* value;
        bool on;
    } cases[] = {
        {"1", true},  {" On ", true}, {"yes", true}, {"TRUE", true},
        {"0", false}, {"off", false}, {"No", false}, {"false", false},
    };
    for (const auto& c : cases) {
        ScopedEnv env("VARNOSK_WEBKIT_DMABUF", c.value);
        EXPECT_EQ(settings::WebKitDmabufRenderer(), c.on) << c.value;
    }
    // Empty or unrecognised: the build's default, as when unset.
    bool byDefault = false;
    {
        ScopedEnv unset("VARNOSK_WEBKIT_DMABUF", nullptr);
        byDefault = settings::WebKitDmabufRenderer();
    }
    for (const char* value : {"", "maybe"}) {
        ScopedEnv env("VARNOSK_WEBKIT_DMABUF", value);
        EXPECT_EQ(settings::WebKitDmabufRenderer(), byDefault) << value;
    }
}

TEST(Settings, TrustedHostsDefaultToThePortal) {
    ScopedEnv portal("VARNOSK_PORTAL_HOST", "Portal.Example:8080");
    ScopedEnv trusted("VARNOSK_TRUSTED_HOSTS", nullptr);
    EXPECT_EQ(settings::TrustedHosts(), std::vector<std::string>{"http://portal.example:8080"});
}

// An entry without a scheme takes the portal's, so that an https portal is not
// downgraded by a redirect to http on a host the list names without one.
TEST(Settings, ATrustEntryWithoutASchemeTakesThePortals) {
    ScopedEnv portal("VARNOSK_PORTAL_HOST", "https://portal.example");
    ScopedEnv trusted("VARNOSK_TRUSTED_HOSTS",
                      "portal.example, http://plain.example, cdn.example:8443");
    EXPECT_EQ(settings::TrustedHosts(),
              (std::vector<std::string>{"https://portal.example", "http://plain.example",
                                        "https://cdn.example:8443"}));
    EXPECT_TRUE(settings::IsTrustedAddress("https://portal.example/x"));
    EXPECT_FALSE(settings::IsTrustedAddress("http://portal.example/x"));
    EXPECT_FALSE(settings::IsTrustedAddress("http://cdn.example:8443/x"));
    EXPECT_TRUE(settings::IsTrustedAddress("http://plain.example/x"));
}

// Addresses that a browser reads as another host (or that could be read so) are never
// trusted; the entry is 127.0.0.1:47110 and portal.example.
TEST(Settings, AnAddressThatABrowserCouldReadOtherwiseIsNotTrusted) {
    using namespace std::string_literals;
    const std::vector<std::string> hosts = {"127.0.0.1:47110", "portal.example"};
    for (const std::string& url : {
             "http://evil.com\\@127.0.0.1:47110/"s,  // a browser: host evil.com
             "http://evil.com\\.127.0.0.1:47110/"s,
             "http:\\\\127.0.0.1:47110/"s,
             "http://127.0.0.1:47110@evil.com/"s,
             "http://a@127.0.0.1:47110/"s,  // user information, whatever it says
             "http://127.0.0.1%3A47110.evil.com/"s,
             "http://portal%2Eexample/"s,
             "http://127.1:47110/"s,  // numbers a browser reads as 127.0.0.1
             "http://2130706433:47110/"s,
             "http://0x7f.0.0.1:47110/"s,
             "http://127.0.0.01:47110/"s,
             "http://127.0.0.1.:47110/"s,
             "http://127.0.0.1:/"s,
             "http://127.0.0.1:99999/"s,
             "http://127.0.0.1:47110\0.evil.example/"s,
             "http://127.0.0.1:47110\t/"s,
             " http://portal.example/"s,
             "http://portal.example /"s,
             "http://port\nal.example/"s,
             "http://portal.example\xc2\xa0/"s,
         })
        EXPECT_FALSE(settings::IsTrustedAddress(url, hosts)) << url;
    // Leading zeros of a port and a capital scheme are read alike everywhere.
    EXPECT_TRUE(settings::IsTrustedAddress("HTTP://127.0.0.1:047110/x\\y?q#f", hosts) == false);
    EXPECT_TRUE(settings::IsTrustedAddress("HTTP://127.0.0.1:047110/x?q#f", hosts));
    EXPECT_TRUE(settings::IsTrustedAddress("http://Portal.Example./x", hosts) == false);
}

struct TrustCase : testsupport::NamedCase {
    const char* trusted;
    const char* url;
    bool expected;
};

class TrustedAddress : public testing::TestWithParam<TrustCase> {};

TEST_P(TrustedAddress, Matches) {
    const TrustCase& c = GetParam();
    ScopedEnv trusted("VARNOSK_TRUSTED_HOSTS", c.trusted);
    EXPECT_EQ(settings::IsTrustedAddress(c.url), c.expected) << c.trusted << " / " << c.url;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TrustedAddress,
    testing::Values(
        TrustCase{"host and port", "127.0.0.1:47110",
                  "http://127.0.0.1:47110/plumo/codeCallback.htm?code=1", true},
        TrustCase{"other port", "127.0.0.1:47110", "http://127.0.0.1:47111/plumo/codeCallback.htm",
                  false},
        TrustCase{"host on any port", "127.0.0.1", "http://127.0.0.1:9/x", true},
        TrustCase{"case of host and scheme", "portal.example", "HTTP://PORTAL.example/x", true},
        TrustCase{"longer host", "portal.example", "http://portal.example.evil/x", false},
        TrustCase{"host in the query", "portal.example", "http://evil/?portal.example", false},
        TrustCase{"host as user name", "portal.example", "http://portal.example@evil/x", false},
        TrustCase{"default http port", "portal.example:80", "http://portal.example/x", true},
        TrustCase{"default https port", "https://portal.example:443", "https://portal.example/x", true},
        TrustCase{"list with spaces", "a.example, b.example", "http://b.example/x", true},
        TrustCase{"file address", "portal.example", "file:///portal.example", false},
        TrustCase{"not an address", "portal.example", "not a url", false},
        TrustCase{"IPv6 literal", "[::1]:8000", "http://[::1]:8000/x", true},
        // An entry with a scheme holds for that scheme only; one without, for both.
        TrustCase{"https entry, https address", "https://portal.example",
                  "https://portal.example/x", true},
        TrustCase{"https entry, http address", "https://portal.example", "http://portal.example/x",
                  false},
        TrustCase{"scheme in capitals, port, slash", "HTTPS://portal.example:8443/",
                  "https://portal.example:8443/x", true},
        TrustCase{"https entry with port, http address", "https://portal.example:8443",
                  "http://portal.example:8443/x", false},
        TrustCase{"http entry, https address", "http://portal.example", "https://portal.example/x",
                  false},
        TrustCase{"no scheme, https address, http portal", "portal.example",
                  "https://portal.example/x", false},
        TrustCase{"other scheme", "ftp://portal.example", "ftp://portal.example/x", false}),
    testsupport::CaseName{});

TEST(Settings, TrustIsJudgedOnTheWholeAddressAgainstTheListGiven) {
    using namespace std::string_literals;
    ScopedEnv trusted("VARNOSK_TRUSTED_HOSTS", "elsewhere.example");
    const std::vector<std::string> hosts = {"127.0.0.1:47110"};
    EXPECT_TRUE(settings::IsTrustedAddress("http://127.0.0.1:47110/x", hosts));
    EXPECT_FALSE(settings::IsTrustedAddress("http://127.0.0.1:47110/x"));
    // What follows a NUL would otherwise go unjudged.
    EXPECT_FALSE(settings::IsTrustedAddress(
        "http://127.0.0.1:47110\0@evil.example/plumo/codeCallback.htm?code=1"s, hosts));
    EXPECT_FALSE(settings::IsTrustedAddress("http://127.0.0.1:47110/x\0"s, hosts));
}

}  // namespace
