// Calling an automation object through the dispatch driver.
#include <gtest/gtest.h>

#include "platform/afx/OleDispatchDriver.h"
#include "platform/com/UnknownImpl.h"

// Each row gives the kind of member, its dispatch id, its name and its parameters. Gain has two
// rows under id 2, so reading and writing it share the id and differ in the flags passed to
// Invoke.
#define ISAMPLE_MEMBERS(M)                                         \
  M(METHOD, 1, Scale, (LONG value, BSTR unit, RETVAL BSTR* result)) \
  M(PROPGET, 2, Gain, (RETVAL DOUBLE* value))                       \
  M(PROPPUT, 2, Gain, (DOUBLE value))                               \
  M(METHOD, 3, Fail, ())                                            \
  M(METHOD, 4, Twice, (LONG* value))                                \
  M(METHOD, 5, Describe, (VARIANT value, RETVAL BSTR* result))
YREL_DISPINTERFACE(ISample, ISAMPLE_MEMBERS, 0x5A1D0001, 0x0001, 0x0001, 0x80, 0, 0, 0, 0, 0, 0, 0x01);

namespace {

class Sample : public yrel::com::UnknownImpl<ISample, IDispatch> {
 public:
  double gain = 1.5;
  // Zero matches the E_NOTIMPL of GetTypeInfo below: callers get no type information and have to
  // go by dispatch id.
  STDMETHODIMP GetTypeInfoCount(UINT* count) override { return *count = 0, S_OK; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    return yrel::com::DispatchTableOf<ISample>::Get().GetIDsOfNames(names, count, ids);
  }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* info,
                      UINT* argErr) override {
    // The table is typed on ISample, so the object is handed over as that interface; id, flags and
    // arguments pass through unchanged.
    return yrel::com::DispatchTableOf<ISample>::Get().Invoke(static_cast<ISample*>(this), id, flags, params, result, info, argErr);
  }
  // Doubles the number and puts the unit behind it, so 21 and "µm" give "42 µm". The result is a
  // new string that the caller has to free.
  STDMETHODIMP Scale(LONG value, BSTR unit, BSTR* result) override {
    *result = yrel::com::BstrFromUtf8(std::to_string(value * 2) + " " + yrel::com::BstrToUtf8(unit));
    return S_OK;
  }
  STDMETHODIMP get_Gain(DOUBLE* value) override { return *value = gain, S_OK; }
  STDMETHODIMP put_Gain(DOUBLE value) override { return gain = value, S_OK; }
  STDMETHODIMP Fail() override { return E_INVALIDARG; }
  // Works in place through the pointer, which is how the by-reference test sees its own 8 turn
  // into 16.
  STDMETHODIMP Twice(LONG* value) override { return *value *= 2, S_OK; }
  STDMETHODIMP Describe(VARIANT value, BSTR* result) override {
    VARIANT text;
    VariantInit(&text);
    // The conversion writes into a second variant, so the argument keeps its type and contents; a
    // VT_I4 of 7 becomes the string "7".
    HRESULT hr = VariantChangeType(&text, &value, 0, VT_BSTR);
    if (FAILED(hr)) return hr;
    *result = text.bstrVal;
    // The local variant is left uncleared on success because its string now belongs to the caller
    // through result.
    return S_OK;
  }
};

TEST(DispatchDriver, CallsMembersWithConvertedArgumentsAndResults) {
  auto* sample = new Sample;
  COleDispatchDriver driver(static_cast<IDispatch*>(sample));
  CString scaled;
  // One type code per argument, in call order. The variadic arguments must match these codes
  // exactly, which is why 21 is cast to LONG at the call.
  static const BYTE params[] = VTS_I4 VTS_BSTR;
  driver.InvokeHelper(1, DISPATCH_METHOD, VT_BSTR, &scaled, params, static_cast<LONG>(21), "µm");
  EXPECT_EQ(scaled, "42 µm");
  double gain = 0;
  driver.GetProperty(2, VT_R8, &gain);
  EXPECT_DOUBLE_EQ(gain, 1.5);
  driver.SetProperty(2, VT_R8, 3.25);
  EXPECT_DOUBLE_EQ(sample->gain, 3.25);
  // The property is a DOUBLE holding 3.25 by now; asked for as VT_I4 it arrives as 3.
  LONG truncated = 0;
  driver.GetProperty(2, VT_I4, &truncated);
  EXPECT_EQ(truncated, 3) << "results are converted to the asked type";
  LONG value = 8;
  static const BYTE byRef[] = VTS_PI4;
  driver.InvokeHelper(4, DISPATCH_METHOD, VT_EMPTY, nullptr, byRef, &value);
  EXPECT_EQ(value, 16);
  // A copy holds its own reference.
  COleDispatchDriver copy = driver;
  // From here on the copy alone keeps the object alive, and reading 3.25 through it shows that it
  // is still the same object.
  driver.ReleaseDispatch();
  copy.GetProperty(2, VT_R8, &gain);
  EXPECT_DOUBLE_EQ(gain, 3.25);
}

