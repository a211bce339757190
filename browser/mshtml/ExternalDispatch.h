#pragma once
// The pages' window.external on Windows: a COM object over the one CImpIDispatch. It
// answers only callers whose frame is trusted; the control names the caller through
// IDispatchEx::InvokeEx, and a call that comes without one is refused.

#include <dispex.h>

#include <functional>
#include <optional>
#include <string>

#include "browser/ImpIDispatch.h"

namespace mshtml {

// The address of the document of the frame a call came from; nothing when it cannot be
// told.
using CallerLookup = std::function<std::optional<std::string>(::IServiceProvider* caller)>;

// The caller's frame as the control gives it: its window, and that window's document.
std::optional<std::string> CallerFrameAddress(::IServiceProvider* caller);

class ExternalDispatch final : public ::IDispatchEx {
public:
    // external: not owned, outlives this object (the application deletes it last).
    explicit ExternalDispatch(CImpIDispatch& external,
                              CallerLookup callerAddress = CallerFrameAddress);

    ::HRESULT STDMETHODCALLTYPE QueryInterface(const ::IID& riid, void** ppv) override;
    ::ULONG STDMETHODCALLTYPE AddRef() override;
    ::ULONG STDMETHODCALLTYPE Release() override;

    ::HRESULT STDMETHODCALLTYPE GetTypeInfoCount(::UINT* pctinfo) override;
    ::HRESULT STDMETHODCALLTYPE GetTypeInfo(::UINT, ::LCID, ::ITypeInfo** ppTInfo) override;
    ::HRESULT STDMETHODCALLTYPE GetIDsOfNames(const ::IID& riid, ::LPOLESTR* rgszNames,
                                              ::UINT cNames, ::LCID lcid,
                                              ::DISPID* rgDispId) override;
    // Without a caller: refused, as a script bridge request without an origin is.
    ::HRESULT STDMETHODCALLTYPE Invoke(::DISPID dispIdMember, const ::IID& riid, ::LCID lcid,
                                       ::WORD wFlags, ::DISPPARAMS* pDispParams,
                                       ::VARIANT* pVarResult, ::EXCEPINFO* pExcepInfo,
                                       ::UINT* puArgErr) override;

    ::HRESULT STDMETHODCALLTYPE GetDispID(::BSTR bstrName, ::DWORD grfdex, ::DISPID* pid) override;
    ::HRESULT STDMETHODCALLTYPE InvokeEx(::DISPID id, ::LCID lcid, ::WORD wFlags, ::DISPPARAMS* pdp,
                                         ::VARIANT* pvarRes, ::EXCEPINFO* pei,
                                         ::IServiceProvider* pspCaller) override;
    ::HRESULT STDMETHODCALLTYPE DeleteMemberByName(::BSTR, ::DWORD) override;
    ::HRESULT STDMETHODCALLTYPE DeleteMemberByDispID(::DISPID) override;
    ::HRESULT STDMETHODCALLTYPE GetMemberProperties(::DISPID, ::DWORD, ::DWORD*) override;
    ::HRESULT STDMETHODCALLTYPE GetMemberName(::DISPID, ::BSTR*) override;
    ::HRESULT STDMETHODCALLTYPE GetNextDispID(::DWORD, ::DISPID, ::DISPID*) override;
    ::HRESULT STDMETHODCALLTYPE GetNameSpaceParent(::IUnknown** ppunk) override;

private:
    ~ExternalDispatch() = default;

    ::LONG m_refs = 1;
    CImpIDispatch& m_external;
    CallerLookup m_callerAddress;
};

}  // namespace mshtml
