// The generic command server as the distributor drives it: every method by
// server handle over records of every shape, in the order of its checks; then
// registration with the distributor and the notices by command identifier.
#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <string>

#include "platform/com/Bstr.h"
#include "uiroot/framework/tests/ShapeGroup.h"
#include "uiroot/testing/RequeryClient.h"
#include "uiroot/testing/TestCommandDistributor.h"

namespace frontis {
namespace {

using testing::CShapeGroup;
using testing::CTestCommandDistributor;
using G = CShapeGroup;

// Names the results the cases expect, so that a failed comparison is readable. A code without a
// case comes out as a decimal number and would not match a name in an expected text.
std::string Hr(HRESULT hr) {
  switch (hr) {
    case S_OK: return "S_OK";
    case S_FALSE: return "S_FALSE";
    case E_UNEXPECTED: return "E_UNEXPECTED";
    case E_INVALIDARG: return "E_INVALIDARG";
    case E_NOTIMPL: return "E_NOTIMPL";
    case E_FAIL: return "E_FAIL";
    case E_OUTOFMEMORY: return "E_OUTOFMEMORY";
    case E_NOINTERFACE: return "E_NOINTERFACE";
    default: return std::to_string(hr);
  }
}

// The two DBL_MAX limits are what a record without a range answers, so they get short names. Other
// values go through %g with six significant digits, for example -2.5 as "-2.5".
std::string Num(double v) {
  if (v == -DBL_MAX) return "-max";
  if (v == DBL_MAX) return "+max";
  char text[32];
  snprintf(text, sizeof text, "%g", v);
  return text;
}

// The value comes by reference because the call that fills it is another argument of the same
// expression: it is read only in the body, after the call has returned. VARIANT_BOOL and OLE_COLOR
// print as integers, so VARIANT_TRUE appears as "-1".
template <class T>
std::string With(HRESULT hr, const T& value) {
  if constexpr (std::is_same_v<T, double>) return Hr(hr) + " " + Num(value);
  else return Hr(hr) + " " + std::to_string(value);
}

// Consumes the string: it is freed here, and the caller's variable must not be used afterwards. A
// null BSTR prints as null and an empty one as '', which keeps a failed read apart from a
// successful empty text.
std::string Text(HRESULT hr, BSTR& text) {  // by reference: read after the call filled it
  std::string answer = Hr(hr) + (text ? " '" + yrel::com::BstrToUtf8(text) + "'" : " null");
  SysFreeString(text);
  return answer;
}

// One row of the table below: the test name, the call to make on a fresh group, and the text its
// result must equal. The call gets the group twice, as the server interface under test and as the
// object whose answers and log the case can set or read.
struct ServerCase {
  const char* name;
  std::function<std::string(IYrelCommandServer*, CShapeGroup&)> call;
  std::string expected;
};

class ServerMethods : public ::testing::TestWithParam<ServerCase> {};

// Each case gets its own group, so a changed answer or a log entry cannot reach the next one. The
// comparison is an EXPECT, which lets the Release below run after a mismatch too.
TEST_P(ServerMethods, AnswerInTheOrderOfTheirChecks) {
  CComObject<CShapeGroup>* group = CShapeGroup::Create();
  IYrelCommandServer* server = group;
  EXPECT_EQ(GetParam().call(server, *group), GetParam().expected);
  group->Release();
}

// The variadic part is the lambda body, so declarations with commas such as "v = 0, e = 5" pass
// through whole. Each body must return a string. The name also becomes the test's name, so it has
// to be unique and made of letters and digits. The cast to void covers bodies that do not use the
// group.
#define CASE(name, expected, ...) \
  ServerCase { name, [](IYrelCommandServer* s, CShapeGroup& g) -> std::string { (void)g; __VA_ARGS__ }, expected }

// Out variables start with a marker value, so "E_UNEXPECTED 5" also proves that the failed call
// left the variable alone. Results printed without a space come from several calls: "E_FAILS_OK"
// is E_FAIL, then S_OK. Together the rows fix the order of the checks: a null out pointer, then
// the handle, then the missing callback, then the list index, then the callback's own answer. Text
// lengths count UTF-8 bytes: 5000 letters and a three-byte euro sign make 5003.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ServerMethods,
    ::testing::Values(
        // A record with only an execute callback.
        CASE("ExecuteOnlyIsVisible", "S_OK -1", VARIANT_BOOL b = 5; return With(s->IsVisible(G::kExecute, &b), b);),
        CASE("ExecuteOnlyIsEnabled", "S_OK -1", VARIANT_BOOL b = 5; return With(s->IsEnabled(G::kExecute, &b), b);),
        CASE("ExecuteOnlyIsChecked", "S_OK 0", VARIANT_BOOL b = 5; return With(s->IsChecked(G::kExecute, &b), b);),
        CASE("ExecuteOnlyMinimum", "S_OK -max", double d = 0; return With(s->GetMinimum(G::kExecute, &d), d);),
        CASE("ExecuteOnlyMaximum", "S_OK +max", double d = 0; return With(s->GetMaximum(G::kExecute, &d), d);),
        CASE("ExecuteOnlyLongValue", "E_NOTIMPL 3", LONG v = 3; return With(s->GetLongValue(G::kExecute, &v), v);),
        CASE("ExecuteOnlyStringValue", "E_NOTIMPL null", BSTR t = nullptr; return Text(s->GetStringValue(G::kExecute, &t), t);),
        CASE("ExecuteOnlyListSize", "E_NOTIMPL 3", LONG v = 3; return With(s->GetListSize(G::kExecute, &v), v);),
        CASE("ExecuteOnlySetters", "E_NOTIMPLE_NOTIMPLE_NOTIMPLE_NOTIMPL", return Hr(s->SetLongValue(G::kExecute, 1)) + Hr(s->SetDoubleValue(G::kExecute, 1)) +
                                          Hr(s->SetColor(G::kExecute, 1)) + Hr(s->SetStringValue(G::kExecute, nullptr));),
        CASE("ExecuteOnlyInterfaceAndRequest", "E_NOTIMPLE_NOTIMPL", IUnknown* u = nullptr;
             return Hr(s->GetInterface(G::kExecute, &u)) + Hr(s->RequestForServer(G::kExecute, nullptr));),
        CASE("ExecuteCallsWithTheCommandId", "S_OK Execute 10", HRESULT hr = s->ExecuteCommand(G::kExecute);
             return Hr(hr) + " " + g.log.at(0);),
        CASE("ExecuteAnsweringFalseIsAFailure", "E_FAIL", g.executeAnswer = FALSE; return Hr(s->ExecuteCommand(G::kExecute));),
        // Handles that name no record.
        CASE("HandleEqualToTheCountNamesNoRecord", "E_UNEXPECTED", return Hr(s->ExecuteCommand(G::kCount));),
        CASE("HandleMinusOneNamesNoRecord", "E_UNEXPECTED 5", VARIANT_BOOL b = 5; return With(s->IsVisible(-1, &b), b);),
        CASE("NullOutPointerComesBeforeTheLookup", "E_INVALIDARGE_INVALIDARGE_INVALIDARG", return Hr(s->IsVisible(-1, nullptr)) +
                                                          Hr(s->GetMinimum(99, nullptr)) +
                                                          Hr(s->GetStringValue(99, nullptr));),
        CASE("SettersOfABadHandle", "E_UNEXPECTEDE_UNEXPECTEDE_UNEXPECTED", return Hr(s->SetLongValue(99, 1)) + Hr(s->SetStringValue(-1, nullptr)) +
                                           Hr(s->RequestForServer(G::kCount, nullptr));),
        // Lists.
        CASE("ListSize", "S_OK 3", LONG v = 0; return With(s->GetListSize(G::kList, &v), v);),
        CASE("ListStringNonAscii", "S_OK 'Grün µm'", BSTR t = nullptr; return Text(s->GetListString(G::kList, 0, &t), t);),
        CASE("ListStringAnsweringFalse", "E_FAIL null", BSTR t = nullptr; return Text(s->GetListString(G::kList, 1, &t), t);),
        CASE("ListStringEmptyButTrue", "S_OK ''", BSTR t = nullptr; return Text(s->GetListString(G::kList, 2, &t), t);),
        CASE("ListStringPastTheEnd", "E_INVALIDARG null", BSTR t = nullptr; return Text(s->GetListString(G::kList, 3, &t), t);),
        CASE("ListStringBeforeTheStart", "E_INVALIDARG null", BSTR t = nullptr; return Text(s->GetListString(G::kList, -1, &t), t);),
        CASE("ListStringOfABadHandle", "E_UNEXPECTED null", BSTR t = nullptr; return Text(s->GetListString(99, 0, &t), t);),
        CASE("ListColor", "S_OK 258", OLE_COLOR c = 0; return With(s->GetListColor(G::kList, 2, &c), c);),
        CASE("ListDouble", "S_OK 0.5", double d = 0; return With(s->GetListDoubleValue(G::kList, 1, &d), d);),
        CASE("ListLong", "S_OK 14", LONG v = 0; return With(s->GetListLongValue(G::kList, 2, &v), v);),
        CASE("ListLongPastTheEnd", "E_INVALIDARG 9", LONG v = 9; return With(s->GetListLongValue(G::kList, 3, &v), v);),
        CASE("ListCommandCallsWithIdAndIndex", "S_OK ListCommand 11 2", HRESULT hr = s->ExecuteListCommand(G::kList, 2);
             return Hr(hr) + " " + g.log.at(0);),
        CASE("ListCommandPastTheEnd", "E_INVALIDARG", return Hr(s->ExecuteListCommand(G::kList, 3));),
        CASE("ListSelectionAnsweringFalse", "E_FAILS_OK", return Hr(s->ExecuteListSelection(G::kList, 1)) +
                                                   Hr(s->ExecuteListSelection(G::kList, 0));),
        CASE("ListSelectionWithoutCallback", "E_NOTIMPL", return Hr(s->ExecuteListSelection(G::kNoList, 0));),
        CASE("ListMethodsWithoutListSizeAnswerNotImplementedBeforeTheIndex", "E_NOTIMPLE_NOTIMPL", BSTR t = nullptr;
             HRESULT a = s->GetListString(G::kNoList, 99, &t); SysFreeString(t);
             return Hr(a) + Hr(s->ExecuteListCommand(G::kNoList, -5));),
        CASE("ListStringNullOut", "E_INVALIDARG", return Hr(s->GetListString(G::kList, 0, nullptr));),
        // Values and ranges.
        CASE("MinimumFromTheCallback", "S_OK -2.5", double d = 0; return With(s->GetMinimum(G::kValue, &d), d);),
        CASE("MaximumFromTheRecord", "S_OK 5", double d = 0; return With(s->GetMaximum(G::kValue, &d), d);),
        CASE("LongValue", "S_OK 4", LONG v = 0; return With(s->GetLongValue(G::kValue, &v), v);),
        CASE("SetLongStoresOutsideTheRange", "S_OK 250", HRESULT hr = s->SetLongValue(G::kValue, 250); LONG v = 0;
             s->GetLongValue(G::kValue, &v); return With(hr, v);),
        CASE("SetLongAnsweringFalse", "E_FAIL", return Hr(s->SetLongValue(G::kValue, -1));),
        CASE("DoubleValueRoundTrip", "S_OK 3.75", s->SetDoubleValue(G::kValue, 3.75); double d = 0;
             return With(s->GetDoubleValue(G::kValue, &d), d);),
        CASE("Color", "S_OK 65280", OLE_COLOR c = 0; return With(s->GetColor(G::kValue, &c), c);),
        CASE("SetColorAnsweringFalse", "E_FAILS_OK", return Hr(s->SetColor(G::kValue, 0)) + Hr(s->SetColor(G::kValue, 1));),
        // Texts.
        CASE("StringValueNonAscii", "S_OK 'Ø 5 µm'", BSTR t = nullptr; return Text(s->GetStringValue(G::kText, &t), t);),
        CASE("StringValueEmptyButTrue", "S_OK ''", g.textValue.clear(); BSTR t = nullptr;
             return Text(s->GetStringValue(G::kText, &t), t);),
        CASE("StringValueAnsweringFalse", "E_FAIL null", g.textAnswer = FALSE; BSTR t = nullptr;
             return Text(s->GetStringValue(G::kText, &t), t);),
        CASE("SetStringNullBstrGivesANullText", "S_OK SetText null", HRESULT hr = s->SetStringValue(G::kText, nullptr);
             return Hr(hr) + " " + g.log.at(0);),
        CASE("SetStringNonAsciiArrivesWhole", "S_OK SetText 'Größe 1 µm — ✓'", BSTR t = yrel::com::BstrFromUtf8("Größe 1 µm — ✓");
             HRESULT hr = s->SetStringValue(G::kText, t); SysFreeString(t); return Hr(hr) + " " + g.log.at(0);),
        CASE("SetStringLongText", "5003", std::string big(5000, 'x'); big += "€"; BSTR t = yrel::com::BstrFromUtf8(big);
             s->SetStringValue(G::kText, t); SysFreeString(t); return std::to_string(g.textValue.size());),
        // States in 16 bits.
        CASE("StatesPassTheLow16Bits", "1 0 0", VARIANT_BOOL v = 0, e = 5, c = 5; s->IsVisible(G::kStates, &v);
             s->IsEnabled(G::kStates, &e); s->IsChecked(G::kStates, &c);
             return std::to_string(v) + " " + std::to_string(e) + " " + std::to_string(c);),
        // Interface and request.
        CASE("InterfaceAnswersTheCallbacksResult", "S_FALSE null", IUnknown* u = reinterpret_cast<IUnknown*>(1);
             HRESULT hr = s->GetInterface(G::kInterface, &u); return Hr(hr) + (u ? " object" : " null");),
        CASE("InterfaceNullOut", "E_INVALIDARG", return Hr(s->GetInterface(G::kInterface, nullptr));),
        CASE("RequestIgnoresTheCallbacksAnswer", "S_OK Request 'Track 2'", BSTR t = yrel::com::BstrFromUtf8("Track 2");
             HRESULT hr = s->RequestForServer(G::kInterface, t); SysFreeString(t); return Hr(hr) + " " + g.log.at(0);)),
    [](const auto& info) { return std::string(info.param.name); });

#undef CASE

// Drives the server through IDispatch::Invoke instead of the interface's own methods, so the
// DISPIDs, the argument order and the passing on of results are checked as well.
TEST(ServerDispatch, ALateBindingClientReachesTheServerByDispatchId) {
  CComObject<CShapeGroup>* group = CShapeGroup::Create();
  IDispatch* dispatch = nullptr;
  ASSERT_EQ(group->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
  // GetLongValue is DISPID 12: (lHandle, out plValue), arguments last first.
  LONG value = 0;
  // In call order the handle comes first, so it goes into args[1] and the out parameter into
  // args[0]. The by-reference VARIANT lets the server write straight into value.
  VARIANT args[2];
  VariantInit(&args[0]);
  args[0].vt = VT_BYREF | VT_I4;
  args[0].plVal = &value;
  VariantInit(&args[1]);
  args[1].vt = VT_I4;
  args[1].lVal = G::kValue;
  DISPPARAMS params{args, nullptr, 2, 0};
  VARIANT result;
  VariantInit(&result);
  EXPECT_EQ(dispatch->Invoke(12, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr), S_OK);
  EXPECT_EQ(value, 4);
  // ExecuteCommand is DISPID 16 and passes the failure on.
  args[0].vt = VT_I4;
  // args[0] is used again, now as the only argument. The handle is the record count, one past the
  // last valid index.
  args[0].lVal = G::kCount;
  DISPPARAMS one{args, nullptr, 1, 0};
  // The method's failure must come back as the result of Invoke itself, not wrapped in
  // DISP_E_EXCEPTION.
  EXPECT_EQ(dispatch->Invoke(16, IID_NULL, 0, DISPATCH_METHOD, &one, &result, nullptr, nullptr), E_UNEXPECTED);
  // QueryInterface gave a reference of its own, so the group is released twice in all.
  dispatch->Release();
  group->Release();
}

// ---- registration on the distributor ----

class Registration : public ::testing::Test {
 protected:
  // The two objects are created but not connected, because the tests differ in when the group
  // meets the distributor and in what is already there at that moment.
  void SetUp() override {
    distributor = CTestCommandDistributor::Create();
    group = CShapeGroup::Create();
  }
  void TearDown() override {
    if (group) {
      // The group has to leave the distributor before it is released; otherwise the distributor
      // could keep entries for a server that is gone.
      group->SetCommandDistributor(nullptr);
      group->Release();
    }
    distributor->Release();
  }
  // Reads the handle the distributor gave out for a record, with 0 for a record that is not
  // registered. It is a different number from the server handle, which is the record's index in
  // the group's table.
  LONG HandleOfRecord(CComObject<CShapeGroup>* g, int index) { return g->Records().GetAt(index)->DistributorHandle; }

  // Both are released in TearDown, so a test releases only the further objects it creates itself.
  CTestCommandDistributor* distributor = nullptr;
  CComObject<CShapeGroup>* group = nullptr;
};

// Registration walks the table in record order and passes over the record without a name, which
// therefore keeps handle 0.
TEST_F(Registration, EveryNamedRecordIsRegisteredUnderItsIndexAndAnUnnamedOneNever) {
  ASSERT_EQ(group->SetCommandDistributor(distributor), S_OK);
  EXPECT_EQ(distributor->ServedNames(),
            (std::vector<std::string>{"Shape.Execute", "Shape.List", "Shape.NoList", "Shape.Value", "Shape.Text",
                                      "Shape.States", "Shape.Interface", "Shape.ExecuteTwin"}));
  EXPECT_EQ(HandleOfRecord(group, G::kUnnamed), 0);
  LONG value = 0;
  // The call crosses both kinds of handle: the client passes the distributor's handle, and the
  // distributor must turn it into the record index before it calls the group. A mix-up would read
  // another record or none, and the 4 would not come back.
  ASSERT_EQ(distributor->GetLongValue(distributor->HandleOf("Shape.Value"), &value), S_OK);
  EXPECT_EQ(value, 4) << "the distributor calls back with the server handle";
  EXPECT_EQ(HandleOfRecord(group, G::kValue), distributor->HandleOf("Shape.Value"));
}

// The first server to register a name keeps it. The second group gets S_OK all the same, so the
// zero handles are the only sign that its records were refused.
TEST_F(Registration, ANameThatAnotherServerHoldsStaysWithItAndTheSecondRecordKeepsHandleZero) {
  CComObject<CShapeGroup>* first = CShapeGroup::Create();
  ASSERT_EQ(first->SetCommandDistributor(distributor), S_OK);
  ASSERT_EQ(group->SetCommandDistributor(distributor), S_OK) << "a refused name is silent";
  for (int i = 0; i < G::kCount; ++i) EXPECT_EQ(HandleOfRecord(group, i), 0) << i;
  // The log shows which group ran the command: one entry in the first, none in the second.
  ASSERT_EQ(distributor->ExecuteCommand(distributor->HandleOf("Shape.Execute")), S_OK);
  EXPECT_EQ(first->log.size(), 1u);
  EXPECT_TRUE(group->log.empty()) << "the second group never hears from the distributor";
  // This group is not the fixture's, so it has to leave the distributor here, before its release.
  first->SetCommandDistributor(nullptr);
  first->Release();
}

// Setting a distributor first withdraws the records from the one held before, even when both are
// the same object.
TEST_F(Registration, ANewDistributorTakesEveryCommandAndTheOldOneKeepsNone) {
  ASSERT_EQ(group->SetCommandDistributor(distributor), S_OK);
  CTestCommandDistributor* replacement = CTestCommandDistributor::Create();
  ASSERT_EQ(group->SetCommandDistributor(replacement), S_OK);
  EXPECT_TRUE(distributor->ServedNames().empty());
  EXPECT_EQ(replacement->ServedNames().size(), 8u);
  // The same distributor again: unregistered and registered once more in the freed entries.
  ASSERT_EQ(group->SetCommandDistributor(replacement), S_OK);
  // Eight entries after the second registration, not sixteen, show that the distributor used the
  // freed ones again.
  EXPECT_EQ(replacement->EntryCount(), 8u);
  EXPECT_EQ(replacement->ServedNames().size(), 8u);
  // The record must hold the handle of the new registration, since later notices and the
  // unregistering depend on it.
  EXPECT_EQ(group->Records().GetAt(G::kText)->DistributorHandle, replacement->HandleOf("Shape.Text"));
  ASSERT_EQ(group->SetCommandDistributor(nullptr), S_OK);
  EXPECT_TRUE(replacement->ServedNames().empty());
  replacement->Release();
}

// Covers the state without a distributor, where each kind of call has its own answer.
TEST_F(Registration, RemovingTheDistributorClearsEveryHandleAndUnregisteringThenAnswersOk) {
  ASSERT_EQ(group->SetCommandDistributor(distributor), S_OK);
  ASSERT_EQ(group->SetCommandDistributor(nullptr), S_OK);
  for (int i = 0; i < G::kCount; ++i) {
    EXPECT_EQ(HandleOfRecord(group, i), 0) << i;
    // A record with handle 0 has nothing to give back, so unregistering it succeeds even though no
    // distributor is held.
    EXPECT_EQ(group->UnregisterCommand(i), S_OK) << i;
  }
  // The index is checked as well: the count is one past the last record and is refused, while the
  // valid indexes above answered S_OK.
  EXPECT_EQ(group->UnregisterCommand(G::kCount), E_INVALIDARG);
  EXPECT_EQ(group->RegisterCommand(0), E_UNEXPECTED) << "no distributor held";
  // Identifiers 10 and 11 belong to existing records, so the failure comes from the absent
  // distributor and not from the lookup.
  EXPECT_EQ(group->FireCommandChanged(10), E_NOINTERFACE);
  EXPECT_EQ(group->FireCommandListChanged(11), E_NOINTERFACE);
}

// The counterpart to the S_OK for handle 0: a nonzero handle needs a distributor to take it back.
TEST_F(Registration, AHandleLeftWithoutADistributorCannotBeGivenBack) {
  // The handle is written by hand, since no distributor was set that could have given one out.
  group->Records().GetAt(0)->DistributorHandle = 4;
  EXPECT_EQ(group->UnregisterCommand(0), E_UNEXPECTED);
  // The forged handle is cleared so that TearDown finds an unregistered record.
  group->Records().GetAt(0)->DistributorHandle = 0;
}

// A notice carries no value. It only tells the client to ask again, so the new 9 appears after the
// notice and not after the assignment.
TEST_F(Registration, ANoticeByCommandIdReachesTheBoundClientWhichAsksAgain) {
  ASSERT_EQ(group->SetCommandDistributor(distributor), S_OK);
  // The client is a local variable and is destroyed before TearDown releases the distributor it
  // was given.
  testing::CRequeryClient client(distributor);
  ASSERT_EQ(client.Bind("Shape.Value"), S_OK);
  ASSERT_EQ(client.Bind("Shape.List"), S_OK);
  EXPECT_EQ(client.Of("Shape.Value").longValue, 4);
  group->longValue = 9;
  EXPECT_EQ(client.Of("Shape.Value").longValue, 4) << "nothing is asked without a notice";
  // The argument is the command identifier, 13 for the value record, and neither the record index
  // nor the distributor's handle.
  ASSERT_EQ(group->FireCommandChanged(13), S_OK);
  EXPECT_EQ(client.Of("Shape.Value").notices, 1);
  EXPECT_EQ(client.Of("Shape.Value").longValue, 9);
  ASSERT_EQ(group->FireCommandListChanged(11), S_OK);
  EXPECT_EQ(client.Of("Shape.List").notices, 1);
  // The list has three entries. The middle one answers E_FAIL and is left out, while the last is a
  // valid empty text and stays, which gives two strings.
  EXPECT_EQ(client.Of("Shape.List").list, (std::vector<std::string>{"Grün µm", ""}))
      << "the entry whose callback fails is skipped by the client";
  // No record carries 999, so the lookup fails before anything is sent.
  EXPECT_EQ(group->FireCommandChanged(999), E_INVALIDARG);
}

// The lookup by identifier stops at the first matching record. Both records are registered and
// bound under their own names, yet only the first one's client entry counts a notice for
// identifier 10.
TEST_F(Registration, ANoticeForAnIdTwoRecordsShareReachesTheFirstOnly) {
  ASSERT_EQ(group->SetCommandDistributor(distributor), S_OK);
  testing::CRequeryClient client(distributor);
  ASSERT_EQ(client.Bind("Shape.Execute"), S_OK);
  ASSERT_EQ(client.Bind("Shape.ExecuteTwin"), S_OK);
  ASSERT_EQ(group->FireCommandChanged(10), S_OK);
  EXPECT_EQ(client.Of("Shape.Execute").notices, 1);
  EXPECT_EQ(client.Of("Shape.ExecuteTwin").notices, 0);
}

// Binding does not need a server. The client's entry outlives the server's arrival and departure,
// and each of these makes it ask again.
TEST_F(Registration, AClientThatAskedFirstHearsWhenTheServerArrivesAndLeaves) {
  testing::CRequeryClient client(distributor);
  ASSERT_EQ(client.Bind("Shape.Text"), S_OK);
  EXPECT_EQ(client.Of("Shape.Text").stringResult, S_OK) << "no server yet: the neutral text";
  EXPECT_EQ(client.Of("Shape.Text").text, "");
  ASSERT_EQ(group->SetCommandDistributor(distributor), S_OK);
  // Arrival sends two notices and departure two more, hence the 4 below. A change to what is sent
  // on registration shows up in these counts first.
  EXPECT_EQ(client.Of("Shape.Text").notices, 2) << "list and state notices";
  EXPECT_EQ(client.Of("Shape.Text").text, "Ø 5 µm");
  ASSERT_EQ(group->SetCommandDistributor(nullptr), S_OK);
  EXPECT_EQ(client.Of("Shape.Text").notices, 4);
  EXPECT_EQ(client.Of("Shape.Text").stringResult, S_OK);
  EXPECT_EQ(client.Of("Shape.Text").text, "") << "the server left";
}

// The copies carry the same names as the records before them. Their registration is refused
// silently, so Rebuild answers S_OK, the table doubles and the number of served names stays at 8.
TEST_F(Registration, RebuildAppendsTheRecordsAgainAndRegistersThemWithTheHeldDistributor) {
  ASSERT_EQ(group->SetCommandDistributor(distributor), S_OK);
  ASSERT_EQ(group->Rebuild(), S_OK);
  EXPECT_EQ(group->Records().GetCount(), 2 * G::kCount) << "BuildCommands appends behind the existing records";
  EXPECT_EQ(distributor->ServedNames().size(), 8u) << "the copies' names are held by the first records";
}

// Runs without a distributor, so the failure can only come from building the records.
TEST_F(Registration, ARebuildThatCannotGrowItsTableAnswersOutOfMemory) {
  // Makes the next container allocation fail, which is the one Rebuild needs for its first
  // additional record.
  CContainerMemory::FailNextAllocations(1);
  EXPECT_EQ(group->Rebuild(), E_OUTOFMEMORY);
  // Clears any failure still pending, because the setting is shared and would otherwise reach
  // later allocations.
  CContainerMemory::FailNextAllocations(0);
  EXPECT_EQ(group->Records().GetCount(), G::kCount) << "the records built so far stay";
}

}  // namespace
}  // namespace frontis
