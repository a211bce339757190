// The host world's reports (frame, dialog, link), as the JSON texts the engine hands over.
// Properties: a report is read only when it is exactly the host's shape, so writing it
// out again and reading that gives the same report; its strings are whole (no NUL, valid
// UTF-8); a void dialog report is never trusted, and a trusted frame's origin and
// ancestors are, as a browser reads them, on the trusted hosts.

#include <json/json.h>

#include <sstream>
#include <string>

#include "BrowserUrl.h"
#include "FuzzCheck.h"
#include "FuzzStart.h"
#include "browser/HostReports.h"
#include "settings/Settings.h"

namespace {

using namespace host_reports;

std::string Write(const Json::Value& v) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, v);
}

Json::Value List(const std::vector<std::string>& items) {
    Json::Value v(Json::arrayValue);
    for (const std::string& item : items) v.append(item);
    return v;
}

bool Whole(const std::string& s) {
    return s.find('\0') == std::string::npos && ReadJsonString(Write(Json::Value(s))) == s;
}

bool OnTrustedHost(const std::string& address) {
    const auto o = BrowserRead(address);
    return o && ((o->host == "127.0.0.1" && o->port == 47110) || o->host == "portal.example");
}

void CheckTrustedFrame(const std::string& origin, const std::vector<std::string>& ancestors) {
    if (!IsTrustedFrame(origin, ancestors)) return;
    FUZZ_CHECK(OnTrustedHost(origin));
    for (const std::string& a : ancestors) FUZZ_CHECK(OnTrustedHost(a));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return FuzzStart(true);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view json = FuzzText(data, size);

    if (const auto frame = ReadFrameReport(json)) {
        Json::Value v(Json::objectValue);
        switch (frame->event) {
            case FrameReport::Event::Navigate:
                v["event"] = "navigate";
                v["url"] = frame->url;
                v["origin"] = frame->origin;
                v["ancestors"] = List(frame->ancestors);
                v["document"] = frame->document;
                FUZZ_CHECK(Whole(frame->url) && Whole(frame->origin) && Whole(frame->document));
                for (const std::string& a : frame->ancestors) FUZZ_CHECK(Whole(a));
                CheckTrustedFrame(frame->origin, frame->ancestors);
                break;
            case FrameReport::Event::Document:
                v["event"] = "document";
                v["url"] = frame->url;
                break;
            case FrameReport::Event::Gone:
                v["event"] = "gone";
                v["document"] = frame->document;
                break;
        }
        const auto again = ReadFrameReport(Write(v));
        FUZZ_CHECK(again && again->event == frame->event && again->url == frame->url &&
                   again->origin == frame->origin && again->ancestors == frame->ancestors &&
                   again->document == frame->document);
    }

    const auto dialog = ReadDialogReport(json);
    FUZZ_CHECK(IsTrustedDialog(dialog) == (dialog && dialog->event == DialogReport::Event::Begin &&
                                           IsTrustedFrame(dialog->origin, dialog->ancestors)));
    FUZZ_CHECK(!(IsTrustedDialog(dialog) && IsTrustedChooser(dialog)));
    if (IsTrustedDialog(dialog)) {
        CheckTrustedFrame(dialog->origin, dialog->ancestors);
        Json::Value v(Json::objectValue);
        v["event"] = "begin";
        v["origin"] = dialog->origin;
        v["ancestors"] = List(dialog->ancestors);
        const auto again = ReadDialogReport(Write(v));
        FUZZ_CHECK(again && again->origin == dialog->origin &&
                   again->ancestors == dialog->ancestors);
    }

    if (const auto link = ReadLinkReport(json)) {
        FUZZ_CHECK(Whole(link->href));
        // The cookie is the number the page sent, exactly.
        Json::Value v;
        Json::CharReaderBuilder builder;
        std::string errors;
        std::istringstream in{std::string(json)};
        FUZZ_CHECK(Json::parseFromStream(builder, in, &v, &errors));
        FUZZ_CHECK(v["cookie"].asDouble() == static_cast<double>(link->cookie));
    }
    return 0;
}
