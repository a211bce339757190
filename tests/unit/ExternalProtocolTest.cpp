/*
 * Checks how requests from a page's script are turned into calls on a CImpIDispatch object and how
 * the results come back as JSON. One group goes through bridge::Answer, which looks at the HTTP
 * method and the origin before it asks a supplier function for the object. The other calls
 * bridge::Dispatch directly with an object, so those rows depend on the message text alone. The
 * fixture counts how often the object is handed out, which shows whether a refusal came before the
 * object was touched.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "browser/ExternalProtocol.h"
#include "browser/ImpIDispatch.h"
#include "support/CaseName.h"
#include "support/ScopedEnv.h"

using namespace platform;

namespace {

class BridgeAnswer : public testing::Test {
protected:
    // The tests rely on host and port together: the same host with port 8081 is expected to be
    // untrusted.
    testsupport::ScopedEnv m_trustedHosts{"VARNOSK_TRUSTED_HOSTS", "portal.example:8080"};

    // A null origin leaves the field as the request initialises it, while "" assigns an empty
    // text; both are expected to be refused.
    bridge::Reply Ask(const char* method, const char* origin, const std::string& body) {
        bridge::Request request{method, {}, body};
        if (origin != nullptr) request.origin = origin;
        // The supplier adds a reference before it returns the pointer, so whoever called it owns
        // one and has to release it.
        return bridge::Answer(request, [this]() -> IDispatch* {
            ++m_handedOut;
            m_external.AddRef();
            return &m_external;
        });
    }

    CImpIDispatch m_external;
    int m_handedOut = 0;
};

// A read that succeeds for a trusted origin, so a different answer in these tests comes from the
// origin or the method and not from the message.
const char kRead[] = R"({"op":"get","name":"xxyyzz"})";

TEST_F(BridgeAnswer, RefusesWhatNoPageScriptSends) {
    const bridge::Reply noOrigin = Ask("POST", nullptr, kRead);
    EXPECT_EQ(noOrigin.status, 403);
    EXPECT_EQ(noOrigin.allowOrigin, "");
    EXPECT_EQ(Ask("POST", "", kRead).status, 403);
    // The origin is the trusted one here, so the 405 can only be due to the method.
    EXPECT_EQ(Ask("GET", "http://portal.example:8080", kRead).status, 405);
    EXPECT_EQ(m_handedOut, 0);
}

TEST_F(BridgeAnswer, UntrustedOriginsSeeEveryNameUnknown) {
    // The last origin starts with the trusted host's name and has its port, so a comparison by
    // prefix would wrongly accept it.
    for (const char* origin : {"http://evil.example", "http://portal.example:8081", "null",
                               "http://portal.example.evil.example:8080"}) {
        const bridge::Reply reply = Ask("POST", origin, kRead);
        EXPECT_EQ(reply.status, 200) << origin;
        EXPECT_EQ(reply.body, R"({"kind":"unknown"})") << origin;
        // The origin is echoed even to an untrusted page, which gets a normal reply that looks
        // like a missing member.
        EXPECT_EQ(reply.allowOrigin, origin);
    }
    EXPECT_EQ(m_handedOut, 0) << "the object is not even asked for";
}

TEST_F(BridgeAnswer, TrustedOriginReachesTheObjectAndGivesItsReferenceBack) {
    const bridge::Reply reply = Ask("POST", "http://portal.example:8080", kRead);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, R"({"kind":"value","value":"Wibble"})");
    EXPECT_EQ(reply.allowOrigin, "http://portal.example:8080");
    EXPECT_EQ(m_handedOut, 1);
    // The count starts at 0, the supplier raises it to 1 and the release brings it back to 0, so
    // this AddRef must return 1. A leaked reference would make it 2.
    EXPECT_EQ(m_external.AddRef(), 1u) << "the reference taken was released";
}

struct MessageCase : testsupport::NamedCase {
    // An owning string, because the rows for deep nesting build their text at run time.
    std::string message;
    const char* answer;
};

class BridgeDispatch : public testing::TestWithParam<MessageCase> {};

// No origin or method is involved at this level; a fresh object per row keeps the rows
// independent.
TEST_P(BridgeDispatch, TranslatesMessagesIntoCallsOnTheObject) {
    CImpIDispatch external;
    EXPECT_EQ(bridge::Dispatch(external, GetParam().message), GetParam().answer);
}

// Unknown members and bad messages are told apart: a name that does not resolve gives "unknown",
// even if its bytes are not UTF-8, while text that cannot be read as a request gives "error".
// Argument numbers in errors count from 1, so the object after "t" is argument 2. Leaving out args
// is allowed, as the "call property" row shows, but args of another type is an error.
INSTANTIATE_TEST_SUITE_P(
    Messages, BridgeDispatch,
    testing::Values(
        MessageCase{"get property", R"({"op":"get","name":"xxyQ"})",
                    R"({"kind":"value","value":"Wibble"})"},
        // A member that reads as nothing is a method.
        MessageCase{"get method", R"({"op":"get","name":"AppLogin"})", R"({"kind":"method"})"},
        MessageCase{"get with other case", R"({"op":"get","name":"appLogin"})",
                    R"({"kind":"unknown"})"},
        MessageCase{"call unknown", R"({"op":"call","name":"nope","args":[]})",
                    R"({"kind":"unknown"})"},
        // Calling the property as a method does nothing and yields undefined.
        MessageCase{"call property", R"({"op":"call","name":"xxyyzz"})", R"({"kind":"value"})"},
        MessageCase{"call with every simple type",
                    R"({"op":"call","name":"AppLogin","args":["{}",1,2.5,true,null,)"
                    R"({"type":"undefined"},{"type":"number","text":"NaN"}]})",
                    R"({"kind":"value"})"},
        MessageCase{"call with an object",
                    R"({"op":"call","name":"AppLogin","args":["t",{"type":"object"}]})",
                    R"({"kind":"error","message":"window.external.AppLogin: argument 2 cannot )"
                    R"(be passed"})"},
        MessageCase{"arguments not an array", R"({"op":"call","name":"AppLogin","args":"t"})",
                    R"({"kind":"error","message":"malformed arguments"})"},
        MessageCase{"unknown operation", R"({"op":"put","name":"xxyyzz"})",
                    R"({"kind":"error","message":"malformed request"})"},
        MessageCase{"no name", R"({"op":"get"})",
                    R"({"kind":"error","message":"malformed request"})"},
        MessageCase{"text after the message", R"({"op":"get","name":"xxyyzz"} trailing)",
                    R"({"kind":"error","message":"malformed request"})"},
        MessageCase{"name not UTF-8", "{\"op\":\"get\",\"name\":\"xx\xFF\"}",
                    R"({"kind":"unknown"})"},
        MessageCase{"empty message", "", R"({"kind":"error","message":"malformed request"})"},
        // Nested deeper than the reader goes: malformed, not the end of the program.
        MessageCase{"too deep", std::string(1000, '['),
                    R"({"kind":"error","message":"malformed request"})"},
        MessageCase{"arguments too deep",
                    R"({"op":"call","name":"AppLogin","args":)" + std::string(1000, '[') + "}",
                    R"({"kind":"error","message":"malformed request"})"}),
    testsupport::CaseName{});

}  // namespace
