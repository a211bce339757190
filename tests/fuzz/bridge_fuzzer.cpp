// A request of a page's window.external script to the program. The input's first line is
// the calling frame's origin, the rest the request body.

#include <json/json.h>

#include <memory>
#include <string>

#include "FuzzCheck.h"
#include "FuzzStart.h"
#include "browser/ExternalProtocol.h"
#include "browser/ImpIDispatch.h"
#include "settings/Settings.h"

namespace {

bool ParseAnswer(const std::string& body, Json::Value* out) {
    Json::CharReaderBuilder builder;
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    return reader->parse(body.data(), body.data() + body.size(), out, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return FuzzStart(true);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = FuzzText(data, size);
    const std::size_t eol = text.find('\n');
    bridge::Request request;
    request.method = "POST";
    request.origin = std::string(text.substr(0, eol));
    request.body =
        eol == std::string_view::npos ? std::string() : std::string(text.substr(eol + 1));

    // No owner: an AppLogin call reaches the object and ends there.
    CImpIDispatch external;
    const bridge::Reply reply = bridge::Answer(request, [&] {
        external.AddRef();
        return &external;
    });
    if (request.origin->empty()) {
        FUZZ_CHECK(reply.status == 403 && reply.body.empty());
        return 0;
    }
    FUZZ_CHECK(reply.status == 200 && reply.allowOrigin == *request.origin);
    Json::Value answer;
    FUZZ_CHECK(ParseAnswer(reply.body, &answer));
    FUZZ_CHECK(answer.isObject() && answer["kind"].isString());
    const std::string kind = answer["kind"].asString();
    FUZZ_CHECK(kind == "unknown" || kind == "method" || kind == "value" || kind == "error");
    if (!settings::IsTrustedAddress(*request.origin)) FUZZ_CHECK(kind == "unknown");
    // Every reference handed out was given back.
    FUZZ_CHECK(external.AddRef() == 1);
    return 0;
}
