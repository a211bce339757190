#pragma once
// The window wrapper of the hosted browser: the engine's view as a control of its
// dialog. It navigates, gives access to the top-level document, and turns the engine's
// notices and the host script's reports into the browser's events.

#include <memory>
#include <string_view>

#include "browser/BrowserEvents.h"
#include "browser/HtmlDocument.h"
#include "platform/ChildWindow.h"

// The engine's side of one browser: its view and what is connected to it.
class BrowserHost;

class CWebBrowser2 : public platform::ChildWindow {
public:
    CWebBrowser2();
    ~CWebBrowser2() override;

    // Creates the browser directly (rather than from a template item), as control `id`
    // of `parent` at `rect` (client pixels).
    bool Create(platform::Window* parent, int id, const platform::Rect& rect, bool visible);

    // Where events go; not owned. Events before this is set are dropped.
    void SetEventSink(DWebBrowserEvents2* browserEvents, HTMLElementEvents2* elementEvents);

    // Before the view exists (it is made once the windows are on the screen), the
    // address is kept and loaded then; the last one given wins. The first address that a
    // view made ahead (CViewAhead) is already loading adopts that view instead.
    void Navigate(std::u16string_view url);
    // The top-level document, whichever page or frame an event was about.
    HtmlDocument GetDocument() const;
    // While OnNavigateComplete2 runs: whether that navigation is a code callback that a
    // trusted page started (see CallbackGate), and so may start the launcher.
    bool IsAcceptedCodeCallback() const;
    // Where the view goes back to by itself when its web process has died, and where the
    // error page's retry goes.
    void SetStartAddress(std::u16string_view url);

    // For the engine's own code and its tests.
    BrowserHost& Host() const { return *m_host; }

protected:
    platform::NativeControl CreateControlWidget(const platform::DialogItem& item) override;
    void PreSubclassWindow() override;
    // The view once it exists, else the holder.
    platform::NativeControl FocusWidget() const override;
    // The page is zoomed by the dialog's scale, so that it fills the scaled browser area
    // as it fills the browser area at scale 1.
    void OnScaleChanged() override;

private:
    std::unique_ptr<BrowserHost> m_host;
};
