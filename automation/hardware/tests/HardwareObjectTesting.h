#pragma once
// What the tests of the hardware wrappers and automation objects share: the
// late-bound calls a macro makes (by DISPID through IDispatch::Invoke), the
// booted simulated instrument behind "Ketra.Document", the hardware
// server's double, the data server's document as the wrappers reach the
// hardware-server document (14) and the scan controller (24) through it,
// and the application's services the lower folders ask for.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "automation/core/DarvoProxies.h"
#include "automation/core/KetraProxies.h"
#include "automation/core/KqvServices.h"
#include "automation/testing/NeutralServices.h"
#include "hardware/testing/doubles/FakeHardwareServer.h"
#include "platform/atl/AtlBase.h"
#include "platform/win/MessageBox.h"

namespace kqv::testing {

// Hands every waiting message of the thread to its window.
void Pump();

// The description and code of the last call's exception ("" and S_OK when it raised none).
extern std::string lastError;
extern HRESULT lastCode;

// One late-bound call; arguments in call order.
HRESULT Call(IDispatch* object, DISPID dispid, WORD flags, std::vector<CComVariant> args, VARIANT* result = nullptr);
// A member's answer, expecting the HRESULT.
CComVariant Get(IDispatch* object, DISPID dispid, std::vector<CComVariant> args = {}, WORD flags = DISPATCH_METHOD,
                HRESULT expected = S_OK);
CComVariant Prop(IDispatch* object, DISPID dispid, std::vector<CComVariant> args = {});
void Put(IDispatch* object, DISPID dispid, std::vector<CComVariant> args);

// Answers as a test reads them: a text ("<vt>" for no text), a number (NaN
// or -99999 when it is none), a yes/no answer (which must be VARIANT_BOOL).
std::string Text(const VARIANT& v);
double Number(const VARIANT& v);
LONG Long(const VARIANT& v);
bool Yes(const VARIANT& v);
// A VARIANT of type VT_BYREF | vt pointing at value.
CComVariant ByReference(VARTYPE vt, void* value);
CComVariant Short(SHORT value);

constexpr WORD kGet = DISPATCH_PROPERTYGET;
constexpr WORD kMethod = DISPATCH_METHOD;

// A creation function of the hardware root's table, typed away.
using Create = std::function<HRESULT(CKqvProxy<IHardware>*, IDispatch**)>;
template <class Co, class I>
Create Maker() {
  return [](CKqvProxy<IHardware>* hardware, IDispatch** out) {
    I* object = nullptr;
    const HRESULT hr = Co::Create(hardware, &object);
    *out = object;
    return hr;
  };
}

// A call through the object's own vtable (a null out-pointer, say).
template <class I, class Call>
HRESULT Typed(IDispatch* object, Call call) {
  CComPtr<I> typed;
  if (FAILED(object->QueryInterface(__uuidof(I), reinterpret_cast<void**>(&typed)))) return E_NOINTERFACE;
  return call(typed.p);
}

// Reads of the object against the server's own member on the same device.
struct Read {
  const char* what;
  DISPID object;
  WORD objectFlags;
  DISPID server;
  WORD serverFlags;
  bool flag;  // a yes/no answer: VARIANT_BOOL here, non-zero there
};
void CompareReads(IDispatch* object, IDispatch* device, const std::vector<Read>& reads);

// The data server's document as the host's wrappers use it: its
// hardware-server document (14) and its scan controller (24), either null.
class DataServerDocument final : public IDispatch {
 public:
  DataServerDocument(IDispatch* ketra, IDispatch* rastrion) : ketra_(ketra), rastrion_(rastrion) {}
  STDMETHOD(QueryInterface)(REFIID, void** out) override;
  STDMETHOD_(ULONG, AddRef)() override { return 2; }
  STDMETHOD_(ULONG, Release)() override { return 1; }
  STDMETHOD(GetTypeInfoCount)(UINT*) override { return E_NOTIMPL; }
  STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHOD(Invoke)(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override;

 private:
  IDispatch* ketra_;
  IDispatch* rastrion_;
};

// The application object's services with the facts a test sets; the
// refreshes after a hardware store are counted.
class TestServices final : public NeutralServices {
 public:
  BOOL IsLaserScanningSystem() const override { return laserScanning; }
  BOOL IsDataServerScanning() override { return dataServerScanning; }
  LONG GetCurrentTrackCount() override { return trackCount; }
  void UpdateTracksAndLaserDialog() override { ++hardwareRefreshes; }
  LONG trackCount = 0;
  BOOL laserScanning = TRUE;
  BOOL dataServerScanning = FALSE;
  int hardwareRefreshes = 0;
};

// Makes the services the library's for the life of the object.
class ServicesScope {
 public:
  explicit ServicesScope(CKqvServices* services);
  ~ServicesScope();
  ServicesScope(const ServicesScope&) = delete;
  ServicesScope& operator=(const ServicesScope&) = delete;

 private:
  CKqvServices* previous_;
};

// The booted simulated instrument behind "Ketra.Document", loaded by the
// COM runtime, with its hardware object bound to `hardware`.
class BootedInstrument : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // An object made by a creation function (expecting S_OK).
  CComPtr<IDispatch> Make(const Create& create);
  // The server's collection behind an IHardware member (null when the instrument has none).
  CComPtr<IDispatch> ServerCollection(DISPID member);
  // A device of the server's collection by number or name.
  CComPtr<IDispatch> ServerDevice(IDispatch* collection, DISPID item, const CComVariant& which);
  // The names of a collection's devices in the server's order, read with
  // its own count, item and name members.
  std::vector<std::string> ServerNames(DISPID member, DISPID count, DISPID item, DISPID name);

  CComDispatchDriver document;
  CKqvProxy<IHardware> hardware;
};

// The hardware server's double: kinds and answers the simulated instrument
// does not have, refusals and failing calls.
class HardwareDouble : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  void Bind();
  template <class Co, class I>
  CComPtr<IDispatch> Make() {
    Bind();
    CComPtr<IDispatch> object;
    EXPECT_EQ((Maker<Co, I>()(&hardware, &object)), S_OK);
    return object;
  }
  // The calls of one device since the last clearing, e.g. "Argon.put_dTotalPowermWatt(5)".
  std::vector<std::string> CallsTo(const std::string& device);

  yrel::hardware::testing::FakeHardwareServer server;
  CKqvProxy<IKetra> document;
  CKqvProxy<IHardware> hardware;
};

}  // namespace kqv::testing
