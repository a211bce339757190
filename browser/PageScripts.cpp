/*
 * Holds the JavaScript and CSS that the browser injects, and builds the page shown when a load
 * fails. The document-start script splits by frame: a sub-frame posts its reports and stops, while
 * the top-level document keeps a link helper that the three short function bodies call. The two
 * dialog scripts run in different worlds and meet through DOM events on the window they share.
 */
#include "browser/PageScripts.h"

#include <cstdio>

namespace page_scripts {

// The token ties link indexes to one document. list() stores the links it found and returns the
// token; connect() accepts an index only with that token, so a plan made for a replaced page
// yields false for each entry. With three links listed, the plan [[2, 7]] connects the third under
// cookie 7 and returns [true]; sent again it returns [false], because a cookie stays taken until
// disconnect() frees it. A click reads href at that moment, so it reports the link's current
// address.
const char* const kDocumentStart = R"JS((() => {
  'use strict';
  const handlers = window.webkit && window.webkit.messageHandlers;
  if (!handlers) return;
  if (window !== window.top) {
    const frame = handlers.varnoskFrame;
    // The origins of the frames around this one, innermost first: whether a stranger
    // holds a document matters for what that document may start, as long as it lives.
    const doc = Array.from(crypto.getRandomValues(new Uint32Array(4)), (v) => v.toString(16)).join('');
    frame.postMessage({event: 'navigate', url: location.href, origin: String(self.origin),
                       ancestors: Array.from(location.ancestorOrigins || []), document: doc});
    window.addEventListener('load', () => frame.postMessage({event: 'document', url: location.href}),
                            {once: true});
    window.addEventListener('pagehide', () => frame.postMessage({event: 'gone', document: doc}));
    return;
  }
  const clicks = handlers.varnoskLink;
  const token = Array.from(crypto.getRandomValues(new Uint32Array(4)), (v) => v.toString(16)).join('');
  let listed = [];
  const sinks = new Map();
  globalThis.varnoskLinks = Object.freeze({
    list() {
      listed = Array.prototype.filter.call(document.getElementsByTagName('a'),
                                           (a) => a instanceof HTMLAnchorElement);
      return {document: token, hrefs: listed.map((a) => a.href || '')};
    },
    connect(doc, plan) {
      return plan.map(([index, cookie]) => {
        const link = doc === token ? listed[index] : undefined;
        if (!link || sinks.has(cookie)) return false;
        const onClick = () => clicks.postMessage({cookie: cookie, href: link.href || ''});
        link.addEventListener('click', onClick);
        sinks.set(cookie, {link: link, onClick: onClick});
        return true;
      });
    },
    disconnect(cookies) {
      for (const cookie of cookies) {
        const sink = sinks.get(cookie);
        if (!sink) continue;
        sink.link.removeEventListener('click', sink.onClick);
        sinks.delete(cookie);
      }
      return true;
    },
  });
})();
)JS";

// The helper is absent where the start script returned early. Null tells that apart from a page
// without links, which gives an empty hrefs array.
const char* const kListLinks =
    "return typeof varnoskLinks === 'object' ? varnoskLinks.list() : null;";
// Without the helper the result is an empty array, shorter than the plan, rather than one false
// per entry.
const char* const kConnectLinks =
    "return typeof varnoskLinks === 'object' ? varnoskLinks.connect(doc, JSON.parse(plan)) : [];";
// Cookies that are not connected are skipped, so the answer is still true; false means that the
// helper is absent.
const char* const kDisconnectLinks =
    "return typeof varnoskLinks === 'object' ? varnoskLinks.disconnect(JSON.parse(cookies)) : "
    "false;";

