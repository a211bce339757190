/*
 * Hosts the WebBrowser control in a window and turns its events into questions for PageJudge,
 * carrying out the answers: cancelling, opening the desktop's browser or showing the error page.
 * Create builds the COM objects in order and Close takes them down, also after a half-finished
 * Create. TopLinks lists and connects the top document's links and lives only while the control
 * does, so weak pointers to it also tell posted work whether the control is still there.
 */
#include "browser/mshtml/WebBrowserHost.h"

#include <oleidl.h>

#include <cmath>

#include "browser/PageScripts.h"
#include "browser/mshtml/BeforeNavigate.h"
#include "browser/mshtml/ControlSite.h"
#include "browser/mshtml/ExternalDispatch.h"
#include "browser/mshtml/LinkEventSink.h"
#include "browser/mshtml/Variants.h"
#include "platform/Automation.h"
#include "platform/DefaultBrowser.h"
#include "platform/MessageLoop.h"
#include "platform/Utf8.h"

namespace mshtml {
namespace {

// Frames nest; a page deeper than this is not read further, and is not trusted.
constexpr int kFrameDepth = 16;

std::string LocationOf(::IWebBrowser2& browser) {
    ::BSTR url = nullptr;
    // A failed read gives the empty address, the same as a browser without one.
    if (FAILED(browser.get_LocationURL(&url))) return {};
    std::string address = Utf8(url);
    ::SysFreeString(url);
    return address;
}

// The frames of a document are the browser objects embedded in it, cross-origin ones
// too: the host reads their addresses past the page's own origin checks.
void AppendFrames(::IDispatch* document, int depth, std::vector<std::string>& out) {
    const auto container = ComPtr<::IDispatch>(document).As<::IOleContainer>(IID_IOleContainer);
    if (!container) return;  // not an HTML document: no frames
    ComPtr<::IEnumUnknown> objects;
    if (depth > kFrameDepth || FAILED(container->EnumObjects(OLECONTF_EMBEDDINGS, objects.Out())) ||
        !objects) {
        // The empty entry stands for frames that could not be read, so that a cut-off list does
        // not pass for a complete one. The top document is depth 1, so documents down to depth 16
        // are read.
        out.emplace_back();
        return;
    }
    ::IUnknown* next = nullptr;
    while (objects->Next(1, &next, nullptr) == S_OK) {
        // Next hands over a reference, which Adopt takes on without adding another.
        const auto object = ComPtr<::IUnknown>::Adopt(next);
        const auto frame = object.As<::IWebBrowser2>(IID_IWebBrowser2);
        if (!frame) continue;  // an embedded object that shows no document
        // The address is added before the frame's own document is entered, so a frame is listed
        // even when its document cannot be had.
        out.push_back(LocationOf(*frame.Get()));
        ComPtr<::IDispatch> inner;
        if (SUCCEEDED(frame->get_Document(inner.Out())) && inner)
            AppendFrames(inner.Get(), depth + 1, out);
    }
}

ComPtr<::IHTMLDocument2> TopDocument(::IWebBrowser2* browser) {
    ComPtr<::IDispatch> document;
    if (!browser || FAILED(browser->get_Document(document.Out()))) return {};
    return document.As<::IHTMLDocument2>(IID_IHTMLDocument2);
}

}  // namespace

// The top-level document's links: listed in document order, connected by cookie; a new
// top-level document drops every connection of the one before.
class WebBrowserHost::TopLinks final : public DocumentLinks,
                                       public std::enable_shared_from_this<TopLinks> {
public:
    TopLinks(::IWebBrowser2* browser, PageJudge& judge) : m_browser(browser), m_judge(judge) {}
    ~TopLinks() { DisconnectAll(); }

    // Connections go first, while the old document's links can still be released properly. The new
    // count makes plans for the old document stale: a plan marked 3 is refused once the count is
    // 4.
    void NewDocument() {
        DisconnectAll();
        m_listed.clear();
        ++m_documents;
    }

    void DisconnectAll() {
        // Two cookies are in play: the map's key is the program's, while connection.cookie is the
        // one Advise gave and the only one Unadvise understands.
        for (auto& [cookie, connection] : m_connections)
            connection.point->Unadvise(connection.cookie);
        m_connections.clear();
    }

    // Fills m_listed alongside the returned hrefs, so that an index into the hrefs finds the same
    // link in Connect. Each call replaces the earlier list; connections already made stay.
    std::optional<Listed> List() override {
        const auto document = TopDocument(m_browser.Get()).As<::IHTMLDocument3>(IID_IHTMLDocument3);
        ComPtr<::IHTMLElementCollection> anchors;
        ::BSTR tag = ::SysAllocString(L"a");
        const bool listed =
            document && SUCCEEDED(document->getElementsByTagName(tag, anchors.Out()));
        ::SysFreeString(tag);
        if (!listed || !anchors) return std::nullopt;
        long count = 0;
        anchors->get_length(&count);
        Listed links{std::to_string(m_documents), {}};
        m_listed.clear();
        for (long i = 0; i < count; ++i) {
            ::VARIANT index, none;
            ::VariantInit(&index);
            ::VariantInit(&none);
            index.vt = VT_I4;
            index.lVal = i;
            ComPtr<::IDispatch> item;
            anchors->item(index, none, item.Out());
            const auto anchor = item.As<::IHTMLAnchorElement>(IID_IHTMLAnchorElement);
            // Skipped in both lists, so an index counts the anchors kept, not the collection's
            // items.
            if (!anchor) continue;
            ::BSTR href = nullptr;
            // An address that cannot be read still takes a place in the list, as empty text.
            if (FAILED(anchor->get_href(&href))) href = nullptr;
            links.hrefs.emplace_back(platform::BstrText(href));
            ::SysFreeString(href);
            // May be null when the item lacks the interface; it is kept all the same to hold the
            // two lists in step, and Connect passes over it.
            m_listed.push_back(item.As<::IHTMLElement>(IID_IHTMLElement));
        }
        return links;
    }

    // Answers for each planned link, in the plan's order, whether it was connected. One failure
    // leaves the others to go on, and a plan for another document connects nothing.
    std::vector<bool> Connect(const std::string& document,
                              const std::vector<Planned>& plan) override {
        std::vector<bool> made(plan.size(), false);
        if (document != std::to_string(m_documents)) return made;
        for (std::size_t i = 0; i < plan.size(); ++i) {
            const Planned& p = plan[i];
            // A cookie already in use is refused: a second connection under it would have no place
            // in the map and could never be released.
            if (p.index >= m_listed.size() || !m_listed[p.index] ||
                m_connections.contains(p.cookie))
                continue;
            const auto points =
                m_listed[p.index].As<::IConnectionPointContainer>(IID_IConnectionPointContainer);
            Connection connection;
            if (!points ||
                FAILED(points->FindConnectionPoint(__uuidof(::HTMLElementEvents2),
                                                   connection.point.Out())) ||
                !connection.point)
                continue;
            // Adopt takes the sink's first reference, dropped at the end of this round; after
            // Advise the connection point keeps the sink alive. The callback holds the links
            // weakly, so a sink that outlives them does nothing.
            const auto sink = ComPtr<LinkEventSink>::Adopt(new LinkEventSink(
                p.cookie, p.href,
                [links = weak_from_this()](std::uint32_t cookie, const std::u16string& href) {
                    if (const auto self = links.lock()) self->m_judge.NoteLinkClick(cookie, href);
                }));
            if (FAILED(connection.point->Advise(sink.Get(), &connection.cookie))) continue;
            m_connections.emplace(p.cookie, std::move(connection));
            made[i] = true;
        }
        return made;
    }

    // Unknown cookies are passed over, as a new document may already have dropped them.
    void Disconnect(const std::vector<std::uint32_t>& cookies) override {
        for (const std::uint32_t cookie : cookies) {
            const auto it = m_connections.find(cookie);
            if (it == m_connections.end()) continue;
            it->second.point->Unadvise(it->second.cookie);
            m_connections.erase(it);
        }
    }

private:
    struct Connection {
        ComPtr<::IConnectionPoint> point;
        ::DWORD cookie = 0;
    };

    ComPtr<::IWebBrowser2> m_browser;
    // The host's own judge. The host's destructor calls Close, which drops these links before the
    // judge goes.
    PageJudge& m_judge;
    std::uint64_t m_documents = 0;  // the current top-level document's token
    std::vector<ComPtr<::IHTMLElement>> m_listed;
    std::map<std::uint32_t, Connection> m_connections;
};

WebBrowserHost::WebBrowserHost() = default;

WebBrowserHost::~WebBrowserHost() {
    Close();
}

bool WebBrowserHost::Create(::HWND window, CImpIDispatch* external) {
    // Makes a repeated Create start from nothing, with the old control taken down first.
    Close();
    m_window = window;
    if (external != nullptr)
        m_external = ComPtr<::IDispatch>::Adopt(new ExternalDispatch(*external));
    m_site = ComPtr<ControlSite>::Adopt(new ControlSite(window, m_external.Get()));
    ::IOleClientSite* site = m_site.Get();
    // The control needs its site before it is activated, as activation asks the site for its
    // window and place.
    if (FAILED(::CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                  reinterpret_cast<void**>(m_object.Out()))) ||
        FAILED(m_object->SetClientSite(site))) {
        Close();
        return false;
    }
    ::OleSetContainedObject(m_object.Get(), TRUE);
    ::RECT rect{};
    ::GetClientRect(window, &rect);
    m_browser = m_object.As<::IWebBrowser2>(IID_IWebBrowser2);
    const auto points = m_browser.As<::IConnectionPointContainer>(IID_IConnectionPointContainer);
    m_events = ComPtr<BrowserEventSink>::Adopt(new BrowserEventSink(*this));
    // Events are connected only after activation succeeds. If any step fails, Close undoes the
    // ones already done.
    if (FAILED(m_object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site, 0, window, &rect)) ||
        !m_browser || !points ||
        FAILED(points->FindConnectionPoint(DIID_DWebBrowserEvents2, m_eventsPoint.Out())) ||
        !m_eventsPoint || FAILED(m_eventsPoint->Advise(m_events.Get(), &m_eventsCookie))) {
        Close();
        return false;
    }
    // Script errors are the page's business, not boxes for the player.
    m_browser->put_Silent(VARIANT_TRUE);
    // Made last, so Links() gives nothing to lock until the control is fully up.
    m_links = std::make_shared<TopLinks>(m_browser.Get(), m_judge);
    return true;
}

