/*
 * Drives late-bound COM objects for the hardware tests and prepares the servers they run against.
 * Call makes one invocation and leaves the exception's text and code in two globals that the next
 * Call overwrites; Get, Prop and Put add the gtest check, and small converters turn a VARIANT into
 * a plain value. One fixture boots the simulated instrument and binds its hardware object, the
 * other attaches to an in-process double, and both keep COM initialised on the thread from set-up
 * to tear-down.
 */
#include "automation/hardware/tests/HardwareObjectTesting.h"

#include <cmath>

#include "automation/core/KqvModuleState.h"
#include "platform/base/Clock.h"
#include "platform/com/Bstr.h"
#include "platform/com/DispatchCall.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/instrument/CanGateway.h"
#include "platform/instrument/SimulatedBoard.h"
#include "platform/instrument/install/InstrumentInstall.h"
#include "platform/testing/TestHome.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"

namespace kqv::testing {

std::string lastError;
HRESULT lastCode = S_OK;

void Pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

// The VARIANTs in values are plain copies that borrow what args owns, so args has to stay alive
// until the invocation returns and values must not be cleared. The exception's strings belong to
// the caller; the description is converted before they are freed.
HRESULT Call(IDispatch* object, DISPID dispid, WORD flags, std::vector<CComVariant> args, VARIANT* result) {
  std::vector<VARIANT> values(args.begin(), args.end());
  EXCEPINFO error{};
  const HRESULT hr = yrel::com::DispatchInvoke(object, dispid, flags, values.empty() ? nullptr : values.data(),
                                               static_cast<UINT>(values.size()), result, &error);
  lastError = error.bstrDescription ? yrel::com::BstrToUtf8(error.bstrDescription) : std::string();
  lastCode = error.scode;
  SysFreeString(error.bstrSource);
  SysFreeString(error.bstrDescription);
  SysFreeString(error.bstrHelpFile);
  return hr;
}

CComVariant Get(IDispatch* object, DISPID dispid, std::vector<CComVariant> args, WORD flags, HRESULT expected) {
  CComVariant result;
  EXPECT_EQ(Call(object, dispid, flags, std::move(args), &result), expected) << "DISPID " << dispid << " " << lastError;
  return result;
}

CComVariant Prop(IDispatch* object, DISPID dispid, std::vector<CComVariant> args) {
  return Get(object, dispid, std::move(args), DISPATCH_PROPERTYGET);
}

void Put(IDispatch* object, DISPID dispid, std::vector<CComVariant> args) {
  EXPECT_EQ(Call(object, dispid, DISPATCH_PROPERTYPUT, std::move(args)), S_OK) << "put DISPID " << dispid << " "
                                                                               << lastError;
}

std::string Text(const VARIANT& v) {
  return v.vt == VT_BSTR ? yrel::com::BstrToUtf8(v.bstrVal) : "<" + std::to_string(v.vt) + ">";
}

double Number(const VARIANT& v) {
  CComVariant copy(v);
  return SUCCEEDED(copy.ChangeType(VT_R8)) ? copy.dblVal : NAN;
}

LONG Long(const VARIANT& v) {
  CComVariant copy(v);
  return SUCCEEDED(copy.ChangeType(VT_I4)) ? copy.lVal : -99999;
}

bool Yes(const VARIANT& v) {
  EXPECT_EQ(v.vt, VT_BOOL);
  EXPECT_TRUE(v.boolVal == VARIANT_TRUE || v.boolVal == VARIANT_FALSE);
  return v.boolVal == VARIANT_TRUE;
}

// The result carries the address and not the value, so the target must outlive it and the calls it
// is passed to.
CComVariant ByReference(VARTYPE vt, void* value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BYREF | vt;
  v.byref = value;
  return CComVariant(v);
}

CComVariant Short(SHORT value) {
  CComVariant v;
  v.vt = VT_I2;
  v.iVal = value;
  return v;
}

// Both sides are read anew for each entry. A flag entry compares a VARIANT_BOOL with a number:
// VARIANT_TRUE matches 1, -1 or another non-zero answer.
void CompareReads(IDispatch* object, IDispatch* device, const std::vector<Read>& reads) {
  for (const Read& r : reads) {
    SCOPED_TRACE(r.what);
    const CComVariant ours = Get(object, r.object, {}, r.objectFlags);
    const CComVariant theirs = Get(device, r.server, {}, r.serverFlags);
    if (r.flag) {
      EXPECT_EQ(Yes(ours), Long(theirs) != 0);
    } else {
      EXPECT_DOUBLE_EQ(Number(ours), Number(theirs));
    }
  }
}

// The caller gets this object whatever interface it asks for, and no reference is counted, so the
// owner must keep it alive while a client holds it.
HRESULT DataServerDocument::QueryInterface(REFIID, void** out) {
  *out = this;
  return S_OK;
}

HRESULT DataServerDocument::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) {
  if (id != 14 && id != 24) return DISP_E_MEMBERNOTFOUND;
  // A null server still answers S_OK, with a VT_DISPATCH result that holds a null pointer; a real
  // one is referenced for the caller, who clears the result.
  IDispatch* answer = id == 14 ? ketra_ : rastrion_;
  if (result) {
    result->vt = VT_DISPATCH;
    result->pdispVal = answer;
    if (answer) answer->AddRef();
  }
  return S_OK;
}

