/*
 * Checks the progress record that a rendering job writes and a host reads, and the forwarder that
 * gives a window such a record. The record ties total, position and fraction together, so much of
 * the testing is about the position staying within 0 and the total, also with several threads at
 * work. The same members are then reached by DISPID through the two Call overloads, which differ
 * in the pointer they take. The last test aggregates the forwarder into a small outer object and
 * compares what is written to it with what its inner record holds.
 */
#include "dataserver/render3d/com/RenderProgress.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <string>
#include <thread>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/com/RenderProgressForwarder.h"
#include "platform/atl/CComPtr.h"
#include "platform/com/Variant.h"

namespace {

// Creates the record directly from its class instead of through the class map. EXPECT is used
// because the function returns a value.
CComPtr<IRenderProgress> MakeProgress() {
  CComPtr<IRenderProgress> progress;
  EXPECT_EQ(CLibraryObject<CRenderProgress>::CreateInstance(nullptr, IID_IRenderProgress,
                                                            reinterpret_cast<void**>(&progress)),
            S_OK);
  return progress;
}

double Position(IRenderProgress* progress) {
  // Starts at -1, a value outside the valid range, so a getter that writes nothing is noticed.
  // Fraction below does the same.
  double position = -1;
  EXPECT_EQ(progress->get_Position(&position), S_OK);
  return position;
}

double Fraction(IRenderProgress* progress) {
  double fraction = -1;
  EXPECT_EQ(progress->get_Fraction(&fraction), S_OK);
  return fraction;
}

struct ClampCase {
  const char* name;
  double total;
  double start;
  // The one change under test, applied after total and start have been set.
  std::function<HRESULT(IRenderProgress*)> step;
  HRESULT result;
  // The position expected after the step, also when the step is refused.
  double position;
};

class ClampTest : public ::testing::TestWithParam<ClampCase> {
 protected:
  // One case fails on purpose and leaves a recorded error, which must not reach the next test.
  void TearDown() override { ClearRecordedError(); }
};

TEST_P(ClampTest, ThePositionStaysWithinZeroAndTheTotal) {
  const ClampCase& c = GetParam();
  CComPtr<IRenderProgress> progress = MakeProgress();
  ASSERT_EQ(progress->put_Total(c.total), S_OK);
  ASSERT_EQ(progress->put_Position(c.start), S_OK);
  EXPECT_EQ(c.step(progress), c.result);
  EXPECT_DOUBLE_EQ(Position(progress), c.position);
  if (FAILED(c.result)) {
    EXPECT_EQ(GetRecordedError(), c.result) << "the failure is recorded";
  }
}

// Kept at namespace scope so that the lambdas in the table can use it without a capture, which
// keeps them convertible and short.
const double kNaN = std::nan("");

// Examples of the rule: with total 10, advancing from 9 by 3 stops at 10, advancing from 2 by -5
// stops at 0, and a fraction of 0.5 gives position 5. NaN counts as 0. A fraction without a total
// cannot be turned into a position and is refused, while raising the total from 10 to 20 leaves
// the position at 8.
INSTANTIATE_TEST_SUITE_P(
    Rules, ClampTest,
    ::testing::Values(
        ClampCase{"PositionAboveTheTotal", 10, 0, [](IRenderProgress* p) { return p->put_Position(12); }, S_OK, 10},
        ClampCase{"NegativePosition", 10, 5, [](IRenderProgress* p) { return p->put_Position(-1); }, S_OK, 0},
        ClampCase{"NotANumberPosition", 10, 5, [](IRenderProgress* p) { return p->put_Position(kNaN); }, S_OK, 0},
        ClampCase{"AdvancePastTheTotal", 10, 9, [](IRenderProgress* p) { return p->Advance(3); }, S_OK, 10},
        ClampCase{"AdvanceBelowZero", 10, 2, [](IRenderProgress* p) { return p->Advance(-5); }, S_OK, 0},
        ClampCase{"AdvanceByNotANumber", 10, 2, [](IRenderProgress* p) { return p->Advance(kNaN); }, S_OK, 0},
        ClampCase{"FractionAboveOne", 10, 0, [](IRenderProgress* p) { return p->put_Fraction(2.0); }, S_OK, 10},
        ClampCase{"FractionHalf", 10, 0, [](IRenderProgress* p) { return p->put_Fraction(0.5); }, S_OK, 5},
        ClampCase{"NegativeFraction", 10, 7, [](IRenderProgress* p) { return p->put_Fraction(-0.1); }, S_OK, 0},
        ClampCase{"NotANumberFraction", 10, 7, [](IRenderProgress* p) { return p->put_Fraction(kNaN); }, S_OK, 0},
        ClampCase{"FractionWithoutATotal", 0, 0, [](IRenderProgress* p) { return p->put_Fraction(0.5); },
                  E_ACCESSDENIED, 0},
        ClampCase{"ATotalKeepsThePosition", 10, 8, [](IRenderProgress* p) { return p->put_Total(20); }, S_OK, 8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RenderProgress, FinishedFlagCountersAbortAndText) {
  CComPtr<IRenderProgress> progress = MakeProgress();
  EXPECT_DOUBLE_EQ(Fraction(progress), 0.0) << "no total yet";
  // Each round overwrites the one before, so the last value, 15, decides: the counters end at 15,
  // 25, 35, 45 and 55. The distinct offsets would show two counters sharing one store.
  for (LONG value : {11, 12, 13, 14, 15}) {
    progress->put_Counter0(value);
    progress->put_Counter1(value + 10);
    progress->put_Counter2(value + 20);
    progress->put_Counter3(value + 30);
    progress->put_Counter4(value + 40);
  }
  LONG counters[5] = {};
  auto read = [&] {
    progress->get_Counter0(&counters[0]);
    progress->get_Counter1(&counters[1]);
    progress->get_Counter2(&counters[2]);
    progress->get_Counter3(&counters[3]);
    progress->get_Counter4(&counters[4]);
  };
  // Setting the flag keeps the counters, setting a new total clears the flag, and clearing the
  // flag explicitly sets the five counters to 0. The steps below follow that order.
  ASSERT_EQ(progress->put_Finished(VARIANT_TRUE), S_OK);
  read();
  EXPECT_EQ(counters[0], 15);
  EXPECT_EQ(counters[4], 55) << "finishing keeps the counters";
  VARIANT_BOOL flag = 0;
  ASSERT_EQ(progress->get_Finished(&flag), S_OK);
  EXPECT_EQ(flag, VARIANT_TRUE);
  ASSERT_EQ(progress->put_Total(5), S_OK);
  ASSERT_EQ(progress->get_Finished(&flag), S_OK);
  EXPECT_EQ(flag, VARIANT_FALSE) << "a new total starts anew";
  ASSERT_EQ(progress->put_Finished(VARIANT_FALSE), S_OK);
  read();
  for (LONG counter : counters) EXPECT_EQ(counter, 0);

  // Any non-zero value counts as true and is read back as VARIANT_TRUE, so the 2 is not stored as
  // it came.
  ASSERT_EQ(progress->put_Abort(2), S_OK);
  ASSERT_EQ(progress->get_Abort(&flag), S_OK);
  EXPECT_EQ(flag, VARIANT_TRUE);
  ASSERT_EQ(progress->put_Abort(0), S_OK);
  ASSERT_EQ(progress->get_Abort(&flag), S_OK);
  EXPECT_EQ(flag, VARIANT_FALSE);

  BSTR text = yrel::com::BstrFromUtf8("Rendering 3 \xC2\xB5m");
  ASSERT_EQ(progress->put_Text(text), S_OK);
  // Freed before the text is read back, so the record must have kept a copy of its own.
  SysFreeString(text);
  text = nullptr;
  ASSERT_EQ(progress->get_Text(&text), S_OK);
  EXPECT_EQ(yrel::com::BstrToUtf8(text), "Rendering 3 \xC2\xB5m");
  SysFreeString(text);
}

TEST(RenderProgress, AMissingOutPointerIsRefusedAndRecorded) {
  CComPtr<IRenderProgress> progress = MakeProgress();
  ClearRecordedError();
  EXPECT_EQ(progress->get_Fraction(nullptr), E_INVALIDARG);
  EXPECT_EQ(progress->get_Text(nullptr), E_INVALIDARG);
  EXPECT_EQ(progress->get_Counter3(nullptr), E_INVALIDARG);
  // The record is read once, after three refusals with the same code.
  EXPECT_EQ(GetRecordedError(), E_INVALIDARG);
  ClearRecordedError();
}

// Two threads advance the position while a third reads it, so both the sum of the steps and the
// values seen on the way are checked.
TEST(RenderProgress, TwoWritersAndAReaderNeverSeeThePositionLeaveItsRange) {
  CComPtr<IRenderProgress> progress = MakeProgress();
  ASSERT_EQ(progress->put_Total(4000), S_OK);
  std::atomic<bool> done{false}, outside{false};
  std::thread reader([&] {
    while (!done) {
      double position = 0, fraction = 0;
      progress->get_Position(&position);
      progress->get_Fraction(&fraction);
      // Position and fraction come from two separate calls and the writers may run in between.
      // Each is therefore held against its own range and not against the other.
      if (position < 0 || position > 4000 || fraction < 0 || fraction > 1) outside = true;
    }
  });
  auto writer = [&] {
    for (int i = 0; i < 3000; ++i) progress->Advance(1);
  };
  std::thread first(writer), second(writer);
  first.join();
  second.join();
  // Set after both writers have ended, so the reader watches for the whole run and its loop can
  // then finish.
  done = true;
  reader.join();
  EXPECT_FALSE(outside);
  EXPECT_DOUBLE_EQ(Position(progress), 4000) << "6000 single steps, none lost, stopped at the total";
  // The way down stays clear of both ends of the range, so a single lost step would show: 4000 -
  // 1000 - 500 = 2500.
  std::thread down([&] {
    for (int i = 0; i < 1000; ++i) progress->Advance(-1);
  });
  for (int i = 0; i < 500; ++i) progress->Advance(-1);
  down.join();
  EXPECT_DOUBLE_EQ(Position(progress), 2500);
}

// Declared ahead of its definition further down, because a test in between already calls it. The
// pointer type of the first argument chooses between the two overloads.
HRESULT Call(IRenderProgress* progress, DISPID dispid, WORD flags, VARIANT* argument, VARIANT* result);

// Calls a member of an IDispatch by DISPID.
HRESULT Call(IDispatch* dispatch, DISPID dispid, WORD flags, VARIANT* argument, VARIANT* result) {
  // IDispatch requires the new value of a property put to be passed as an argument named
  // DISPID_PROPERTYPUT; without the name the call would not be a valid put.
  DISPID named = DISPID_PROPERTYPUT;
  const bool put = flags == DISPATCH_PROPERTYPUT;
  DISPPARAMS params{argument, put ? &named : nullptr, argument ? 1u : 0u, put ? 1u : 0u};
  // The caller's VARIANT may be uninitialised, so it is set to empty before the callee fills it.
  if (result) VariantInit(result);
  return dispatch->Invoke(dispid, IID_NULL, 0, flags, &params, result, nullptr, nullptr);
}

TEST(RenderProgress, IDispatchIsAnObjectOfItsOwnThatCallsTheMembersByDispid) {
  CComPtr<IRenderProgress> progress = MakeProgress();
  CComPtr<IDispatch> dispatch;
  ASSERT_EQ(progress->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
  EXPECT_NE(static_cast<void*>(dispatch.p), static_cast<void*>(progress.p)) << "not the IRenderProgress pointer";
  CComPtr<IUnknown> a, b;
  // The two interfaces have different addresses, yet a query for IUnknown from either must give
  // the same one.
  ASSERT_EQ(dispatch->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&a)), S_OK);
  ASSERT_EQ(progress->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&b)), S_OK);
  EXPECT_EQ(a.p, b.p);
  UINT count = 0;
  ASSERT_EQ(dispatch->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);

