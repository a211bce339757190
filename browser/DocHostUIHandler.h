#pragma once
// How the host wants a hosted browser's user interface, the answers a control site
// gives its browser whatever the engine: no context menu, no three-dimensional border
// and no scroll bars, every key left to the browser, and the program's scripting object
// as the page's window.external.

#include "platform/Automation.h"

class CCustomOccManager;

class DocHostUIHandler {
public:
    static constexpr unsigned DOCHOSTUIFLAG_NO3DBORDER = 0x4;
    static constexpr unsigned DOCHOSTUIFLAG_SCROLL_NO = 0x8;
    static constexpr unsigned DOCHOSTUIDBLCLK_DEFAULT = 0;
    struct DOCHOSTUIINFO {
        unsigned dwFlags = 0;
        unsigned dwDoubleClick = 0;
    };

    // manager, when given, must outlive the handler; it hands out the pages'
    // window.external.
    explicit DocHostUIHandler(const CCustomOccManager* manager) : m_pManager(manager) {}

    // S_OK: the host has taken care of the menu, so none is shown.
    platform::HRESULT ShowContextMenu() const { return S_OK; }
    platform::HRESULT GetHostInfo(DOCHOSTUIINFO* pInfo) const;
    // S_FALSE: the browser handles every key itself.
    platform::HRESULT TranslateAccelerator() const { return S_FALSE; }
    // The page's window.external: the manager's scripting object, with one reference for
    // the caller.
    platform::HRESULT GetExternal(platform::IDispatch** ppDispatch) const;

private:
    const CCustomOccManager* m_pManager;
};