TEST(DispatchDriver, VariantArgumentsStayTheCallers) {
  COleDispatchDriver driver(static_cast<IDispatch*>(new Sample));
  static const BYTE params[] = VTS_VARIANT;
  const std::string texts[] = {"pinhole", "", "Alexa 488 Âµm"};
  for (const std::string& text : texts) {
    VARIANT argument;
    VariantInit(&argument);
    argument.vt = VT_BSTR;
    argument.bstrVal = yrel::com::BstrFromUtf8(text);
    // The second call passes the same variant again, so a string released or changed by the first
    // call would show up here.
    for (int call = 0; call < 2; ++call) {
      CString described;
      driver.InvokeHelper(5, DISPATCH_METHOD, VT_BSTR, &described, params, &argument);
      EXPECT_EQ(described, text.c_str()) << call;
      // A freed string's block would be handed out again here.
      BSTR other = yrel::com::BstrFromUtf8(std::string(text.size(), 'x'));
      EXPECT_EQ(argument.vt, VT_BSTR);
      EXPECT_EQ(yrel::com::BstrToUtf8(argument.bstrVal), text) << "the caller's string outlives the call";
      SysFreeString(other);
    }
    // The variant is cleared by its owner after both calls, once per text.
    EXPECT_EQ(VariantClear(&argument), S_OK);
  }
  VARIANT number;
  VariantInit(&number);
  number.vt = VT_I4, number.lVal = 7;
  CString described;
  driver.InvokeHelper(5, DISPATCH_METHOD, VT_BSTR, &described, params, &number);
  EXPECT_EQ(described, "7");
}

TEST(DispatchDriver, FailuresThrowTheFrameworksExceptions) {
  COleDispatchDriver driver(static_cast<IDispatch*>(new Sample));
  // A member that runs and fails gives the dispatch exception with its code in m_scError; an id
  // that finds no member, such as 99, gives the plain OLE exception with its code in m_sc.
  struct Case {
    DISPID id;
    bool memberFailed;  // COleDispatchException, else COleException
    SCODE code;
  } cases[] = {{3, true, E_INVALIDARG}, {99, false, DISP_E_MEMBERNOTFOUND}};
  for (const Case& c : cases) {
    bool thrown = false;
    try {
      driver.InvokeHelper(c.id, DISPATCH_METHOD, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_NONE));
    } catch (COleDispatchException* e) {
      thrown = true;
      EXPECT_TRUE(c.memberFailed);
      EXPECT_EQ(e->m_scError, c.code);
      // These exceptions are caught as pointers, so the handler has to delete them once it has
      // read the code.
      e->Delete();
    } catch (COleException* e) {
      thrown = true;
      EXPECT_FALSE(c.memberFailed);
      EXPECT_EQ(e->m_sc, c.code);
      e->Delete();
    }
    // The comparisons stand inside the handlers, so without this line a call that throws nothing
    // would pass.
    EXPECT_TRUE(thrown) << c.id;
  }
  // A driver without an object must throw on use as well.
  COleDispatchDriver empty;
  EXPECT_THROW(
      {
        try {
          empty.GetProperty(2, VT_R8, nullptr);
        } catch (COleException* e) {
          e->Delete();
          // The exception is a pointer to be deleted first, so the handler does that and then
          // throws an int for EXPECT_THROW to match.
          throw 1;
        }
      },
      int);
}

}  // namespace
