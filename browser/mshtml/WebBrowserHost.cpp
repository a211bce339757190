#include "browser/mshtml/WebBrowserHost.h"

#include <exdispid.h>
#include <mshtmhst.h>
#include <ocidl.h>
#include <oleidl.h>

#include <utility>

#include "browser/mshtml/BeforeNavigate.h"

// One object for the container's sides: the control holds references to it, the host owns
// it, and it outlives the control (Close drops the control's references first).
class WebBrowserHost::Site : public IOleClientSite,
                             public IOleInPlaceSite,
                             public IOleInPlaceFrame,
                             public IDocHostUIHandler {
public:
    // The events arrive on an IDispatch of their own, so that QueryInterface stays sane.
    class Events : public IDispatch {
    public:
        explicit Events(Site& site) : m_site(site) {}
        STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
            if (riid == IID_IUnknown || riid == IID_IDispatch || riid == DIID_DWebBrowserEvents2) {
                *out = static_cast<IDispatch*>(this);
                return S_OK;
            }
            *out = nullptr;
            return E_NOINTERFACE;
        }
        STDMETHODIMP_(ULONG) AddRef() override { return 2; }
        STDMETHODIMP_(ULONG) Release() override { return 1; }
        STDMETHODIMP GetTypeInfoCount(UINT* count) override {
            *count = 0;
            return S_OK;
        }
        STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
        STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
            return E_NOTIMPL;
        }
        STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                            UINT*) override {
            if (id == DISPID_BEFORENAVIGATE2 && params != nullptr)
                m_site.OnBeforeNavigate2(*params);
            return S_OK;
        }

    private:
        Site& m_site;
    };

    Site() : m_events(*this) {}
    ~Site() { Close(); }

    bool Create(HWND parent, const RECT& rect, std::string startAddress) {
        m_parent = parent;
        m_rect = rect;
        m_startAddress = std::move(startAddress);
        if (FAILED(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                    reinterpret_cast<void**>(&m_object))))
            return false;
        m_object->SetClientSite(this);
        if (FAILED(m_object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, this, 0, parent, &rect)) ||
            FAILED(
                m_object->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&m_browser))))
            return false;
        IConnectionPointContainer* container = nullptr;
        if (SUCCEEDED(m_browser->QueryInterface(IID_IConnectionPointContainer,
                                                reinterpret_cast<void**>(&container)))) {
            if (SUCCEEDED(container->FindConnectionPoint(DIID_DWebBrowserEvents2, &m_eventsPoint)))
                m_eventsPoint->Advise(&m_events, &m_cookie);
            container->Release();
        }
        return m_cookie != 0;
    }

    void Close() {
        if (m_eventsPoint) {
            m_eventsPoint->Unadvise(m_cookie);
            m_eventsPoint->Release();
            m_eventsPoint = nullptr;
        }
        if (m_browser) {
            m_browser->Release();
            m_browser = nullptr;
        }
        if (m_object) {
            m_object->Close(OLECLOSE_NOSAVE);
            m_object->SetClientSite(nullptr);
            m_object->Release();
            m_object = nullptr;
        }
    }

    void OnBeforeNavigate2(const DISPPARAMS& params) {
        const std::optional<BeforeNavigateRequest> request = ReadBeforeNavigate2(params);
        if (!request) return;
        const bool top = IsSameObject(request->browser, m_browser);
        const bool refuse = RefuseBeforeNavigate(request->url, top, m_startAddress);
        if (refuse) *request->cancel = VARIANT_TRUE;
        if (m_observer) m_observer(request->url, refuse);
    }

    // IUnknown, for all three sides.
    STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
        if (riid == IID_IUnknown || riid == IID_IOleClientSite)
            *out = static_cast<IOleClientSite*>(this);
        else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceSite)
            *out = static_cast<IOleInPlaceSite*>(this);
        else if (riid == IID_IOleInPlaceUIWindow || riid == IID_IOleInPlaceFrame)
            *out = static_cast<IOleInPlaceFrame*>(this);
        else if (riid == IID_IDocHostUIHandler)
            *out = static_cast<IDocHostUIHandler*>(this);
        else
            *out = nullptr;
        return *out ? S_OK : E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }

    // IOleClientSite
    STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP GetContainer(IOleContainer** out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow (of the in-place site and the frame alike)
    STDMETHODIMP GetWindow(HWND* window) override {
        *window = m_parent;
        return S_OK;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IOleInPlaceSite
    STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnUIActivate() override { return S_OK; }
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                  LPRECT position, LPRECT clip,
                                  LPOLEINPLACEFRAMEINFO info) override {
        *frame = static_cast<IOleInPlaceFrame*>(this);
        *document = nullptr;
        *position = m_rect;
        *clip = m_rect;
        info->fMDIApp = FALSE;
        info->hwndFrame = m_parent;
        info->haccel = nullptr;
        info->cAccelEntries = 0;
        return S_OK;
    }
    STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
    STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
    STDMETHODIMP DiscardUndoState() override { return E_NOTIMPL; }
    STDMETHODIMP DeactivateAndUndo() override { return E_NOTIMPL; }
    STDMETHODIMP OnPosRectChange(LPCRECT) override { return S_OK; }

    // IOleInPlaceUIWindow and IOleInPlaceFrame: no menus, toolbars or accelerators.
    STDMETHODIMP GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
    STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
    STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
    STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    STDMETHODIMP RemoveMenus(HMENU) override { return E_NOTIMPL; }
    STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
    // Also IDocHostUIHandler's.
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
    STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

    // IDocHostUIHandler: the page as the launcher shows it, with no context menu, scroll
    // bars or 3-D border. Its window.external is not given yet.
    STDMETHODIMP ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) override { return S_OK; }
    STDMETHODIMP GetHostInfo(DOCHOSTUIINFO* info) override {
        if (info == nullptr || info->cbSize < sizeof(DOCHOSTUIINFO)) return E_INVALIDARG;
        info->dwFlags = DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_SCROLL_NO;
        info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
        return S_OK;
    }
    STDMETHODIMP ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                        IOleInPlaceUIWindow*) override {
        return S_OK;
    }
    STDMETHODIMP HideUI() override { return S_OK; }
    STDMETHODIMP UpdateUI() override { return S_OK; }
    STDMETHODIMP OnDocWindowActivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnFrameWindowActivate(BOOL) override { return S_OK; }
    STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
    STDMETHODIMP TranslateAccelerator(LPMSG, const GUID*, DWORD) override { return S_FALSE; }
    STDMETHODIMP GetOptionKeyPath(LPOLESTR* key, DWORD) override {
        *key = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetDropTarget(IDropTarget*, IDropTarget** out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetExternal(IDispatch** out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP TranslateUrl(DWORD, LPWSTR, LPWSTR* out) override {
        *out = nullptr;
        return S_FALSE;
    }
    STDMETHODIMP FilterDataObject(IDataObject*, IDataObject** out) override {
        *out = nullptr;
        return S_FALSE;
    }

    IWebBrowser2* Browser() const { return m_browser; }
    void SetObserver(BeforeNavigateObserver observer) { m_observer = std::move(observer); }

private:
    Events m_events;
    HWND m_parent = nullptr;
    RECT m_rect{};
    std::string m_startAddress;
    IOleObject* m_object = nullptr;
    IWebBrowser2* m_browser = nullptr;
    IConnectionPoint* m_eventsPoint = nullptr;
    DWORD m_cookie = 0;
    BeforeNavigateObserver m_observer;
};

WebBrowserHost::WebBrowserHost() : m_site(std::make_unique<Site>()) {}

WebBrowserHost::~WebBrowserHost() = default;

bool WebBrowserHost::Create(HWND parent, const RECT& rect, std::string startAddress) {
    return m_site->Create(parent, rect, std::move(startAddress));
}

bool WebBrowserHost::Navigate(const std::u16string& url) {
    IWebBrowser2* browser = m_site->Browser();
    if (browser == nullptr) return false;
    BSTR address = SysAllocString(reinterpret_cast<const OLECHAR*>(url.c_str()));
    VARIANT empty;
    VariantInit(&empty);
    const HRESULT hr = browser->Navigate(address, &empty, &empty, &empty, &empty);
    SysFreeString(address);
    return SUCCEEDED(hr);
}

void WebBrowserHost::SetBeforeNavigateObserver(BeforeNavigateObserver observer) {
    m_site->SetObserver(std::move(observer));
}

IWebBrowser2* WebBrowserHost::Browser() const {
    return m_site->Browser();
}