// Links and events are disconnected first, while the control still lives, so that its closing
// sends no events to this host. The site is released only after the control has let go of it.
// Calling this again, or before Create, does nothing.
void WebBrowserHost::Close() {
    m_links.reset();
    if (m_eventsPoint && m_eventsCookie != 0) m_eventsPoint->Unadvise(m_eventsCookie);
    m_eventsCookie = 0;
    m_eventsPoint.Reset();
    m_events.Reset();
    m_browser.Reset();
    if (m_object) {
        m_object->Close(OLECLOSE_NOSAVE);
        m_object->SetClientSite(nullptr);
    }
    m_object.Reset();
    m_site.Reset();
    m_external.Reset();
}

void WebBrowserHost::Resize() {
    const auto inPlace = m_object.As<::IOleInPlaceObject>(IID_IOleInPlaceObject);
    if (!inPlace) return;
    ::RECT rect{};
    ::GetClientRect(m_window, &rect);
    inPlace->SetObjectRects(&rect, &rect);
}

bool WebBrowserHost::Navigate(std::u16string_view url) {
    if (!m_browser) return false;
    ::BSTR address = platform::BstrFromText(url);
    ::VARIANT empty;
    ::VariantInit(&empty);
    // The four empty values are the flags, target frame, post data and headers. Success means the
    // navigation was taken up, not that the page arrived; the events tell the rest.
    const ::HRESULT hr = m_browser->Navigate(address, &empty, &empty, &empty, &empty);
    ::SysFreeString(address);
    return SUCCEEDED(hr);
}

