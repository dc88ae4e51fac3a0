/*
 * Exercises the calculator's IDispatch the way a scripting client would: names are resolved to
 * DISPIDs, arguments are converted to the parameters' types, and results, by-reference values and
 * errors come back. The fixture creates a fresh calculator for each test and keeps only its
 * IDispatch; Call joins the name lookup and the invocation for arguments in call order. Tests that
 * need named arguments, a raw DISPPARAMS or by-reference values bypass Call and use DISPIDs
 * directly. The last two tests compare this with direct slot calls and with the type information
 * that describes the members.
 */
#include <vector>

#include "platform/atl/tests/CalculatorFixture.h"

namespace {

class InvokeTest : public CalculatorFixture {
 protected:
  void SetUp() override {
    // The base registers the server and initialises COM, without which Create could not find the
    // ProgID.
    CalculatorFixture::SetUp();
    CComPtr<ICalculator> calculator = Create();
    ASSERT_TRUE(calculator);
    // dispatch_ takes a reference of its own, so the object outlives the local pointer.
    dispatch_ = calculator.p;
  }

  // Calls a member by name with arguments in call order.
  HRESULT Call(const char16_t* name, WORD flags, std::vector<CComVariant> args, VARIANT* result,
               EXCEPINFO* info = nullptr, UINT* argErr = nullptr) {
    DISPID dispid;
    HRESULT hr = yrel::com::DispatchIdOfName(dispatch_, name, &dispid);
    // An unknown name ends here with the lookup's error, before anything is invoked.
    if (FAILED(hr)) return hr;
    return yrel::com::DispatchInvoke(dispatch_, dispid, flags, args.data(), static_cast<UINT>(args.size()), result,
                                     info, argErr);
  }

