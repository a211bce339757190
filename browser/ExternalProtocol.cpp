#include "browser/ExternalProtocol.h"

#include <json/json.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/AsciiNumber.h"
#include "platform/Utf8.h"
#include "settings/Settings.h"

using namespace platform;

namespace bridge {
namespace {

std::string Write(const Json::Value& v) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, v);
}

std::string Kind(const char* kind) {
    Json::Value v(Json::objectValue);
    v["kind"] = kind;
    return Write(v);
}

std::string Error(const std::string& message) {
    Json::Value v(Json::objectValue);
    v["kind"] = "error";
    v["message"] = message;
    return Write(v);
}

bool ParseStrict(std::string_view text, Json::Value* out) {
    Json::CharReaderBuilder builder;
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    try {
        return reader->parse(text.data(), text.data() + text.size(), out, nullptr);
    } catch (const Json::Exception&) {
        return false;  // nested deeper than the reader's limit
    }
}

// One argument from the page as a value of the automation layer.
std::optional<VARIANT> ToVariant(const Json::Value& arg) {
    VARIANT v;
    if (arg.isString()) {
        v.vt = VT_BSTR;
        v.bstrVal = platform::FromUtf8(arg.asString());
    } else if (arg.isBool()) {
        v.vt = VT_BOOL;
        v.boolVal = arg.asBool() ? VARIANT_TRUE : VARIANT_FALSE;
    } else if (arg.isInt()) {
        v.vt = VT_I4;
        v.lVal = arg.asInt();
    } else if (arg.isDouble()) {
        v.vt = VT_R8;
        v.dblVal = arg.asDouble();
    } else if (arg.isNull()) {
        v.vt = VT_NULL;
    } else if (arg.isObject() && arg["type"] == "undefined") {
        v.vt = VT_EMPTY;
    } else if (arg.isObject() && arg["type"] == "number" && arg["text"].isString()) {
        v.vt = VT_R8;
        v.dblVal = platform::AsciiToDouble(arg["text"].asCString());
    } else {
        return std::nullopt;
    }
    return v;
}

// A result for the page; nullopt stands for undefined.
std::optional<Json::Value> ToJson(const VARIANT& v) {
    switch (v.vt) {
        case VT_NULL:
            return Json::Value(Json::nullValue);
        case VT_BOOL:
            return Json::Value(v.boolVal != VARIANT_FALSE);
        case VT_I4:
            return Json::Value(v.lVal);
        case VT_R8:
            if (std::isfinite(v.dblVal)) return Json::Value(v.dblVal);
            return Json::Value(Json::nullValue);
        case VT_BSTR:
            return Json::Value(platform::ToUtf8(BstrText(v.bstrVal)));
        default:
            return std::nullopt;
    }
}

std::string Value(const VARIANT& result) {
    Json::Value v(Json::objectValue);
    v["kind"] = "value";
    if (std::optional<Json::Value> value = ToJson(result)) v["value"] = std::move(*value);
    return Write(v);
}

std::string Get(IDispatch& external, DISPID id) {
    DISPPARAMS none;
    VARIANT result;
    const HRESULT hr = external.Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET,
                                       &none, &result, nullptr, nullptr);
    // A member that yields nothing when read is called instead.
    if (FAILED(hr) || result.vt == VT_EMPTY) return Kind("method");
    return Value(result);
}

std::string Call(IDispatch& external, DISPID id, const std::string& name, const Json::Value& args) {
    if (!args.isNull() && !args.isArray()) return Error("malformed arguments");
    const Json::ArrayIndex n = args.isArray() ? args.size() : 0;
    // The callee reads its arguments last first.
    std::vector<VARIANT> reversed(n);
    for (Json::ArrayIndex i = 0; i < n; ++i) {
        std::optional<VARIANT> v = ToVariant(args[i]);
        if (!v) {
            return Error("window.external." + name + ": argument " + std::to_string(i + 1) +
                         " cannot be passed");
        }
        reversed[n - 1 - i] = std::move(*v);
    }
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(n), 0};
    VARIANT result;
    EXCEPINFO exception;
    UINT argError = 0;
    const HRESULT hr = external.Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params,
                                       &result, &exception, &argError);
    if (FAILED(hr)) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
        return Error("window.external." + name + " failed (" + code + ")");
    }
    return Value(result);
}

}  // namespace

std::string Dispatch(IDispatch& external, std::string_view message) {
    Json::Value msg;
    if (!ParseStrict(message, &msg) || !msg.isObject() || !msg["op"].isString() ||
        !msg["name"].isString()) {
        return Error("malformed request");
    }
    const std::string name = msg["name"].asString();
    const std::u16string wideName = platform::FromUtf8(name);
    const char16_t* names[] = {wideName.c_str()};
    DISPID id = DISPID_UNKNOWN;
    if (FAILED(external.GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id)) ||
        id == DISPID_UNKNOWN) {
        return Kind("unknown");
    }
    const std::string op = msg["op"].asString();
    if (op == "get") return Get(external, id);
    if (op == "call") return Call(external, id, name, msg["args"]);
    return Error("malformed request");
}

Reply Answer(const Request& request, const std::function<IDispatch*()>& getExternal) {
    Reply reply;
    if (!request.origin || request.origin->empty()) {
        reply.status = 403;
        return reply;
    }
    if (request.method != "POST") {
        reply.status = 405;
        return reply;
    }
    reply.allowOrigin = *request.origin;
    if (!settings::IsTrustedAddress(*request.origin)) {
        reply.body = Kind("unknown");
        return reply;
    }
    // The reference handed out is given back however the call ends.
    const auto release = [](IDispatch* p) { p->Release(); };
    std::unique_ptr<IDispatch, decltype(release)> external(getExternal ? getExternal() : nullptr,
                                                           release);
    reply.body = external ? Dispatch(*external, request.body) : Kind("unknown");
    return reply;
}

}  // namespace bridge
