/*
 * Checks the COM-style object that pages reach as an automation object: name lookup, invocation,
 * login ticket extraction and reference counting. A caller first turns a member name into an id
 * with GetIDsOfNames and then passes that id to Invoke; the tests check the two steps separately,
 * with fixed ids 12345 and 10001. Output variables are filled with marker values beforehand, so a
 * test can tell a value that was written from one that was left alone. The objects live on the
 * stack, and their reference counts are only observed.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "browser/ImpIDispatch.h"
#include "support/CaseName.h"

using namespace platform;

namespace {

struct NameCase : testsupport::NamedCase {
    const char16_t* member;
    DISPID id;
};

class GetIDsOfNamesOne : public testing::TestWithParam<NameCase> {};

// A name matches by its first three characters, so "Apply" gets the same id as "AppLogin" and
// "xxy" the same as "xxyyzz", while "Ap" is too short.
TEST_P(GetIDsOfNamesOne, MatchesOnThreeCharactersIgnoringWidthNotCase) {
    CImpIDispatch external;
    const char16_t* names[] = {GetParam().member};
    // Neither id in use nor DISPID_UNKNOWN, so the check also shows that a failed lookup writes
    // the output.
    DISPID id = 42;
    const HRESULT hr = external.GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    EXPECT_EQ(id, GetParam().id);
    EXPECT_EQ(hr, GetParam().id == DISPID_UNKNOWN ? DISP_E_UNKNOWNNAME : S_OK);
}

// The names come in groups: exact and shortened forms, forms in the wrong case, names that are too
// short or unrelated, and full-width letters. U+FF21 is the full-width A and U+FF50 the full-width
// p, so the three-character sequence FF21 FF50 FF50 counts as "App".
INSTANTIATE_TEST_SUITE_P(
    Names, GetIDsOfNamesOne,
    testing::Values(NameCase{"xxyyzz", u"xxyyzz", 12345}, NameCase{"xxyQ", u"xxyQ", 12345},
                    NameCase{"xxy", u"xxy", 12345}, NameCase{"AppLogin", u"AppLogin", 10001},
                    NameCase{"Apply", u"Apply", 10001}, NameCase{"App", u"App", 10001},
                    NameCase{"lower app", u"app", DISPID_UNKNOWN},
                    NameCase{"lower appLogin", u"appLogin", DISPID_UNKNOWN},
                    NameCase{"upper XXY", u"XXY", DISPID_UNKNOWN},
                    NameCase{"upper XXYYZZ", u"XXYYZZ", DISPID_UNKNOWN},
                    NameCase{"Ap", u"Ap", DISPID_UNKNOWN}, NameCase{"x", u"x", DISPID_UNKNOWN},
                    NameCase{"empty", u"", DISPID_UNKNOWN},
                    NameCase{"Wibble", u"Wibble", DISPID_UNKNOWN},
                    // Full-width forms, whole or mixed with half-width ones.
                    NameCase{"full width App", u"\uFF21\uFF50\uFF50", 10001},
                    NameCase{"full width App then Login", u"\uFF21\uFF50\uFF50Login", 10001},
                    NameCase{"mixed width App", u"A\uFF50p", 10001},
                    NameCase{"full width xxy then zz", u"\uFF58\uFF58\uFF59zz", 12345},
                    // Full-width lower case is still lower case; two full-width
                    // characters are still too short.
                    NameCase{"full width lower app", u"\uFF41\uFF50\uFF50", DISPID_UNKNOWN},
                    NameCase{"full width Ap", u"\uFF21\uFF50", DISPID_UNKNOWN}),
    testsupport::CaseName{});

// One failure makes the whole call return DISP_E_UNKNOWNNAME, yet the lookup goes on: the name
// after the unknown one still gets its id, so callers can use the single entries.
TEST(GetIDsOfNames, UnknownNameInTheMiddleLeavesTheOthersResolved) {
    CImpIDispatch external;
    const char16_t* names[] = {u"xxyyzz", u"Login", u"AppLogin"};
    DISPID ids[3] = {0, 0, 0};
    EXPECT_EQ(external.GetIDsOfNames(IID_NULL, names, 3, LOCALE_USER_DEFAULT, ids),
              DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], 12345);
    EXPECT_EQ(ids[1], DISPID_UNKNOWN);
    EXPECT_EQ(ids[2], 10001);
}

// A result variant that Invoke must leave alone unless it answers a property get.
VARIANT Untouched() {
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = 777;
    return v;
}

struct InvokeCase : testsupport::NamedCase {
    DISPID id;
    WORD flags;
    // True when the result must become the string "Wibble"; otherwise the result must keep its
    // marker value.
    bool answersWibble;
};

class InvokeEach : public testing::TestWithParam<InvokeCase> {};

// The call returns S_OK for every row, the unknown id included, so a caller cannot detect an
// ignored call from the return value. Only the result variant shows the difference.
TEST_P(InvokeEach, AnswersOnlyAPropertyGetOfXxyyzz) {
    CImpIDispatch external;  // no owner: AppLogin calls have no effect
    VARIANT arg;
    arg.vt = VT_BSTR;
    arg.bstrVal = SysAllocString(u"{\"uid\":\"u\"}");
    // One positional argument and no named ones.
    DISPPARAMS params{&arg, nullptr, 1, 0};
    VARIANT result = Untouched();
    EXPECT_EQ(external.Invoke(GetParam().id, IID_NULL, LOCALE_USER_DEFAULT, GetParam().flags,
                              &params, &result, nullptr, nullptr),
              S_OK);
    if (GetParam().answersWibble) {
        EXPECT_EQ(result.vt, VT_BSTR);
        EXPECT_EQ(BstrText(result.bstrVal), u"Wibble");
    } else {
        EXPECT_EQ(result.vt, VT_I4);
        EXPECT_EQ(result.lVal, 777);
    }
}

// The get flag is tested as a bit: method and get combined still reads the property, while method
// alone does not. For 10001 no combination writes a result, which is why a script that reads
// AppLogin sees nothing.
INSTANTIATE_TEST_SUITE_P(
    IdsAndFlags, InvokeEach,
    testing::Values(
        InvokeCase{"xxyyzz get", 12345, DISPATCH_PROPERTYGET, true},
        InvokeCase{"xxyyzz method or get", 12345, DISPATCH_METHOD | DISPATCH_PROPERTYGET, true},
        InvokeCase{"xxyyzz method", 12345, DISPATCH_METHOD, false},
        InvokeCase{"xxyyzz put", 12345, DISPATCH_PROPERTYPUT, false},
        InvokeCase{"AppLogin method", 10001, DISPATCH_METHOD, false},
        InvokeCase{"AppLogin get", 10001, DISPATCH_PROPERTYGET, false},
        InvokeCase{"AppLogin put", 10001, DISPATCH_PROPERTYPUT, false},
        InvokeCase{"AppLogin method or get", 10001, DISPATCH_METHOD | DISPATCH_PROPERTYGET, false},
        InvokeCase{"id 0 method", 0, DISPATCH_METHOD, false},
        InvokeCase{"unknown id get", DISPID_UNKNOWN, DISPATCH_PROPERTYGET, false}),
    testsupport::CaseName{});

// A caller may pass null for the result, the parameters or both, and a DISPPARAMS with no
// arguments; a property get without a place for its result still succeeds.
TEST(Invoke, ToleratesMissingResultAndArguments) {
    CImpIDispatch external;
    EXPECT_EQ(external.Invoke(12345, IID_NULL, 0, DISPATCH_PROPERTYGET, nullptr, nullptr, nullptr,
                              nullptr),
              S_OK);
    EXPECT_EQ(
        external.Invoke(10001, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr),
        S_OK);
    DISPPARAMS none;
    EXPECT_EQ(
        external.Invoke(10001, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
        S_OK);
}

// Builds a string argument; std::nullopt stands for a null BSTR, which differs from an empty one.
VARIANT String(BSTR s) {
    VARIANT v;
    v.vt = VT_BSTR;
    v.bstrVal = std::move(s);
    return v;
}

// The ticket is taken from element 0 of the argument array. Automation passes arguments in reverse
// order, so with several arguments that element is the last one the script wrote.
TEST(AppLoginTicket, IsTheFirstElementAsTextOrNothing) {
    VARIANT one[] = {String(u"{\"uid\":\"u\"}")};
    DISPPARAMS params{one, nullptr, 1, 0};
    EXPECT_EQ(AppLoginTicket(&params), u"{\"uid\":\"u\"}");

    // The result is an empty text and not nullopt: a null string still counts as a ticket that was
    // passed.
    VARIANT null[] = {String(std::nullopt)};
    params = DISPPARAMS{null, nullptr, 1, 0};
    EXPECT_EQ(AppLoginTicket(&params), u"") << "a null string counts as empty";

    // AppLogin("a", "b"): the array holds the last argument first.
    VARIANT two[] = {String(u"b"), String(u"a")};
    // With two arguments the ticket is "b", the second one in the script's call.
    params = DISPPARAMS{two, nullptr, 2, 0};
    EXPECT_EQ(AppLoginTicket(&params), u"b");

    // Left to us: calls without a string carry no ticket and are ignored.
    VARIANT number[1];
    // A number is not converted to text, so it gives no ticket at all.
    number[0].vt = VT_I4;
    params = DISPPARAMS{number, nullptr, 1, 0};
    EXPECT_EQ(AppLoginTicket(&params), std::nullopt);
    params = DISPPARAMS{};
    EXPECT_EQ(AppLoginTicket(&params), std::nullopt);
    EXPECT_EQ(AppLoginTicket(nullptr), std::nullopt);
}

// Both interfaces are answered with the same pointer, and success adds a reference that the caller
// owns.
TEST(ImpIDispatchUnknown, QueryInterfaceAnswersIUnknownAndIDispatchOnly) {
    CImpIDispatch external;
    void* p = nullptr;
    EXPECT_EQ(external.QueryInterface(IID_IUnknown, &p), S_OK);
    EXPECT_EQ(p, static_cast<IDispatch*>(&external));
    p = nullptr;
    EXPECT_EQ(external.QueryInterface(IID_IDispatch, &p), S_OK);
    EXPECT_EQ(p, static_cast<IDispatch*>(&external));
    // Two successful queries brought the count from 0 to 2, so this call returns 3.
    EXPECT_EQ(external.AddRef(), 3u);  // each successful query added one

    // {332C4425-26CB-11D0-B483-00C04FD90119}, an interface the object does not have.
    const IID other{0x332C4425, 0x26CB, 0x11D0, {0xB4, 0x83, 0x00, 0xC0, 0x4F, 0xD9, 0x01, 0x19}};
    // Starts non-null to show that a failed query clears the output pointer.
    p = &external;
    EXPECT_EQ(external.QueryInterface(other, &p), E_NOINTERFACE);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(external.QueryInterface(IID_NULL, &p), E_NOINTERFACE);
    // The count was 3 after the previous AddRef, so 4 means that the two failed queries left it
    // alone.
    EXPECT_EQ(external.AddRef(), 4u);  // failed queries added nothing
}

// The count does not control the object's lifetime, which is why the tests can keep it on the
// stack.
TEST(ImpIDispatchUnknown, ReleaseBelowZeroOnlyCountsAndLeavesTheObjectUsable) {
    CImpIDispatch external;
    EXPECT_EQ(external.AddRef(), 1u);
    EXPECT_EQ(external.Release(), 0u);
    // ULONG is unsigned, so one step below 0 wraps to its largest value.
    EXPECT_EQ(external.Release(), static_cast<ULONG>(-1));
    const char16_t* names[] = {u"xxyyzz"};
    DISPID id = 0;
    EXPECT_EQ(external.GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
    EXPECT_EQ(id, 12345);
    // Adding one to the wrapped count brings it back to 0, so the extra release was counted and
    // not clamped.
    EXPECT_EQ(external.AddRef(), 0u);
}

TEST(ImpIDispatchUnknown, OffersNoTypeInformation) {
    CImpIDispatch external;
    UINT count = 99;
    EXPECT_EQ(external.GetTypeInfoCount(&count), E_NOTIMPL);
    EXPECT_EQ(count, 99u);
    // A pointer value used purely as a marker; it is compared and never dereferenced.
    ITypeInfo* info = reinterpret_cast<ITypeInfo*>(&count);
    EXPECT_EQ(external.GetTypeInfo(0, 0, &info), E_NOTIMPL);
    EXPECT_EQ(info, reinterpret_cast<ITypeInfo*>(&count));
}

}  // namespace