  CComPtr<IDispatch> dispatch_;
};

// Automation's convention for an argument left out: a VT_ERROR variant holding
// DISP_E_PARAMNOTFOUND. An optional parameter accepts it; a required one answers
// DISP_E_PARAMNOTOPTIONAL.
CComVariant Missing() { return CComVariant(DISP_E_PARAMNOTFOUND, VT_ERROR); }

struct Case {
  const char* what;
  const char16_t* name;
  WORD flags;
  std::vector<CComVariant> args;
  HRESULT hr;
  CComVariant result;  // compared with type when the call succeeds
};

TEST_F(InvokeTest, ArgumentsAreConvertedAndCheckedAsAutomationDoes) {
  // Add takes 32-bit integers, so "40" and 2.5 become 40 and 2 and give 42, while 3000000000 lies
  // above 2147483647 and overflows. Rows that fail leave the expected result empty because it is
  // not looked at.
  const Case cases[] = {
      {"two integers", u"Add", DISPATCH_METHOD, {2, 3}, S_OK, 5},
      {"text and real convert", u"Add", DISPATCH_METHOD, {"40", 2.5}, S_OK, 42},  // 2.5 rounds to even
      {"method also answers a get", u"Add", DISPATCH_METHOD | DISPATCH_PROPERTYGET, {1, 1}, S_OK, 2},
      {"alias name", u"Plus", DISPATCH_METHOD, {2, 2}, S_OK, 4},
      {"too few", u"Add", DISPATCH_METHOD, {1}, DISP_E_BADPARAMCOUNT, {}},
      {"too many", u"Add", DISPATCH_METHOD, {1, 2, 3}, DISP_E_BADPARAMCOUNT, {}},
      {"no number", u"Add", DISPATCH_METHOD, {"abc", 1}, DISP_E_TYPEMISMATCH, {}},
      {"beyond 32 bits", u"Add", DISPATCH_METHOD, {3000000000.0, 1}, DISP_E_OVERFLOW, {}},
      {"placeholder for a required argument", u"Add", DISPATCH_METHOD, {Missing(), 1}, DISP_E_PARAMNOTOPTIONAL, {}},
      {"method is no property", u"Add", DISPATCH_PROPERTYGET, {1, 2}, DISP_E_MEMBERNOTFOUND, {}},
      {"optional left out", u"Describe", DISPATCH_METHOD, {"x"}, S_OK, u"name=x detail=missing"},
      {"optional as placeholder", u"Describe", DISPATCH_METHOD, {"x", Missing()}, S_OK, u"name=x detail=missing"},
      {"optional given", u"Describe", DISPATCH_METHOD, {"x", 2.5}, S_OK, u"name=x detail=2.5"},
      {"number as text argument", u"Describe", DISPATCH_METHOD, {7}, S_OK, u"name=7 detail=missing"},
      {"boolean result is -1", u"IsPositive", DISPATCH_METHOD, {"2"}, S_OK, true},
      {"boolean false", u"IsPositive", DISPATCH_METHOD, {-1.5}, S_OK, false},
      {"date result", u"Tick", DISPATCH_METHOD, {}, S_OK, CComVariant(36526.5, VT_DATE)},
      {"property get", u"Scale", DISPATCH_PROPERTYGET, {}, S_OK, 1.0},
  };
  for (const Case& c : cases) {
    // A new variant for each row, so that no row can pass on the result of the one before.
    CComVariant result;
    EXPECT_EQ(Call(c.name, c.flags, c.args, &result), c.hr) << c.what;
    if (c.hr == S_OK) {
      EXPECT_TRUE(result == c.result) << c.what << ": type " << result.vt;
    }
  }
}

TEST_F(InvokeTest, ByDispidUnknownMembersAndInterfacesAreRefused) {
  CComVariant result;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  EXPECT_EQ(dispatch_->Invoke(99, IID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr),
            DISP_E_MEMBERNOTFOUND);
  // The interface argument of Invoke is reserved and must be IID_NULL. The next call differs only
  // in that and succeeds, so the refusal is due to the IID alone.
  EXPECT_EQ(dispatch_->Invoke(4, IID_IUnknown, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr),
            DISP_E_UNKNOWNINTERFACE);
  EXPECT_EQ(dispatch_->Invoke(4, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr), S_OK);
  EXPECT_EQ(result.vt, VT_R8);
}

TEST_F(InvokeTest, TheFailingArgumentIsNamed) {
  CComVariant result;
  // A start value that is no valid index here, so a position that was never written would show.
  UINT argErr = 99;
  EXPECT_EQ(Call(u"Add", DISPATCH_METHOD, {1, "x"}, &result, nullptr, &argErr), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(argErr, 0u);  // the last argument stands first
  EXPECT_EQ(Call(u"Add", DISPATCH_METHOD, {"x", 1}, &result, nullptr, &argErr), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(argErr, 1u);
}

TEST_F(InvokeTest, NamesResolveWithoutCaseAndNamedArgumentsFindTheirParameters) {
  LPOLESTR names[] = {const_cast<LPOLESTR>(u"dEsCrIbE"), const_cast<LPOLESTR>(u"DETAIL"),
                      const_cast<LPOLESTR>(u"name")};
  // The first name is the member and the others are its parameters. A parameter's id is its
  // position counted from zero: name is 0 and detail is 1.
  DISPID ids[3];
  ASSERT_EQ(dispatch_->GetIDsOfNames(IID_NULL, names, 3, 0, ids), S_OK);
  EXPECT_EQ(ids[0], 3);
  EXPECT_EQ(ids[1], 1);
  EXPECT_EQ(ids[2], 0);

  // Describe(detail:=5, name:="n"): named arguments in any order.
  CComVariant args[2] = {5, "n"};
  // Entry i names the parameter for args[i], so 5 goes to detail and "n" to name. Named arguments
  // stand at the front of the array, before positional ones.
  DISPID named[2] = {1, 0};
  DISPPARAMS params{args, named, 2, 2};
  CComVariant result;
  ASSERT_EQ(dispatch_->Invoke(3, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr), S_OK);
  EXPECT_TRUE(result == CComVariant(u"name=n detail=5"));

  // One positional and one named argument for the same parameter.
  CComVariant both[2] = {"a", "b"};
  DISPID again[1] = {0};
  // One of the two arguments is named, so "a" is meant for parameter 0 by name. "b" is the first
  // positional argument and claims parameter 0 as well.
  DISPPARAMS clash{both, again, 2, 1};
  UINT argErr = 99;
  EXPECT_EQ(dispatch_->Invoke(3, IID_NULL, 0, DISPATCH_METHOD, &clash, &result, nullptr, &argErr),
            DISP_E_PARAMNOTFOUND);
  EXPECT_EQ(argErr, 0u);

  LPOLESTR unknown[] = {const_cast<LPOLESTR>(u"Describe"), const_cast<LPOLESTR>(u"colour")};
  // One unknown name fails the whole call, yet the ids are still filled in: the member keeps its 3
  // and the unknown parameter gets DISPID_UNKNOWN.
  EXPECT_EQ(dispatch_->GetIDsOfNames(IID_NULL, unknown, 2, 0, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[0], 3);
  EXPECT_EQ(ids[1], DISPID_UNKNOWN);
  LPOLESTR nothing[] = {const_cast<LPOLESTR>(u"Subtract")};
  EXPECT_EQ(dispatch_->GetIDsOfNames(IID_NULL, nothing, 1, 0, ids), DISP_E_UNKNOWNNAME);
}

TEST_F(InvokeTest, ByReferenceArgumentsReceiveTheValues) {
  LONG a = 1, b = 2;
  VARIANT refs[2];
  // With VT_BYREF the variant carries the address of the caller's variable, so a and b must live
  // until the call returns.
  refs[0].vt = VT_BYREF | VT_I4;
  refs[0].plVal = &a;
  refs[1].vt = VT_BYREF | VT_I4;
  refs[1].plVal = &b;
  // Member 2 exchanges its two arguments: 1 and 2 come back as 2 and 1.
  ASSERT_EQ(yrel::com::DispatchInvoke(dispatch_, 2, DISPATCH_METHOD, refs, 2, nullptr), S_OK);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 1);

  // A VARIANT by reference goes in converted and comes back as the parameter's type.
  CComVariant first("7"), second(8);
  VARIANT holders[2];
  holders[0].vt = VT_BYREF | VT_VARIANT;
  holders[0].pvarVal = &first;
  holders[1].vt = VT_BYREF | VT_VARIANT;
  holders[1].pvarVal = &second;
  ASSERT_EQ(yrel::com::DispatchInvoke(dispatch_, 2, DISPATCH_METHOD, holders, 2, nullptr), S_OK);
  // The text "7" was converted to an integer on the way in, so both variants now hold 32-bit
  // integers, exchanged.
  EXPECT_TRUE(first == CComVariant(8));
  EXPECT_TRUE(second == CComVariant(7));

  // A value where a reference is needed.
  CComVariant values[2] = {1, 2};
  EXPECT_EQ(yrel::com::DispatchInvoke(dispatch_, 2, DISPATCH_METHOD, values, 2, nullptr), DISP_E_TYPEMISMATCH);

  // An optional VARIANT by reference: written when given, nothing when left out.
  CComVariant name;
  VARIANT byRef;
  byRef.vt = VT_BYREF | VT_VARIANT;
  byRef.pvarVal = &name;
  CComVariant when;
  // The by-reference argument and the return value are separate outputs of one call: the text
  // lands in name and the date in when.
  ASSERT_EQ(yrel::com::DispatchInvoke(dispatch_, 9, DISPATCH_METHOD, &byRef, 1, &when), S_OK);
  EXPECT_TRUE(name == CComVariant(u"tick"));
  EXPECT_EQ(when.vt, VT_DATE);
}

TEST_F(InvokeTest, ArraysRoundTripThroughCalls) {
  CComVariant range;
  ASSERT_EQ(Call(u"Range", DISPATCH_METHOD, {3}, &range), S_OK);
  ASSERT_EQ(range.vt, VT_ARRAY | VT_R8);
  LONG low = 0, high = 0;
  SafeArrayGetLBound(range.parray, 1, &low);
  SafeArrayGetUBound(range.parray, 1, &high);
  // The array counts from 1, so code that walks it has to ask for the bounds and not assume zero.
  EXPECT_EQ(low, 1);
  EXPECT_EQ(high, 3);

  // The array goes back in, as it came and as variants.
  CComVariant total;
  ASSERT_EQ(Call(u"Sum", DISPATCH_METHOD, {range}, &total), S_OK);
  EXPECT_TRUE(total == CComVariant(6.0));
  SAFEARRAY* mixed = SafeArrayCreateVector(VT_VARIANT, 0, 2);
  CComVariant items[2] = {"1.5", 2};
  // SafeArrayPutElement stores a copy, so items and the array each clean up their own values.
  for (LONG i = 0; i < 2; ++i) SafeArrayPutElement(mixed, &i, &items[i]);
  CComVariant holder;
  holder.vt = VT_ARRAY | VT_VARIANT;
  // From here holder owns the array and destroys it at the end; destroying mixed as well would
  // free it twice.
  holder.parray = mixed;
  ASSERT_EQ(Call(u"Sum", DISPATCH_METHOD, {holder}, &total), S_OK);
  // The elements are converted one by one: "1.5" becomes 1.5, and with 2 the sum is 3.5.
  EXPECT_TRUE(total == CComVariant(3.5));
  EXPECT_EQ(Call(u"Sum", DISPATCH_METHOD, {5}, &total), DISP_E_TYPEMISMATCH);
}

TEST_F(InvokeTest, PropertiesArePutAndGot) {
  CComVariant result;
  ASSERT_EQ(Call(u"Scale", DISPATCH_PROPERTYPUT, {"2.5"}, nullptr), S_OK);
  ASSERT_EQ(Call(u"Scale", DISPATCH_PROPERTYGET, {}, &result), S_OK);
  EXPECT_TRUE(result == CComVariant(2.5));

  // Indexed property: Item(key) = value.
  ASSERT_EQ(Call(u"Item", DISPATCH_PROPERTYPUT, {"k", 7}, nullptr), S_OK);
  // An indexed put takes the index first and the value last, and the get passes the index alone.
  ASSERT_EQ(Call(u"Item", DISPATCH_PROPERTYGET, {"k"}, &result), S_OK);
  EXPECT_TRUE(result == CComVariant(7));
  EXPECT_EQ(Call(u"Item", DISPATCH_PROPERTYGET, {"missing"}, &result, nullptr), DISP_E_BADINDEX);

  // A put without the named value argument takes the last one.
  CComVariant value(4.0);
  // A put normally names its value with DISPID_PROPERTYPUT; here the count of named arguments is
  // zero.
  DISPPARAMS params{&value, nullptr, 1, 0};
  EXPECT_EQ(dispatch_->Invoke(4, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr), S_OK);
  ASSERT_EQ(Call(u"Scale", DISPATCH_PROPERTYGET, {}, &result), S_OK);
  EXPECT_TRUE(result == CComVariant(4.0));
}

TEST_F(InvokeTest, AFailingMemberReportsThroughExcepInfo) {
  EXCEPINFO info{};
  CComVariant result;
  // With an EXCEPINFO supplied, the call returns the general DISP_E_EXCEPTION and the member's own
  // code moves into scode.
  EXPECT_EQ(Call(u"Fail", DISPATCH_METHOD, {E_ACCESSDENIED}, &result, &info), DISP_E_EXCEPTION);
  EXPECT_EQ(info.scode, E_ACCESSDENIED);
  EXPECT_EQ(yrel::com::BstrToUtf8(info.bstrDescription), "Requested failure");
  // Frees the strings of this failure before info is filled again by the next call.
  yrel::com::ClearExcepInfo(&info);

  EXPECT_EQ(Call(u"Scale", DISPATCH_PROPERTYPUT, {-1}, nullptr, &info), DISP_E_EXCEPTION);
  EXPECT_EQ(info.scode, E_INVALIDARG);
  EXPECT_EQ(yrel::com::BstrToUtf8(info.bstrDescription), "Scale must be positive");
  yrel::com::ClearExcepInfo(&info);

  // Error info left behind by an earlier call is not taken for this one's.
  yrel::com::ReportError(E_FAIL, IID_ICalculator, nullptr, u"stale");
  EXPECT_EQ(Call(u"Item", DISPATCH_PROPERTYGET, {"missing"}, &result, &info), DISP_E_EXCEPTION);
  EXPECT_EQ(info.scode, DISP_E_BADINDEX);
  // The member fails without a description, so a text here could only be the "stale" one left on
  // the thread.
  EXPECT_EQ(info.bstrDescription, nullptr);
  yrel::com::ClearExcepInfo(&info);

  // Without an EXCEPINFO the member's own code comes back.
  EXPECT_EQ(Call(u"Fail", DISPATCH_METHOD, {E_ABORT}, &result), E_ABORT);
}

TEST_F(InvokeTest, SlotCallsLeaveErrorInfoForInterfacesThatSayTheyDo) {
  CComQIPtr<ICalculator> calculator(dispatch_.p);
  ASSERT_TRUE(calculator);
  CComQIPtr<ISupportErrorInfo> support(dispatch_.p);
  ASSERT_TRUE(support);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_ICalculator), S_OK);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);

