#pragma once
// The scripting object that pages reach as window.external: the property xxyyzz
// answers a fixed string, the method AppLogin hands the page's login ticket to the
// browser dialog. Hand-written dispatch without type information.

#include <optional>
#include <string>

#include "browser/AppLoginSink.h"
#include "platform/Automation.h"

class CImpIDispatch final : public platform::IDispatch {
public:
    static constexpr platform::DISPID DISPID_XXYYZZ = 12345;
    static constexpr platform::DISPID DISPID_APPLOGIN = 10001;

    CImpIDispatch() = default;
    CImpIDispatch(const CImpIDispatch&) = delete;
    CImpIDispatch& operator=(const CImpIDispatch&) = delete;

    platform::HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    // The count only counts: the application deletes the object after the main
    // window has closed, whatever the count is then.
    platform::ULONG AddRef() override;
    platform::ULONG Release() override;
    platform::HRESULT GetTypeInfoCount(platform::UINT* pctinfo) override;
    platform::HRESULT GetTypeInfo(platform::UINT iTInfo, platform::LCID lcid,
                                  platform::ITypeInfo** ppTInfo) override;
    platform::HRESULT GetIDsOfNames(REFIID riid, platform::LPOLESTR* rgszNames,
                                    platform::UINT cNames, platform::LCID lcid,
                                    platform::DISPID* rgDispId) override;
    platform::HRESULT Invoke(platform::DISPID dispIdMember, REFIID riid, platform::LCID lcid,
                             platform::WORD wFlags, platform::DISPPARAMS* pDispParams,
                             platform::VARIANT* pVarResult, platform::EXCEPINFO* pExcepInfo,
                             platform::UINT* puArgErr) override;

private:
    platform::LONG m_cRef = 0;

public:
    // The browser dialog that receives AppLogin calls; set once by the main window,
    // not owned. Until then AppLogin calls have no effect.
    AppLoginSink* m_pOwner = nullptr;
};

// The ticket an AppLogin call hands on: the first element of the argument array (for a
// call with one argument, that argument), a null string reading as empty. A call
// without arguments, or whose element is not a string, carries none and is ignored.
std::optional<std::u16string> AppLoginTicket(const platform::DISPPARAMS* params);
