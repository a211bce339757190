#include "browser/PageScripts.h"

namespace page_scripts {

const char* const kDocumentStart = R"JS((() => {
  'use strict';
  const handlers = window.webkit && window.webkit.messageHandlers;
  if (!handlers) return;
  if (window !== window.top) {
    const frame = handlers.varnoskFrame;
    frame.postMessage({event: 'navigate', url: location.href});
    window.addEventListener('load', () => frame.postMessage({event: 'document', url: location.href}),
                            {once: true});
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

const char* const kListLinks =
    "return typeof varnoskLinks === 'object' ? varnoskLinks.list() : null;";
const char* const kConnectLinks =
    "return typeof varnoskLinks === 'object' ? varnoskLinks.connect(doc, JSON.parse(plan)) : [];";
const char* const kDisconnectLinks =
    "return typeof varnoskLinks === 'object' ? varnoskLinks.disconnect(JSON.parse(cookies)) : "
    "false;";

const char* const kNoScrollBars =
    "html, body { overflow: hidden !important; }"
    "html::-webkit-scrollbar, body::-webkit-scrollbar { display: none !important; }";

}  // namespace page_scripts
