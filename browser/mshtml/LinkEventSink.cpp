/*
 * Turns a connected link's click into a call of the host's callback with the cookie and address
 * fixed at construction. Calls for other events are refused as unknown members.
 */
#include "browser/mshtml/LinkEventSink.h"

#include <mshtmdid.h>
#include <mshtml.h>

namespace mshtml {

LinkEventSink::LinkEventSink(std::uint32_t cookie, std::u16string href, Click onClick)
    : EventDispatch(__uuidof(::HTMLElementEvents2)),
      m_cookie(cookie),
      m_href(std::move(href)),
      m_onClick(std::move(onClick)) {}

::HRESULT LinkEventSink::Invoke(::DISPID dispIdMember, const ::IID&, ::LCID, ::WORD, ::DISPPARAMS*,
                                ::VARIANT* pVarResult, ::EXCEPINFO*, ::UINT*) {
    if (dispIdMember != DISPID_HTMLELEMENTEVENTS2_ONCLICK) return DISP_E_MEMBERNOTFOUND;
    // An empty result leaves the click's default action to the page.
    if (pVarResult != nullptr) ::VariantInit(pVarResult);
    // The callback runs inside the control's event, before the link's default action.
    if (m_onClick) m_onClick(m_cookie, m_href);
    return S_OK;
}

}  // namespace mshtml