  VARIANT value;
  VariantInit(&value);
  value.vt = VT_R8;
  value.dblVal = 10;
  ASSERT_EQ(Call(dispatch, 3, DISPATCH_PROPERTYPUT, &value, nullptr), S_OK);  // Total
  value.dblVal = 3.5;
  ASSERT_EQ(Call(dispatch, 12, DISPATCH_METHOD, &value, nullptr), S_OK);  // Advance
  VARIANT result;
  ASSERT_EQ(Call(dispatch, 1, DISPATCH_PROPERTYGET, nullptr, &result), S_OK);  // Fraction
  EXPECT_EQ(result.vt, VT_R8);
  // 3.5 of a total of 10.
  EXPECT_DOUBLE_EQ(result.dblVal, 0.35);
  // The same VARIANT is used again with another type; nothing has to be freed, as numbers own no
  // memory.
  value.vt = VT_I4;
  value.lVal = 7;
  ASSERT_EQ(Call(dispatch, 10, DISPATCH_PROPERTYPUT, &value, nullptr), S_OK);  // Counter3
  LONG counter = 0;
  ASSERT_EQ(progress->get_Counter3(&counter), S_OK);
  EXPECT_EQ(counter, 7);
  ASSERT_EQ(Call(progress, 6, DISPATCH_PROPERTYGET, nullptr, &result), S_OK)
      << "the interface's own appended Invoke answers alike";
  EXPECT_EQ(result.vt, VT_BOOL);
  EXPECT_EQ(result.boolVal, VARIANT_FALSE);

