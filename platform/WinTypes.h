#pragma once
// The Win32 names the program uses (RGB, HTCAPTION, IDOK, MB_OK, S_OK, VARIANT, IDispatch...)
// and small value types of the window layer. This header alone decides where those names
// come from: under _WIN32 they are the SDK's own; elsewhere the definitions below, at
// global scope and spelt as the SDK spells them, so that both builds read alike. Code
// writes the codes bare (IDOK, not platform::IDOK: in the SDK most are macros); the types
// are also reachable as platform::HRESULT and so on. A face declaring a function under a
// name the SDK turns into a macro (LoadBitmap, CreateFont) includes this header first, so
// that the name means the same in every file.

#include <cstdint>

#ifdef _WIN32
#include "platform/win32/Sdk.h"
#else
#include <optional>
#include <string>
#include <string_view>

using LONG = std::int32_t;
using ULONG = std::uint32_t;
using UINT = unsigned int;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;

// A colour as 0x00BBGGRR.
using COLORREF = std::uint32_t;
constexpr COLORREF RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
           (static_cast<COLORREF>(b) << 16);
}

// Hit-test codes.
inline constexpr int HTNOWHERE = 0;
inline constexpr int HTCLIENT = 1;
inline constexpr int HTCAPTION = 2;

// Show commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_RESTORE = 9;

// Dialog results and the push button's click notification.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int BN_CLICKED = 0;

// Item state of a draw request: the button shows pushed.
inline constexpr UINT ODS_SELECTED = 0x0001;
// ... and the button has the keyboard focus, which it shows.
inline constexpr UINT ODS_FOCUS = 0x0010;
// Notifications TrackMouseEvent arms.
inline constexpr DWORD TME_HOVER = 0x0001;
inline constexpr DWORD TME_LEAVE = 0x0002;

// Layered-window attribute flags.
inline constexpr DWORD LWA_COLORKEY = 0x1;
inline constexpr DWORD LWA_ALPHA = 0x2;

// Window styles that the dialog templates use.
inline constexpr DWORD WS_POPUP = 0x80000000u;
inline constexpr DWORD WS_CHILD = 0x40000000u;
inline constexpr DWORD WS_VISIBLE = 0x10000000u;
inline constexpr DWORD WS_CAPTION = 0x00C00000u;
inline constexpr DWORD WS_SYSMENU = 0x00080000u;
inline constexpr DWORD WS_GROUP = 0x00020000u;
inline constexpr DWORD WS_TABSTOP = 0x00010000u;
inline constexpr DWORD WS_EX_TRANSPARENT = 0x00000020u;
inline constexpr DWORD WS_EX_APPWINDOW = 0x00040000u;
inline constexpr DWORD WS_EX_LAYERED = 0x00080000u;
// Control styles: a button's type and a static's alignment are the low bits.
inline constexpr DWORD BS_PUSHBUTTON = 0x0000u;
inline constexpr DWORD BS_OWNERDRAW = 0x000Bu;
inline constexpr DWORD BS_TYPEMASK = 0x000Fu;
inline constexpr DWORD SS_LEFT = 0x0000u;
inline constexpr DWORD SS_CENTER = 0x0001u;
inline constexpr DWORD SS_RIGHT = 0x0002u;
inline constexpr DWORD SS_TYPEMASK = 0x001Fu;

// Font weights and character sets.
inline constexpr int FW_DONTCARE = 0;
inline constexpr int FW_NORMAL = 400;
inline constexpr int DEFAULT_CHARSET = 1;
inline constexpr int GB2312_CHARSET = 134;

// Message box types.
inline constexpr UINT MB_OK = 0x0;
inline constexpr UINT MB_OKCANCEL = 0x1;
inline constexpr UINT MB_ICONERROR = 0x10;

// Text comparison.
inline constexpr DWORD NORM_IGNOREWIDTH = 0x00020000;
inline constexpr int CSTR_LESS_THAN = 1;
inline constexpr int CSTR_EQUAL = 2;
inline constexpr int CSTR_GREATER_THAN = 3;

// Automation: result codes, interface ids, late-bound calls and the values they carry.
using HRESULT = std::int32_t;
using LCID = DWORD;
using DISPID = LONG;
using VARTYPE = std::uint16_t;
using VARIANT_BOOL = std::int16_t;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003u);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005u);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006u);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = static_cast<HRESULT>(0x8002000Eu);

constexpr bool SUCCEEDED(HRESULT hr) {
    return hr >= 0;
}
constexpr bool FAILED(HRESULT hr) {
    return hr < 0;
}

