#pragma once
// A connected link's HTMLElementEvents2: its click goes to the host with the
// connection's cookie and the link's address.

#include "browser/mshtml/EventDispatch.h"

#include <cstdint>
#include <functional>
#include <string>

namespace mshtml {

class LinkEventSink final : public EventDispatch {
public:
    using Click = std::function<void(std::uint32_t cookie, const std::u16string& href)>;
    // Made with one reference.
    LinkEventSink(std::uint32_t cookie, std::u16string href, Click onClick);

    // Only the click is answered; the link's own action goes on (a navigation the
    // host then judges as the player's).
    ::HRESULT STDMETHODCALLTYPE Invoke(::DISPID dispIdMember, const ::IID& riid, ::LCID lcid,
                                       ::WORD wFlags, ::DISPPARAMS* pDispParams,
                                       ::VARIANT* pVarResult, ::EXCEPINFO* pExcepInfo,
                                       ::UINT* puArgErr) override;

private:
    ~LinkEventSink() override = default;

    std::uint32_t m_cookie;
    std::u16string m_href;
    Click m_onClick;
};

}  // namespace mshtml
