/*
 * Gives pages a window.external whose property reads and method calls are answered by the host
 * program. The injected script turns each into a synchronous XMLHttpRequest to a custom URI
 * scheme; OnRequest gathers method, origin and body, lets bridge::Answer produce the reply and
 * sends it back with Finish. Calling window.external.x(1) therefore takes two requests: a "get"
 * that learns x is a method, then a "call" carrying the arguments. The scheme belongs to the web
 * context, the script to the user content manager and the function that supplies the object to the
 * view, so each is stored and guarded on its own object.
 */
#include "browser/webkit/ExternalBridge.h"

#include <libsoup/soup.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "browser/ExternalProtocol.h"

namespace {

// The script's endpoint spells this scheme out literally, so the two must change together;
// otherwise its requests no longer reach OnRequest.
constexpr char kScheme[] = "varnosk-external";
constexpr char kViewKey[] = "varnosk-external-bridge";
constexpr char kContextKey[] = "varnosk-external-scheme";
constexpr char kScriptKey[] = "varnosk-external-script";
// No message of the script comes near this; anything larger is not ours.
constexpr gsize kMaxBody = 8 * 1024 * 1024;

// Runs at document start in every frame, before the page's own scripts. It keeps
// its own references to what it uses, so a page that replaces XMLHttpRequest or
// JSON afterwards does not change how it talks to the program.
constexpr char kScript[] = R"JS((() => {
  'use strict';
  const endpoint = 'varnosk-external://bridge/dispatch';
  const XHR = window.XMLHttpRequest;
  if (typeof XHR !== 'function') return;
  const apply = Reflect.apply;
  const open = XHR.prototype.open;
  const send = XHR.prototype.send;
  const status = Object.getOwnPropertyDescriptor(XHR.prototype, 'status').get;
  const text = Object.getOwnPropertyDescriptor(XHR.prototype, 'responseText').get;
  const stringify = JSON.stringify;
  const parse = JSON.parse;
  const isFinite = Number.isFinite;
  const TypeErr = TypeError;

  function ask(message) {
    try {
      const xhr = new XHR();
      apply(open, xhr, ['POST', endpoint, false]);
      apply(send, xhr, [stringify(message)]);
      if (apply(status, xhr, []) !== 200) return null;
      return parse(apply(text, xhr, []));
    } catch (e) {
      return null;
    }
  }

  function encode(value) {
    switch (typeof value) {
      case 'string':
      case 'boolean':
        return value;
      case 'number':
        return isFinite(value) ? value : {type: 'number', text: '' + value};
      case 'object':
        if (value === null) return null;
        return {type: 'object'};
      default:
        return {type: typeof value};
    }
  }

  function method(name) {
    return function (...args) {
      const encoded = [];
      for (let i = 0; i < args.length; ++i) encoded[i] = encode(args[i]);
      const answer = ask({op: 'call', name: name, args: encoded});
      if (answer === null || answer.kind === 'unknown')
        throw new TypeErr('window.external.' + name + ' is not a function');
      if (answer.kind === 'error') throw new TypeErr(answer.message);
      return answer.value;
    };
  }

  const external = new Proxy(Object.freeze(Object.create(null)), {
    get(target, name) {
      if (typeof name !== 'string') return undefined;
      const answer = ask({op: 'get', name: name});
      if (answer === null || answer.kind === 'unknown') return undefined;
      if (answer.kind === 'method') return method(name);
      return answer.value;
    },
  });
  try {
    Object.defineProperty(window, 'external',
                          {value: external, enumerable: true, configurable: false, writable: false});
  } catch (e) {
  }
})();
)JS";

// State kept per view, found again through kViewKey. OnRequest is registered once for a whole
// context, so it can tell the views' objects apart only by looking this up on the view that sent
// the request.
struct ViewBridge {
    std::function<platform::IDispatch*()> getExternal;
};

