#include "browser/DocHostUIHandler.h"

#include "browser/CustomOccManager.h"
#include "browser/ImpIDispatch.h"

platform::HRESULT DocHostUIHandler::GetHostInfo(DOCHOSTUIINFO* pInfo) const {
    pInfo->dwFlags = DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_SCROLL_NO;
    pInfo->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
    return S_OK;
}

platform::HRESULT DocHostUIHandler::GetExternal(platform::IDispatch** ppDispatch) const {
    CImpIDispatch* external = m_pManager != nullptr ? m_pManager->External() : nullptr;
    *ppDispatch = external;
    // Start-up creates the object before any window; without it a page gets no
    // window.external rather than a crash.
    if (external == nullptr) return E_FAIL;
    external->AddRef();
    return S_OK;
}
