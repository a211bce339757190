#include "browser/HostReports.h"

#include <json/json.h>

#include <algorithm>
#include <initializer_list>
#include <memory>

#include "settings/Settings.h"

namespace host_reports {
namespace {

// Well-formed UTF-8 only: no overlong forms, no surrogates (a lone one is how a string
// that JavaScript cannot give as Unicode comes through), nothing above U+10FFFF.
bool IsValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (s.size() - i <= n) return false;
        for (std::size_t k = 1; k <= n; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = cp << 6 | (cc & 0x3F);
        }
        if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

std::optional<Json::Value> Parse(std::string_view json, bool anyRoot = false) {
    Json::CharReaderBuilder builder;
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    builder.settings_["strictRoot"] = !anyRoot;
    builder.settings_["stackLimit"] = 16;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    try {
        if (!reader->parse(json.data(), json.data() + json.size(), &root, nullptr))
            return std::nullopt;
    } catch (const Json::Exception&) {
        return std::nullopt;
    }
    return root;
}

// An object with exactly these members.
bool HasMembers(const Json::Value& v, std::initializer_list<const char*> names) {
    if (!v.isObject() || v.size() != names.size()) return false;
    return std::all_of(names.begin(), names.end(), [&](const char* n) { return v.isMember(n); });
}

std::optional<std::string> Text(const Json::Value& v) {
    if (!v.isString()) return std::nullopt;
    std::string s = v.asString();
    if (s.find('\0') != std::string::npos || !IsValidUtf8(s)) return std::nullopt;
    return s;
}

bool ReadText(const Json::Value& v, const char* name, std::string& out) {
    const auto text = Text(v[name]);
    if (!text) return false;
    out = *text;
    return true;
}

bool ReadTexts(const Json::Value& v, const char* name, std::vector<std::string>& out) {
    const Json::Value& list = v[name];
    if (!list.isArray()) return false;
    for (const Json::Value& item : list) {
        const auto text = Text(item);
        if (!text) return false;
        out.push_back(*text);
    }
    return true;
}

}  // namespace

std::optional<FrameReport> ReadFrameReport(std::string_view json) {
    const auto v = Parse(json);
    if (!v || !v->isObject()) return std::nullopt;
    const auto event = Text((*v)["event"]);
    FrameReport r;
    bool ok = false;
    if (event == "navigate") {
        r.event = FrameReport::Event::Navigate;
        ok = HasMembers(*v, {"event", "url", "origin", "ancestors", "document"}) &&
             ReadText(*v, "url", r.url) && ReadText(*v, "origin", r.origin) &&
             ReadTexts(*v, "ancestors", r.ancestors) && ReadText(*v, "document", r.document);
    } else if (event == "document") {
        r.event = FrameReport::Event::Document;
        ok = HasMembers(*v, {"event", "url"}) && ReadText(*v, "url", r.url);
    } else if (event == "gone") {
        r.event = FrameReport::Event::Gone;
        ok = HasMembers(*v, {"event", "document"}) && ReadText(*v, "document", r.document);
    }
    return ok ? std::optional(std::move(r)) : std::nullopt;
}

std::optional<DialogReport> ReadDialogReport(std::string_view json) {
    const auto v = Parse(json);
    if (!v || !v->isObject()) return std::nullopt;
    const auto event = Text((*v)["event"]);
    DialogReport r;
    if (event == "end" && HasMembers(*v, {"event"})) {
        r.event = DialogReport::Event::End;
        return r;
    }
    if (event != "begin" && event != "chooser") return std::nullopt;
    r.event = event == "begin" ? DialogReport::Event::Begin : DialogReport::Event::Chooser;
    if (HasMembers(*v, {"event", "origin", "ancestors"}) && ReadText(*v, "origin", r.origin) &&
        ReadTexts(*v, "ancestors", r.ancestors))
        return r;
    return std::nullopt;
}

std::optional<LinkReport> ReadLinkReport(std::string_view json) {
    const auto v = Parse(json);
    if (!v || !HasMembers(*v, {"cookie", "href"})) return std::nullopt;
    const Json::Value& cookie = (*v)["cookie"];
    LinkReport r;
    // isUInt: an integral value of 0 to 2^32 - 1, whether written as an integer or not.
    if (!cookie.isNumeric() || !cookie.isUInt() || !ReadText(*v, "href", r.href))
        return std::nullopt;
    r.cookie = cookie.asUInt();
    return r;
}

std::optional<std::string> ReadJsonString(std::string_view json) {
    const auto v = Parse(json, true);
    return v ? Text(*v) : std::nullopt;
}

bool IsTrustedFrame(std::string_view origin, const std::vector<std::string>& ancestors) {
    return settings::IsTrustedAddress(origin) &&
           std::all_of(ancestors.begin(), ancestors.end(),
                       [](const std::string& a) { return settings::IsTrustedAddress(a); });
}

bool IsTrustedDialog(const std::optional<DialogReport>& report) {
    return report && report->event == DialogReport::Event::Begin &&
           IsTrustedFrame(report->origin, report->ancestors);
}

bool IsTrustedChooser(const std::optional<DialogReport>& report) {
    return report && report->event == DialogReport::Event::Chooser &&
           IsTrustedFrame(report->origin, report->ancestors);
}

}  // namespace host_reports