struct GUID {
    std::uint32_t Data1 = 0;
    std::uint16_t Data2 = 0;
    std::uint16_t Data3 = 0;
    std::uint8_t Data4[8] = {};

    friend constexpr bool operator==(const GUID&, const GUID&) = default;
};
using IID = GUID;
using REFIID = const IID&;

inline constexpr IID IID_NULL{};
// {00000000-0000-0000-C000-000000000046}
inline constexpr IID IID_IUnknown{
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {00020400-0000-0000-C000-000000000046}
inline constexpr IID IID_IDispatch{
    0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

inline constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;
inline constexpr LCID LOCALE_USER_DEFAULT = 0x0400;

inline constexpr DISPID DISPID_UNKNOWN = -1;
inline constexpr DISPID DISPID_PROPERTYPUT = -3;

inline constexpr WORD DISPATCH_METHOD = 0x1;
inline constexpr WORD DISPATCH_PROPERTYGET = 0x2;
inline constexpr WORD DISPATCH_PROPERTYPUT = 0x4;
inline constexpr WORD DISPATCH_PROPERTYPUTREF = 0x8;

inline constexpr VARTYPE VT_EMPTY = 0;
inline constexpr VARTYPE VT_NULL = 1;
inline constexpr VARTYPE VT_I4 = 3;
inline constexpr VARTYPE VT_R8 = 5;
inline constexpr VARTYPE VT_BSTR = 8;
inline constexpr VARTYPE VT_BOOL = 11;

inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

// A member name handed to GetIDsOfNames.
using LPOLESTR = const char16_t*;

// An automation string: UTF-16 text, or the null string, which readers take as empty
// but which stays distinguishable from an allocated empty string.
using BSTR = std::optional<std::u16string>;

// A newly allocated copy of the text; the receiver owns it.
inline BSTR SysAllocString(std::u16string_view text) {
    return std::u16string(text);
}

// A tagged value. Only the member named by vt is meaningful.
struct VARIANT {
    VARTYPE vt = VT_EMPTY;
    VARIANT_BOOL boolVal = VARIANT_FALSE;
    LONG lVal = 0;
    double dblVal = 0;
    BSTR bstrVal;
};

// Makes the value empty, dropping whatever it held.
void VariantInit(VARIANT* v);
// Same as VariantInit: the value owns nothing that needs a separate release.
HRESULT VariantClear(VARIANT* v);

// Arguments of a late-bound call. As the convention is, rgvarg holds them in reverse
// order: rgvarg[0] is the last argument the caller wrote.
struct DISPPARAMS {
    VARIANT* rgvarg = nullptr;
    DISPID* rgdispidNamedArgs = nullptr;
    UINT cArgs = 0;
    UINT cNamedArgs = 0;
};

// Error details a call may fill in when it fails with an exception.
struct EXCEPINFO {
    WORD wCode = 0;
    BSTR bstrSource;
    BSTR bstrDescription;
    HRESULT scode = S_OK;
};

// Type information is never offered; the type stays incomplete.
class ITypeInfo;

class IUnknown {
public:
    virtual HRESULT QueryInterface(REFIID riid, void** ppvObject) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    // Lifetime belongs to whoever created the object, never to a caller holding an
    // interface pointer.
    ~IUnknown() = default;
};

class IDispatch : public IUnknown {
public:
    virtual HRESULT GetTypeInfoCount(UINT* pctinfo) = 0;
    virtual HRESULT GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) = 0;
    // rgszNames holds cNames NUL-terminated names; rgDispId receives one id per name.
    virtual HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                  DISPID* rgDispId) = 0;
    virtual HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                           DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                           UINT* puArgErr) = 0;

protected:
    ~IDispatch() = default;
};
#endif

namespace platform {

// The types under the layer's own name too (the codes are macros in the SDK).
using ::BSTR;
using ::COLORREF;
using ::DISPID;
using ::DISPPARAMS;
using ::DWORD;
using ::EXCEPINFO;
using ::GUID;
using ::HRESULT;
using ::IDispatch;
using ::IID;
using ::ITypeInfo;
using ::IUnknown;
using ::LCID;
using ::LONG;
using ::LPOLESTR;
using ::UINT;
using ::ULONG;
using ::VARIANT;
using ::VARIANT_BOOL;
using ::VARTYPE;
using ::WORD;

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    int cx = 0;
    int cy = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool Contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace platform
