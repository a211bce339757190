#pragma once
// CWebBrowser2's engine side on Windows: the holder window that is the browser's control
// in its dialog, and the WebBrowser control placed in it once the holder sits in the
// dialog. Kept apart from the SDK's browser headers, which name the program's browser
// events and link interface too (see PageJudge.h).

#include <memory>
#include <string>
#include <string_view>

#include "platform/NativeHandle.h"

struct BrowserEventSinks;

namespace mshtml {
class DocumentLinks;
class WebBrowserHost;
}  // namespace mshtml

class BrowserHost {
public:
    BrowserHost();
    ~BrowserHost();
    BrowserHost(const BrowserHost&) = delete;
    BrowserHost& operator=(const BrowserHost&) = delete;

    // The holder window, not yet in a dialog; it follows its own size with the control's.
    platform::NativeControl CreateHolder();
    // Once the holder sits in its dialog: the control in it, with the registered
    // manager's window.external, loading the address kept meanwhile. False without one.
    bool Start();
    // The control goes, before its holder does; the holder stays.
    void Stop();

    void SetEventSinks(const BrowserEventSinks& sinks);
    void Navigate(std::u16string_view url);
    // The top-level document's links (mshtml::DocumentOver makes the document of them).
    std::weak_ptr<mshtml::DocumentLinks> Links() const;
    bool IsAcceptedCodeCallback() const;
    void SetStartAddress(std::u16string_view url);
    // The pages' zoom, as a factor of their own size.
    void SetZoom(double scale);

    // The holder, and once started the control's own window (null before).
    platform::NativeControl Holder() const { return m_holder; }
    platform::NativeControl ControlWindow() const;
    mshtml::WebBrowserHost& Control() { return *m_control; }

private:
    class HolderClass;

    std::unique_ptr<mshtml::WebBrowserHost> m_control;
    platform::NativeControl m_holder = nullptr;
    bool m_started = false;
    std::u16string m_pendingUrl;
};
