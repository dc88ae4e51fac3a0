// The driver of a client's event handler against a handler that records
// every call as it arrives (DISPID, flags, arguments in DISPPARAMS order).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataserver/calc/EventInterfaceDriver.h"
#include "platform/com/Bstr.h"
#include "platform/com/Variant.h"

namespace {

// Holds copies of the arguments, because the VARIANTs belong to the caller and need not outlive
// the call.
struct Call {
  DISPID id = 0;
  WORD flags = 0;
  bool wantsResult = false;
  std::vector<VARTYPE> types;  // in DISPPARAMS order: the last argument first
  std::vector<std::string> texts;
};

// Lives on the test's stack, so Release counts down without deleting. The count starts at 1 for
// the test's own hold, and a driver that takes or drops one reference too many shows up in it.
class RecordingHandler final : public IDispatch {
 public:
  std::vector<Call> calls;
  HRESULT answer = S_OK;
  ULONG references = 1;

  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (iid != IID_IUnknown && iid != IID_IDispatch) return E_NOINTERFACE;
    *out = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
  STDMETHODIMP_(ULONG) Release() override { return --references; }
  STDMETHODIMP GetTypeInfoCount(UINT* count) override { return *count = 0, S_OK; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* error,
                      UINT*) override {
    Call call;
    call.id = id, call.flags = flags, call.wantsResult = result != nullptr;
    // DISPPARAMS stores arguments last to first; the order is kept as it arrives, so the
    // expectations below are written reversed.
    for (UINT i = 0; i < params->cArgs; ++i) {
      const VARIANT& v = params->rgvarg[i];
      call.types.push_back(v.vt);
      switch (v.vt) {
        case VT_I4: call.texts.push_back(std::to_string(v.lVal)); break;
        case VT_R8: call.texts.push_back(std::to_string(v.dblVal)); break;
        case VT_BSTR: call.texts.push_back(yrel::com::BstrToUtf8(v.bstrVal)); break;
        // Other types leave an empty text, which keeps types and texts the same length and index.
        default: call.texts.push_back("");
      }
    }
    // Recorded before the answer is chosen, so a refused call counts as well.
    calls.push_back(call);
    // Details are filled in for DISP_E_EXCEPTION alone, the one code for which COM defines
    // EXCEPINFO. The description string passes to the caller, who frees it.
    if (answer == DISP_E_EXCEPTION && error) {
      *error = EXCEPINFO{};
      error->scode = E_FAIL;
      error->bstrDescription = yrel::com::BstrFromUtf8("the handler refused");
    }
    return answer;
  }
};

// A double owns no memory, so the result needs no VariantClear.
VARIANT Number(double value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_R8;
  v.dblVal = value;
  return v;
}

}  // namespace

TEST(EventInterfaceDriver, EachEventIsOneMethodCallOfItsDispidWithTheArgumentsInDeclaredOrder) {
  RecordingHandler handler;
  {
    // The inner block ends the driver's life before the count is checked, so whatever its
    // destructor does to the reference is included.
    CEventInterfaceDriver driver(&handler, FALSE);
    driver.ThrowEvent(17, Number(2.5));
    driver.ThrowObjectPropertyChanged(8, "Dsp1", 3, Number(-1));
    driver.ThrowObjectPropertyChanged(9, nullptr, 0, Number(0));
  }
  ASSERT_EQ(handler.calls.size(), 3u);
  const Call& event = handler.calls[0];
  EXPECT_EQ(event.id, 1);
  EXPECT_EQ(event.flags, DISPATCH_METHOD);
  EXPECT_FALSE(event.wantsResult);
  // ThrowEvent(17, 2.5) arrives as 2.5, 17.
  EXPECT_EQ(event.types, (std::vector<VARTYPE>{VT_R8, VT_I4}));
  EXPECT_EQ(event.texts, (std::vector<std::string>{std::to_string(2.5), "17"}));
  const Call& property = handler.calls[1];
  EXPECT_EQ(property.id, 2);
  EXPECT_EQ(property.flags, DISPATCH_METHOD);
  EXPECT_EQ(property.types, (std::vector<VARTYPE>{VT_R8, VT_I4, VT_BSTR, VT_I4}));
  EXPECT_EQ(property.texts, (std::vector<std::string>{std::to_string(-1.0), "3", "Dsp1", "8"}));
  // Index 2 is the name, counted from the end of the declared order: value, number, name, id.
  EXPECT_EQ(handler.calls[2].texts[2], "");
  EXPECT_EQ(handler.references, 1u) << "an attached handler without its release flag keeps its count";
}

TEST(EventInterfaceDriver, AFailedCallReachesTheCallerAsTheFrameworksException) {
  struct Case {
    HRESULT answer;
    bool dispatchException;
  } cases[] = {{DISP_E_MEMBERNOTFOUND, false}, {E_FAIL, false}, {DISP_E_EXCEPTION, true}};
  // Runs both methods against each answer. An exception the handler raised keeps its description
  // in a COleDispatchException; any other failure becomes a COleException carrying the HRESULT.
  for (const Case& c : cases) {
    RecordingHandler handler;
    handler.answer = c.answer;
    CEventInterfaceDriver driver(&handler, FALSE);
    for (int member = 0; member < 2; ++member) {
      CException* caught = nullptr;
      try {
        if (member == 0) driver.ThrowEvent(1, Number(0));
        else driver.ThrowObjectPropertyChanged(1, "x", 2, Number(0));
      } catch (CException* e) {
        caught = e;
      }
      ASSERT_NE(caught, nullptr) << c.answer;
      if (c.dispatchException) {
        auto* e = dynamic_cast<COleDispatchException*>(caught);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->m_strDescription.str(), "the handler refused");
      } else {
        auto* e = dynamic_cast<COleException*>(caught);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->m_sc, c.answer);
      }
      // Framework exceptions are thrown as pointers, and whoever catches one has to delete it.
      caught->Delete();
    }
  }
}

TEST(EventInterfaceDriver, WithoutAHandlerTheCallFails) {
  CEventInterfaceDriver driver;
  // The inner catch takes any class derived from CException, deletes the object and throws a plain
  // int in its place. Expecting the pointer type directly would leave the object undeleted.
  EXPECT_THROW(
      {
        try {
          driver.ThrowEvent(1, Number(0));
        } catch (CException* e) {
          e->Delete();
          throw 1;
        }
      },
      int);
}