  // The lower-case spelling must find the member too.
  LPOLESTR name = const_cast<LPOLESTR>(u"advance");
  DISPID dispid = 0;
  ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, &name, 1, 0, &dispid), S_OK);
  EXPECT_EQ(dispid, 12);
}

TEST(RenderProgress, EveryMemberAnswersByDispid) {
  CComPtr<IRenderProgress> progress = MakeProgress();
  CComPtr<IDispatch> dispatch;
  ASSERT_EQ(progress->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
  // Builds a VARIANT of the given type. For VT_BSTR it allocates the string, which the loop below
  // frees after use.
  auto value = [](VARTYPE vt, double number, const char* text = nullptr) {
    VARIANT v;
    VariantInit(&v);
    v.vt = vt;
    if (vt == VT_R8) v.dblVal = number;
    if (vt == VT_I4) v.lVal = static_cast<LONG>(number);
    if (vt == VT_BOOL) v.boolVal = number != 0 ? VARIANT_TRUE : VARIANT_FALSE;
    if (vt == VT_BSTR) v.bstrVal = yrel::com::BstrFromUtf8(text);
    return v;
  };
  struct Step {
    DISPID dispid;
    VARIANT put;
    double expected;     // what the get answers after the put
    // The order matters: the position is limited by the total and the fraction needs one, so Total
    // comes first. Setting a total also clears the finished flag, so Finished comes after it.
    const char* text;
  } steps[] = {
      {3, value(VT_R8, 200), 200, nullptr},           // Total
      {2, value(VT_R8, 50), 50, nullptr},             // Position
      {1, value(VT_R8, 0.75), 0.75, nullptr},         // Fraction
      {4, value(VT_BOOL, 1), VARIANT_TRUE, nullptr},  // Finished
      {5, value(VT_BSTR, 0, "Triangulating"), 0, "Triangulating"},
      {6, value(VT_BOOL, 1), VARIANT_TRUE, nullptr},  // Abort
      {7, value(VT_I4, 10), 10, nullptr},             // Counter0 ... Counter4
      {8, value(VT_I4, 11), 11, nullptr},
      {9, value(VT_I4, 12), 12, nullptr},
      {10, value(VT_I4, 13), 13, nullptr},
      {11, value(VT_I4, 14), 14, nullptr},
  };
  for (Step& step : steps) {
    ASSERT_EQ(Call(dispatch, step.dispid, DISPATCH_PROPERTYPUT, &step.put, nullptr), S_OK) << step.dispid;
    VARIANT result;
    ASSERT_EQ(Call(dispatch, step.dispid, DISPATCH_PROPERTYGET, nullptr, &result), S_OK) << step.dispid;
    // A property must answer with the type it was set with.
    EXPECT_EQ(result.vt, step.put.vt) << step.dispid;
    if (step.text) {
      EXPECT_EQ(yrel::com::BstrToUtf8(result.bstrVal), step.text);
    } else {
      // Numbers and booleans are converted to VT_R8, so one comparison fits them all. VARIANT_TRUE
      // becomes -1, which is also its value in the table.
      VARIANT number;
      VariantInit(&number);
      ASSERT_EQ(VariantChangeType(&number, &result, 0, VT_R8), S_OK);
      EXPECT_DOUBLE_EQ(number.dblVal, step.expected) << step.dispid;
    }
    VariantClear(&result);
    // Frees the string that the table's lambda allocated; for the other types it just empties the
    // VARIANT.
    VariantClear(&step.put);
  }
  // The fraction of 0.75 has left the position at 150 of 200, so a step of -200 would lead to -50
  // and stops at 0.
  VARIANT delta = value(VT_R8, -200);
  ASSERT_EQ(Call(dispatch, 12, DISPATCH_METHOD, &delta, nullptr), S_OK);  // Advance
  EXPECT_DOUBLE_EQ(Position(progress), 0);
  VARIANT none;
  VariantInit(&none);
  // One above the highest DISPID in use, so it must be reported as an unknown member.
  EXPECT_EQ(Call(dispatch, 13, DISPATCH_METHOD, nullptr, &none), DISP_E_MEMBERNOTFOUND);
}

// IDispatch's four members on an IRenderProgress pointer.
HRESULT Call(IRenderProgress* progress, DISPID dispid, WORD flags, VARIANT* argument, VARIANT* result) {
  // There are no named arguments here, so this overload serves property gets and methods but not
  // property puts.
  DISPPARAMS params{argument, nullptr, argument ? 1u : 0u, 0};
  if (result) VariantInit(result);
  return progress->Invoke(dispid, IID_NULL, 0, flags, &params, result, nullptr, nullptr);
}

// An outer object standing in for the render window.
class Window final : public IUnknown {
 public:
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    // Answers IUnknown with itself, which makes the window the identity of the whole; other
    // interfaces are asked of the inner object.
    if (iid == IID_IUnknown) {
      *out = static_cast<IUnknown*>(this);
      AddRef();
      return S_OK;
    }
    // Until the inner object exists the query fails, and the comma expression sets the out pointer
    // to null first, as COM expects.
    return inner ? inner->QueryInterface(iid, out) : (*out = nullptr, E_NOINTERFACE);
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
  // The window lives on the stack, so a count of 0 deletes nothing; the inner object ends in the
  // destructor instead.
  STDMETHODIMP_(ULONG) Release() override { return --refs; }
  ~Window() {
    // Gives up the inner object's own IUnknown, the reference that keeps it alive. Interfaces
    // obtained from it must have been released before this.
    if (inner) inner->Release();
  }
  std::atomic<ULONG> refs{1};
  IUnknown* inner = nullptr;
};

TEST(RenderProgressForwarder, EveryMemberReachesTheRecordItOwns) {
  const LONG locks = GetRenderLibraryLockCount();
  {
    Window window;
    // Passes the window as the outer object and asks for IUnknown, the one interface allowed in an
    // aggregated creation.
    ASSERT_EQ(CLibraryObject<CRenderProgressForwarder>::CreateInstance(&window, IID_IUnknown,
                                                                       reinterpret_cast<void**>(&window.inner)),
              S_OK);
    CComPtr<IRenderProgress> progress;
    ASSERT_EQ(window.QueryInterface(IID_IRenderProgress, reinterpret_cast<void**>(&progress)), S_OK);
    // The window forwards the query to its inner object, so the pointer is known to belong to a
    // forwarder and the cast down is valid.
    auto* forwarder = static_cast<CRenderProgressForwarder*>(progress.p);
    // Used here without a release, so it is a borrowed pointer that stays valid while the
    // forwarder keeps its record.
    IRenderProgress* record = forwarder->GetProgress();
    ASSERT_NE(record, nullptr);
    EXPECT_NE(record, progress.p) << "a separate record";
    // The forwarder and its record are two library objects and each counts once.
    EXPECT_EQ(GetRenderLibraryLockCount(), locks + 2);

    // Written through the forwarder and read from the record: 2 of 8 gives 0.25.
    ASSERT_EQ(progress->put_Total(8), S_OK);
    ASSERT_EQ(progress->Advance(2), S_OK);
    ASSERT_EQ(progress->put_Counter2(4), S_OK);
    ASSERT_EQ(progress->put_Abort(VARIANT_TRUE), S_OK);
    EXPECT_DOUBLE_EQ(Fraction(record), 0.25);
    LONG counter = 0;
    ASSERT_EQ(record->get_Counter2(&counter), S_OK);
    EXPECT_EQ(counter, 4);
    VARIANT_BOOL abort = 0;
    ASSERT_EQ(record->get_Abort(&abort), S_OK);
    EXPECT_EQ(abort, VARIANT_TRUE);
    // The limit is applied by the record, so a fraction of 2.0 ends at the total of 8 here too.
    EXPECT_EQ(progress->put_Fraction(2.0), S_OK);
    EXPECT_DOUBLE_EQ(Position(progress), 8);

    CComPtr<IUnknown> identity;
    ASSERT_EQ(progress->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    EXPECT_EQ(identity.p, static_cast<IUnknown*>(&window)) << "the forwarder belongs to its window";
    CComPtr<IDispatch> dispatch;
    ASSERT_EQ(window.QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
    VARIANT result;
    ASSERT_EQ(Call(dispatch, 2, DISPATCH_PROPERTYGET, nullptr, &result), S_OK);
    EXPECT_DOUBLE_EQ(result.dblVal, 8);

    record->AddRef();  // a frame rendering with it keeps it
    // These pointers were counted on the window, not on the inner object. Once they are released,
    // its own first reference is the one left.
    progress.Release();
    identity.Release();
    dispatch.Release();
    EXPECT_EQ(window.refs, 1u);
    // Returns the extra reference before the window ends, so the count outside the block can come
    // back to its starting value.
    record->Release();
  }
  EXPECT_EQ(GetRenderLibraryLockCount(), locks);
}

}  // namespace
