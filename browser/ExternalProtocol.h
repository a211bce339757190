#pragma once
// The messages between the window.external script in a page and the scripting object
// in the program. The page only relays: it names a member and passes values, and
// every decision (which names exist, what a read yields, what a call does, which
// callers are answered at all) is taken here.
//
// Request body (JSON): {"op":"get","name":N} for a property read, or
// {"op":"call","name":N,"args":[...]} for a call. Arguments are JSON strings,
// numbers, booleans or null; {"type":"undefined"} stands for undefined and
// {"type":"number","text":T} for a number JSON cannot hold; any other
// {"type":...} is a value that cannot be passed.
// Answer body (JSON): {"kind":"unknown"}, {"kind":"method"} (the read yields a
// function), {"kind":"value"[,"value":V]} (no "value": undefined) or
// {"kind":"error","message":M}.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Automation.h"

namespace bridge {

struct Request {
    std::string method;                 // HTTP method
    std::optional<std::string> origin;  // the Origin header: the calling frame's origin
    std::string body;
};

struct Reply {
    int status = 200;
    std::string body;  // JSON, empty for refusals
    // The origin allowed to read the reply (the caller's); empty for refusals.
    std::string allowOrigin;
};

// Answers one request. Requests without an origin (no page's script sends those) are
// refused; callers whose origin is not trusted see every name unknown and never
// reach the object. getExternal hands out a referenced object, released here.
Reply Answer(const Request& request, const std::function<platform::IDispatch*()>& getExternal);

// Carries out one message for a trusted caller on the object; returns the answer.
std::string Dispatch(platform::IDispatch& external, std::string_view message);

}  // namespace bridge