ServicesScope::ServicesScope(CKqvServices* services) : previous_(KqvLibraryState().services) {
  KqvLibraryState().services = services;
}

ServicesScope::~ServicesScope() { KqvLibraryState().services = previous_; }

void BootedInstrument::SetUpTestSuite() {
  ASSERT_TRUE(yrel::instrument::InstallSimulatedInstrument(yrel::testing::TestHome()));
}

void BootedInstrument::SetUp() {
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  yrel::platform::TakeUiCalls();
  yrel::platform::AnswerEveryCall(IDOK);
  ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(KETRA_SERVER_PATH), S_OK);
  yrel::instrument::SimulatedBoard::Instance().Reset();
  yrel::instrument::CanGateway::Instance().Reset();
  ASSERT_EQ(document.CoCreateInstance(u"Ketra.Document"), S_OK);
  const CComBSTR database((yrel::testing::TestHome() + "/Database/KetraHardware.mdb").c_str());
  CComVariant started;
  ASSERT_EQ(document.InvokeN(12, {CComVariant(LONG(1)), CComVariant(database)}, &started), S_OK);
  CComVariant complete;
  // An empty VARIANT converts to 0, so the loop starts by asking. The boot gets up to 5000 polls
  // about 2 ms apart, roughly 10 seconds, and complete is emptied before it takes the next answer.
  for (int i = 0; i < 5000 && Long(complete) == 0; ++i) {
    complete = CComVariant();
    document.InvokeN(8, {}, &complete);
    if (Long(complete) == 0) Sleep(2);
  }
  Pump();
  ASSERT_NE(Long(complete), 0) << "the simulated instrument boots";
  CComVariant objects;
  ASSERT_EQ(document.InvokeN(3, {}, &objects), S_OK);
  ASSERT_EQ(objects.vt, VT_DISPATCH);
  hardware.AttachDispatch(objects.pdispVal);
  // The proxy takes over one reference and objects releases its own when it goes out of scope, so
  // a second one is needed.
  objects.pdispVal->AddRef();
}

void BootedInstrument::TearDown() {
  // The proxies let go of the server before COM is uninitialised; a later release would call into
  // an apartment already closed.
  hardware.ReleaseDispatch();
  if (document) document.InvokeN(10, {CComVariant(LONG(0))});
  document.Release();
  yrel::platform::ClearUiScript();
  CoFreeUnusedLibraries();
  CoUninitialize();
}

CComPtr<IDispatch> BootedInstrument::Make(const Create& create) {
  CComPtr<IDispatch> object;
  EXPECT_EQ(create(&hardware, &object), S_OK);
  return object;
}

CComPtr<IDispatch> BootedInstrument::ServerCollection(DISPID member) {
  CComVariant collection;
  CComDispatchDriver(hardware.m_lpDispatch).GetProperty(member, &collection);
  return collection.vt == VT_DISPATCH ? CComPtr<IDispatch>(collection.pdispVal) : CComPtr<IDispatch>();
}

CComPtr<IDispatch> BootedInstrument::ServerDevice(IDispatch* collection, DISPID item, const CComVariant& which) {
  CComVariant device;
  CComDispatchDriver(collection).InvokeN(item, {which}, &device);
  return device.vt == VT_DISPATCH ? CComPtr<IDispatch>(device.pdispVal) : CComPtr<IDispatch>();
}

std::vector<std::string> BootedInstrument::ServerNames(DISPID member, DISPID count, DISPID item, DISPID name) {
  std::vector<std::string> names;
  CComPtr<IDispatch> collection = ServerCollection(member);
  if (!collection) return names;
  const LONG devices = Long(Get(collection, count));
  for (LONG i = 0; i < devices; ++i) {
    CComPtr<IDispatch> device = ServerDevice(collection, item, Short(SHORT(i)));
    // A device that cannot be fetched keeps its place as an empty name, so the index in names
    // stays the server's number.
    names.push_back(device ? Text(Get(device, name)) : "");
  }
  return names;
}

void HardwareDouble::SetUp() {
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  document.AttachDispatch(server.Document(), FALSE);
}

void HardwareDouble::TearDown() {
  hardware.ReleaseDispatch();
  document.ReleaseDispatch();
  CoUninitialize();
}

void HardwareDouble::Bind() {
  if (!hardware.m_lpDispatch) hardware.AttachDispatch(document.pHardwareObjects());
}

std::vector<std::string> HardwareDouble::CallsTo(const std::string& device) {
  std::vector<std::string> found;
  // For device Argon the entry Argon.lState() is kept as lState(); the dot in the prefix keeps out
  // a longer name that begins the same.
  for (const std::string& call : server.CallsNow())
    if (call.rfind(device + ".", 0) == 0) found.push_back(call.substr(device.size() + 1));
  return found;
}

}  // namespace kqv::testing