// Drops one reference, so a GObjectPtr must be given a reference that is its own to release; a
// borrowed pointer needs g_object_ref first, as in OnRequest.
struct GObjectUnref {
    void operator()(gpointer p) const { g_object_unref(p); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// The request body, or nullopt when it is larger than any message of ours.
std::optional<std::string> ReadBody(WebKitURISchemeRequest* request) {
    GObjectPtr<GInputStream> in(webkit_uri_scheme_request_get_http_body(request));
    std::string body;
    // A request without a body gives an empty string, not nullopt, which is kept for the oversized
    // case.
    if (!in) return body;
    char buffer[16 * 1024];
    for (;;) {
        const gssize n = g_input_stream_read(in.get(), buffer, sizeof buffer, nullptr, nullptr);
        if (n <= 0) break;
        body.append(buffer, static_cast<std::size_t>(n));
        // Checked after the append, so a body of exactly 8388608 bytes passes and one byte more is
        // refused. At most one 16 KiB buffer beyond the limit is ever held.
        if (body.size() > kMaxBody) return std::nullopt;
    }
    return body;
}

// Sends the reply and completes the request. The page's script is blocked in a synchronous send
// until then, so every path through OnRequest has to end here, and only once.
void Finish(WebKitURISchemeRequest* request, const bridge::Reply& reply) {
    // Copies the body, so the stream doesn't depend on reply, which is a temporary in both calls
    // from OnRequest.
    GBytes* bytes = g_bytes_new(reply.body.data(), reply.body.size());
    GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes));
    g_bytes_unref(bytes);
    GObjectPtr<WebKitURISchemeResponse> response(
        webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(reply.body.size())));
    webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(reply.status),
                                          nullptr);
    webkit_uri_scheme_response_set_content_type(response.get(), "application/json; charset=utf-8");
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Cache-Control", "no-store");
    // With no allowed origin the header is left out, and the browser then keeps the answer from a
    // cross-origin page. Vary goes with it because the answer depends on who asked.
    if (!reply.allowOrigin.empty()) {
        soup_message_headers_append(headers, "Access-Control-Allow-Origin",
                                    reply.allowOrigin.c_str());
        soup_message_headers_append(headers, "Vary", "Origin");
    }
    // The response takes ownership of the headers, so they are not freed here.
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void OnRequest(WebKitURISchemeRequest* raw, gpointer /*data*/) {
    // Invoke may run nested main loops; the request stays ours until it is answered.
    GObjectPtr<WebKitURISchemeRequest> request(WEBKIT_URI_SCHEME_REQUEST(g_object_ref(raw)));
    bridge::Request in;
    const char* method = webkit_uri_scheme_request_get_http_method(request.get());
    in.method = method != nullptr ? method : "GET";
    if (SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request.get())) {
        if (const char* origin = soup_message_headers_get_one(headers, "Origin"))
            in.origin = origin;
    }
    std::optional<std::string> body = ReadBody(request.get());
    if (!body) {
        // Any status but 200 makes the script's ask return null: a property read then yields
        // undefined, and a method call throws a TypeError.
        Finish(request.get(), bridge::Reply{413, {}, {}});
        return;
    }
    in.body = std::move(*body);

    // A copy: the view, and with it its bridge, may go while the call runs.
    std::function<platform::IDispatch*()> getExternal;
    // If the request has no view, or the view no bridge, getExternal stays empty and is passed on
    // that way.
    if (WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request.get())) {
        if (auto* b = static_cast<ViewBridge*>(g_object_get_data(G_OBJECT(view), kViewKey)))
            getExternal = b->getExternal;
    }
    Finish(request.get(), bridge::Answer(in, getExternal));
}

// Views can share a context, and a scheme may be registered only once in each, so the first view
// does the work and leaves a mark that later ones find.
void EnsureScheme(WebKitWebContext* context) {
    if (g_object_get_data(G_OBJECT(context), kContextKey) != nullptr) return;
    webkit_web_context_register_uri_scheme(context, kScheme, OnRequest, nullptr, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    // Cross-origin requests from pages are allowed, under the usual origin checks;
    // secure, so that pages served over https may use it too.
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);
    webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
    // Only a non-null mark: the value is never read, and there is nothing to free.
    g_object_set_data(G_OBJECT(context), kContextKey, GINT_TO_POINTER(1));
}

// Marks the manager as EnsureScheme marks the context. A second copy of the script would run in
// every frame too, and its attempt to redefine window.external would fail on the non-configurable
// property.
void EnsureScript(WebKitUserContentManager* manager) {
    if (g_object_get_data(G_OBJECT(manager), kScriptKey) != nullptr) return;
    WebKitUserScript* script =
        webkit_user_script_new(kScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, script);
    webkit_user_script_unref(script);
    g_object_set_data(G_OBJECT(manager), kScriptKey, GINT_TO_POINTER(1));
}

}  // namespace

// To be called before the view loads its page: the script goes in at document start, so a document
// already under way would not get it. The scheme is registered first, so it is there when the
// script sends its first request.
void AttachExternalBridge(WebKitWebView* view, std::function<platform::IDispatch*()> getExternal) {
    g_return_if_fail(WEBKIT_IS_WEB_VIEW(view));
    EnsureScheme(webkit_web_view_get_context(view));
    EnsureScript(webkit_web_view_get_user_content_manager(view));
    // Owned by the view from here on: freed with it by the destroy notify.
    // NOLINTNEXTLINE(cppcoreguidelines-owning-memory)
    auto* bridge = new ViewBridge{std::move(getExternal)};
    // Attaching again to the same view replaces the stored bridge, and the destroy notify frees
    // the earlier one. A request already being answered goes on with its own copy of the function.
    g_object_set_data_full(G_OBJECT(view), kViewKey, bridge, [](gpointer p) {
        delete static_cast<ViewBridge*>(p);  // NOLINT(cppcoreguidelines-owning-memory)
    });
}