void WebBrowserHost::SetZoom(double scale) {
    // Rounded, not cut off: 1.15 times 100 falls just below 115 in floating point and would
    // otherwise become 114.
    m_zoomPercent = std::lround(scale * 100);
    ApplyZoom();
}

// Before a page, the control has nothing to zoom and says so: each new page is zoomed as
// it comes.
void WebBrowserHost::ApplyZoom() {
    if (!m_browser) return;
    ::VARIANT percent;
    ::VariantInit(&percent);
    percent.vt = VT_I4;
    percent.lVal = m_zoomPercent;
    m_browser->ExecWB(OLECMDID_OPTICAL_ZOOM, OLECMDEXECOPT_DONTPROMPTUSER, &percent, nullptr);
}

void WebBrowserHost::SetStartAddress(std::u16string_view url) {
    m_judge.SetStartAddress(platform::ToUtf8(url));
}

std::weak_ptr<DocumentLinks> WebBrowserHost::Links() const {
    return m_links;
}

bool WebBrowserHost::IsTop(::IDispatch* frame) const {
    // Compares object identity, since the event may pass a different interface pointer to the same
    // browser.
    return IsSameObject(frame, m_browser.Get());
}

// Puts the address of first at the front, then the top's, then those of the frames inside it. The
// document of first may appear twice, which does not matter to a check that all of them pass.
std::vector<std::string> WebBrowserHost::PageDocuments(::IDispatch* first) const {
    std::vector<std::string> documents;
    if (const auto frame = ComPtr<::IDispatch>(first).As<::IWebBrowser2>(IID_IWebBrowser2))
        documents.push_back(LocationOf(*frame.Get()));
    if (!m_browser) return documents;
    const std::string top = LocationOf(*m_browser.Get());
    // Before the first page there is no document at all.
    if (top.empty() && documents.empty()) return documents;
    documents.push_back(top);
    ComPtr<::IDispatch> document;
    if (SUCCEEDED(m_browser->get_Document(document.Out())) && document)
        AppendFrames(document.Get(), 1, documents);
    return documents;
}

