#pragma once
// What every event sink of ours is to its source: a reference-counted IDispatch without
// type information, called through Invoke alone, that also answers for its events'
// interface. A sink derives from it and gives Invoke.

#include <oaidl.h>

namespace mshtml {

class EventDispatch : public ::IDispatch {
public:
    ::HRESULT STDMETHODCALLTYPE QueryInterface(const ::IID& riid, void** ppv) final;
    ::ULONG STDMETHODCALLTYPE AddRef() final;
    ::ULONG STDMETHODCALLTYPE Release() final;
    ::HRESULT STDMETHODCALLTYPE GetTypeInfoCount(::UINT* pctinfo) final;
    ::HRESULT STDMETHODCALLTYPE GetTypeInfo(::UINT, ::LCID, ::ITypeInfo** ppTInfo) final;
    ::HRESULT STDMETHODCALLTYPE GetIDsOfNames(const ::IID&, ::LPOLESTR*, ::UINT, ::LCID,
                                              ::DISPID*) final;

protected:
    // events: the source's event interface (DIID_…). Made with one reference.
    explicit EventDispatch(const ::IID& events) : m_events(events) {}
    virtual ~EventDispatch() = default;

private:
    const ::IID m_events;
    ::LONG m_refs = 1;
};

}  // namespace mshtml