// The chooser listeners use the capture phase, so they hear a press before the input's own
// handlers can stop it. One mouse click on a file input posts twice, for mousedown and for click,
// so the receiver must accept repeats.
const char* const kDialogWatch = R"JS((() => {
  'use strict';
  const handlers = window.webkit && window.webkit.messageHandlers;
  const dialogs = handlers && handlers.varnoskDialog;
  if (!dialogs) return;
  window.addEventListener('varnosk-dialog-begin', () => dialogs.postMessage({
    event: 'begin', origin: String(self.origin),
    ancestors: Array.from(location.ancestorOrigins || [])}));
  window.addEventListener('varnosk-dialog-end', () => dialogs.postMessage({event: 'end'}));
  // A file or colour chooser opens for a press or a click on its input (a colour one
  // as the button goes down): this frame's press.
  const chooser = (e) => {
    const t = e.target;
    if (t instanceof HTMLInputElement && (t.type === 'file' || t.type === 'color'))
      dialogs.postMessage({event: 'chooser', origin: String(self.origin),
                           ancestors: Array.from(location.ancestorOrigins || [])});
  };
  for (const type of ['mousedown', 'keydown', 'click']) window.addEventListener(type, chooser, true);
})();
)JS";

// The dispatcher, Event and Reflect.apply are fetched before page scripts run, so a page that
// replaces them later does not change the announcements. Dispatching is synchronous: the begin
// event has been handled before the original function opens its dialog. The finally block sends
// the end event even when that function throws. The computed method name keeps the wrapper's name
// equal to the one it replaces.
const char* const kDialogAnnounce = R"JS((() => {
  'use strict';
  const w = window;
  const dispatch = w.dispatchEvent.bind(w);
  const Ev = w.Event;
  const apply = Reflect.apply;
  for (const name of ['alert', 'confirm', 'prompt']) {
    const original = w[name];
    if (typeof original !== 'function') continue;
    w[name] = {[name](...args) {
      dispatch(new Ev('varnosk-dialog-begin'));
      try {
        return apply(original, w, args);
      } finally {
        dispatch(new Ev('varnosk-dialog-end'));
      }
    }}[name];
  }
})();
)JS";

// In a user style sheet, !important outranks even a page's own !important rules.
const char* const kNoScrollBars =
    "html, body { overflow: hidden !important; }"
    "html::-webkit-scrollbar, body::-webkit-scrollbar { display: none !important; }";

namespace {

// The address as a JavaScript string literal that cannot end its script: everything but
// the characters of a plain URI is written as \uXXXX.
std::string JsStringLiteral(std::string_view text) {
    // Double quotes, backslashes and angle brackets are left out on purpose: a quote would end the
    // literal, and a closing script tag inside the address would end the whole script element.
    static constexpr std::string_view kPlain =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._~:/?#[]@!$&()*+,;=%";
    std::string out = "\"";
    for (unsigned char c : text) {
        if (kPlain.find(static_cast<char>(c)) != std::string_view::npos) {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        }
    }
    return out + "\"";
}

}  // namespace

// Without tls the page speaks of a failed connection. The heading and advice are inserted as they
// are, so they must stay free of markup; the address alone passes through JsStringLiteral.
std::string LoadErrorPage(std::string_view retryAddress, const SecureConnectionProblem* tls) {
    const std::string heading = tls != nullptr ? tls->heading : "无法连接到登录服务器";
    const std::string advice = tls != nullptr ? tls->text : "请检查网络连接，稍后再试。";
    return R"HTML(<!DOCTYPE html>
<html lang="zh-CN"><head><meta charset="utf-8"><title>无法连接</title><style>
html, body { margin: 0; height: 100%; overflow: hidden; }
body { display: flex; align-items: center; justify-content: center; text-align: center;
       font: 14px/1.7 "WenQuanYi Zen Hei", "Noto Sans CJK SC", sans-serif; color: #d8d0bb;
       background: linear-gradient(180deg, #0c1123 0%, #05070f 100%); }
h1 { margin: 0 0 8px; font-size: 18px; font-weight: normal; color: #e9cf8f; letter-spacing: 2px; }
p { margin: 0 0 22px; color: #8f8a7c; }
button { min-width: 128px; height: 36px; border-radius: 4px; border: 1px solid #b8893a;
         background: linear-gradient(180deg, #f6d27c, #d49a3a); color: #2a1a05;
         font: inherit; letter-spacing: 2px; cursor: pointer; }
</style></head><body><div>
<h1>)HTML" +
           heading + R"HTML(</h1>
<p>)HTML" + advice +
           R"HTML(</p>
<button id="retry">重新连接</button>
</div><script>
document.getElementById('retry').addEventListener('click', () => { location.href = )HTML" +
           JsStringLiteral(retryAddress) + R"HTML(; });
</script></body></html>
)HTML";
}

}  // namespace page_scripts