bool WebBrowserHost::OnBeforeNavigate2(::IDispatch* frame, const std::u16string& url) {
    const std::string address = platform::ToUtf8(url);
    const NavigateAction action =
        m_judge.BeforeNavigate(address, IsTop(frame), PageDocuments(frame));
    if (action == NavigateAction::CancelAndOpenInBrowser) platform::OpenInDefaultBrowser(address);
    const bool cancel = action != NavigateAction::Proceed;
    // The observer hears the outcome after it is settled and cannot change it.
    if (m_beforeNavigateObserver) m_beforeNavigateObserver(url, cancel);
    return cancel;
}

void WebBrowserHost::OnNavigateComplete2(::IDispatch* frame, const std::u16string& url) {
    const bool top = IsTop(frame);
    // Done before the judge passes the event on, so that a listener asking for links gets the new
    // document's.
    if (top && m_links) m_links->NewDocument();
    // A scale of 100 needs no command here; SetZoom itself applies a change back to 100.
    if (top && m_zoomPercent != 100) ApplyZoom();
    // With null the list starts at the top document instead of at the navigating frame.
    if (!m_judge.NavigateComplete(url, top,
                                  top ? std::vector<std::string>() : PageDocuments(nullptr))) {
        m_browser->Stop();
        ShowErrorPage();
    }
}

void WebBrowserHost::OnDocumentComplete(::IDispatch* frame, const std::u16string& url) {
    // Finishes what ShowErrorPage began: the blank page is there, so the text can be written. The
    // flag is cleared first, so that a later blank page is left as it is.
    if (IsTop(frame) && m_errorPagePending && url == u"about:blank") {
        m_errorPagePending = false;
        WriteErrorPage();
    }
    m_judge.DocumentComplete(url);
}

// The control's own error page would show its address and its engine's words: ours
// says what happened and offers the way back to the start address.
bool WebBrowserHost::OnNavigateError(::IDispatch* frame, const std::u16string& url, long) {
    // A frame that fails does not cost the player the whole page.
    if (!IsTop(frame)) return false;
    // The error page's own blank page failing too (a control without its HTML engine) must
    // not ask for the error page again: that would go on for ever.
    if (m_errorPagePending && url == u"about:blank") return true;
    ShowErrorPage();
    return true;
}

void WebBrowserHost::OnNewWindow3(const std::u16string& url, bool userInited) {
    const std::string address = platform::ToUtf8(url);
    if (m_judge.NewWindow(address, userInited) == NavigateAction::CancelAndOpenInBrowser)
        platform::OpenInDefaultBrowser(address);
}

// Begins the error page in steps: a blank page is requested here, the judge lets it through once,
// and OnDocumentComplete writes the text when it has loaded. Both notes are made before the
// navigation is posted, since its events depend on them.
void WebBrowserHost::ShowErrorPage() {
    m_errorPagePending = true;
    m_judge.ExpectOwnNavigation("about:blank");
    // Not from inside the control's event: its navigation is still being torn down.
    platform::Post([links = std::weak_ptr<TopLinks>(m_links), this] {
        // Close drops the links, so a message still waiting then finds nothing to lock and does
        // not touch the host.
        if (links.lock()) Navigate(u"about:blank");
    });
}

void WebBrowserHost::WriteErrorPage() {
    const auto document = TopDocument(m_browser.Get());
    if (!document) return;
    // The page is built around the start address, so that its way back leads there.
    const std::u16string page =
        platform::FromUtf8(page_scripts::LoadErrorPage(m_judge.StartAddress()));
    ::SAFEARRAY* text = ::SafeArrayCreateVector(VT_VARIANT, 0, 1);
    if (text == nullptr) return;
    ::VARIANT* item = nullptr;
    if (SUCCEEDED(::SafeArrayAccessData(text, reinterpret_cast<void**>(&item)))) {
        // The document's write takes an array of variants; this one has a single string. The array
        // is unlocked again before it is passed on.
        item->vt = VT_BSTR;
        item->bstrVal = platform::BstrFromText(page);
        ::SafeArrayUnaccessData(text);
        document->write(text);
        // Ends the writing, so that the document counts as complete.
        document->close();
    }
    ::SafeArrayDestroy(text);  // with the string in it
}

}  // namespace mshtml
