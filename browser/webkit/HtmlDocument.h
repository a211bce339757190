#pragma once
// A document's script world in a WebKit view: asynchronous calls of functions in the
// host's world, which stop calling back once the browser's cancellable is cancelled.

#include <gio/gio.h>
#include <jsc/jsc.h>
#include <webkit2/webkit2.h>

#include <functional>

#include "browser/HtmlDocument.h"

class HtmlDocument::ScriptWorld {
public:
    // view may be null (no view made yet): then no call is made.
    ScriptWorld(WebKitWebView* view, GCancellable* cancellable);
    ~ScriptWorld();
    ScriptWorld(const ScriptWorld&) = delete;
    ScriptWorld& operator=(const ScriptWorld&) = delete;

    // Calls body with arguments (a floating or null GVariant, always consumed); done gets
    // the result, null when the call failed.
    void Call(const char* body, GVariant* arguments, std::function<void(JSCValue*)> done) const;

private:
    WebKitWebView* m_view;
    GCancellable* m_cancellable;
};