  // A slot call returns the member's code itself; the description waits in the thread's error
  // object, which GetErrorInfo hands out and clears.
  EXPECT_EQ(calculator->Fail(E_FAIL), E_FAIL);
  CComPtr<IErrorInfo> error;
  ASSERT_EQ(GetErrorInfo(0, &error), S_OK);
  CComBSTR description;
  ASSERT_EQ(error->GetDescription(&description), S_OK);
  EXPECT_EQ(description.ToUtf8(), "Requested failure");
  GUID guid;
  ASSERT_EQ(error->GetGUID(&guid), S_OK);
  EXPECT_EQ(guid, IID_ICalculator);
  CComPtr<IErrorInfo> again;
  EXPECT_EQ(GetErrorInfo(0, &again), S_FALSE);  // taken once
}

TEST_F(InvokeTest, TypeInformationNamesMembersAndArgumentKinds) {
  UINT count = 0;
  ASSERT_EQ(dispatch_->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
  CComPtr<ITypeInfo> info;
  ASSERT_EQ(dispatch_->GetTypeInfo(0, 0, &info), S_OK);
  TYPEATTR* attr = nullptr;
  ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
  EXPECT_EQ(attr->guid, IID_ICalculator);
  EXPECT_EQ(attr->typekind, TKIND_DISPATCH);
  EXPECT_TRUE(attr->wTypeFlags & TYPEFLAG_FDUAL);
  // Copied because attr is given back below, while the search still needs the count.
  const WORD functions = attr->cFuncs;
  EXPECT_EQ(functions, 13);  // every member but the extra name
  info->ReleaseTypeAttr(attr);

  // Find members by DISPID and read their shapes.
  auto find = [&](MEMBERID id, INVOKEKIND kind) -> FUNCDESC* {
    // Both DISPID and kind must match, since the get and put of a property share a DISPID.
    // Descriptions passed over are released at once; the one returned must be released by the
    // caller. Null means not found or a failed read.
    for (UINT i = 0; i < functions; ++i) {
      FUNCDESC* desc = nullptr;
      if (info->GetFuncDesc(i, &desc) != S_OK) return nullptr;
      if (desc->memid == id && desc->invkind == kind) return desc;
      info->ReleaseFuncDesc(desc);
    }
    return nullptr;
  };
  FUNCDESC* describe = find(3, INVOKE_FUNC);
  ASSERT_NE(describe, nullptr);
  // The return value is not counted as a parameter; it appears as the function's own type,
  // VT_BSTR.
  EXPECT_EQ(describe->cParams, 2);
  EXPECT_EQ(describe->lprgelemdescParam[0].tdesc.vt, VT_BSTR);
  EXPECT_TRUE(describe->lprgelemdescParam[1].paramdesc.wParamFlags & PARAMFLAG_FOPT);
  EXPECT_EQ(describe->elemdescFunc.tdesc.vt, VT_BSTR);
  EXPECT_EQ(describe->oVft, 8 * sizeof(void*));  // second slot after IDispatch's seven
  info->ReleaseFuncDesc(describe);

  FUNCDESC* swap = find(2, INVOKE_FUNC);
  ASSERT_NE(swap, nullptr);
  EXPECT_EQ(swap->oVft, 9 * sizeof(void*));  // slot order is the declaration's, not the DISPIDs'
  // An argument by reference is described in two steps: a pointer, then the type it points to.
  EXPECT_EQ(swap->lprgelemdescParam[0].tdesc.vt, VT_PTR);
  EXPECT_EQ(swap->lprgelemdescParam[0].tdesc.lptdesc->vt, VT_I4);
  // Without a return value among its parameters, the member is described as returning nothing,
  // although its slot returns an HRESULT.
  EXPECT_EQ(swap->elemdescFunc.tdesc.vt, VT_VOID);
  info->ReleaseFuncDesc(swap);

  FUNCDESC* positive = find(5, INVOKE_FUNC);
  ASSERT_NE(positive, nullptr);
  EXPECT_EQ(positive->elemdescFunc.tdesc.vt, VT_BOOL);
  info->ReleaseFuncDesc(positive);
  FUNCDESC* put = find(4, INVOKE_PROPERTYPUT);
  ASSERT_NE(put, nullptr);
  EXPECT_EQ(put->lprgelemdescParam[0].tdesc.vt, VT_R8);
  info->ReleaseFuncDesc(put);

  BSTR names[4] = {};
  UINT got = 0;
  ASSERT_EQ(info->GetNames(3, names, 4, &got), S_OK);
  // Room for four was offered and three came back: the member's name and then its parameters in
  // order. The caller owns these strings and frees them below.
  ASSERT_EQ(got, 3u);
  EXPECT_EQ(yrel::com::BstrToUtf8(names[0]), "Describe");
  EXPECT_EQ(yrel::com::BstrToUtf8(names[1]), "name");
  EXPECT_EQ(yrel::com::BstrToUtf8(names[2]), "detail");
  for (UINT i = 0; i < got; ++i) SysFreeString(names[i]);

  CComBSTR typeName;
  // MEMBERID_NIL asks about the interface itself instead of a member; the null arguments are
  // outputs not wanted.
  ASSERT_EQ(info->GetDocumentation(MEMBERID_NIL, &typeName, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(typeName.ToUtf8(), "ICalculator");
}

}  // namespace
