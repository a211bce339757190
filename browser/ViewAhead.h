#pragma once
// A browser view made, and its first page started, before the window that is to show it
// exists: the engine's processes start and the page loads while the windows are being
// made. The first browser that navigates to the same address adopts the view instead of
// making its own and loading the page a second time. The view is made as any hosted
// browser's (the registered control site and the browser's page scripts).
//
//     CViewAhead ahead(url);                     // before the windows
//     manager.SetViewAhead(&ahead);
//     ... the browser's Navigate(url) adopts it; its events are connected before the
//     main loop first runs, so none of the page's events is missed ...

#include <memory>
#include <string>
#include <string_view>

class CViewAhead {
public:
    explicit CViewAhead(std::u16string_view url);
    // Drops the view when no browser took it.
    ~CViewAhead();
    CViewAhead(const CViewAhead&) = delete;
    CViewAhead& operator=(const CViewAhead&) = delete;

    // The engine's view, loading the address, in no window yet.
    class View;
    // The view when it is loading exactly url and has not been taken yet; null otherwise.
    std::unique_ptr<View> Take(std::u16string_view url);

private:
    std::u16string m_url;
    std::unique_ptr<View> m_view;
};
