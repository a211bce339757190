/*
 * Turns the control's dispatch calls into calls on the handler, and writes the handler's answers
 * back through the event's by-reference arguments. Events it does not know are declined.
 */
#include "browser/mshtml/BrowserEventSink.h"

#include <exdisp.h>
#include <exdispid.h>
#include <shobjidl.h>

#include "browser/mshtml/BeforeNavigate.h"
#include "browser/mshtml/Variants.h"

namespace mshtml {
namespace {

// A missing argument or another type reads as 0, so a caller sees no flags or status instead of a
// failure.
long LongArgument(const DISPPARAMS* params, unsigned index) {
    const VARIANT* v = Argument(params, index);
    if (v == nullptr) return 0;
    switch (v->vt) {
        case VT_I4:
        case VT_UI4:
        case VT_INT:
        case VT_UINT:
            return v->lVal;
        default:
            return 0;
    }
}

}  // namespace

BrowserEventSink::BrowserEventSink(BrowserEventHandler& handler)
    : EventDispatch(DIID_DWebBrowserEvents2), m_handler(handler) {}

// The arguments come last first: rgvarg[0] is the event's last parameter.
::HRESULT BrowserEventSink::Invoke(::DISPID dispIdMember, const ::IID&, ::LCID, ::WORD,
                                   ::DISPPARAMS* p, ::VARIANT*, ::EXCEPINFO*, ::UINT*) {
    switch (dispIdMember) {
        case DISPID_BEFORENAVIGATE2: {
            const std::optional<BeforeNavigateRequest> request =
                p ? ReadBeforeNavigate2(*p) : std::nullopt;
            // An address that cannot be read goes nowhere.
            if (!request) {
                SetBoolArgument(p, 0, true);
                break;
            }
            // The answer is written either way, so it replaces whatever Cancel held before.
            const bool cancel = m_handler.OnBeforeNavigate2(request->browser, request->url);
            *request->cancel = cancel ? VARIANT_TRUE : VARIANT_FALSE;
            break;
        }
        // An address that cannot be read is still reported, as empty text.
        case DISPID_NAVIGATECOMPLETE2:
            // pDisp, URL
            m_handler.OnNavigateComplete2(ObjectArgument(p, 1), TextArgument(p, 0).value_or(u""));
            break;
        case DISPID_DOCUMENTCOMPLETE:
            m_handler.OnDocumentComplete(ObjectArgument(p, 1), TextArgument(p, 0).value_or(u""));
            break;
        // Five parameters, counted from the end: Cancel is 0, StatusCode 1, URL 3 and pDisp 4.
        case DISPID_NAVIGATEERROR: {
            // pDisp, URL, TargetFrameName, StatusCode, Cancel
            const bool cancel = m_handler.OnNavigateError(
                ObjectArgument(p, 4), TextArgument(p, 3).value_or(u""), LongArgument(p, 1));
            SetBoolArgument(p, 0, cancel);
            break;
        }
        case DISPID_NEWWINDOW3: {
            // ppDisp, Cancel, dwFlags, bstrUrlContext, bstrUrl
            const long flags = LongArgument(p, 2);
            // Cancelled before the handler runs, so the control opens no window of its own
            // whatever the handler does with the address.
            SetBoolArgument(p, 3, true);
            // Flags that could not be read are 0, so such a window counts as not started by the
            // user.
            m_handler.OnNewWindow3(TextArgument(p, 0).value_or(u""),
                                   (flags & NWMF_USERINITED) != 0);
            break;
        }
        default:
            return DISP_E_MEMBERNOTFOUND;
    }
    return S_OK;
}

}  // namespace mshtml
