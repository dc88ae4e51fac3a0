#pragma once
// CoKetraObject<Derived, Interface, Wrapper, &CLSID>: what every automation object
// of a hardware device kind shares (CoFilterSets, CoLasers ...): the COM
// bases and map of its dual interface, error information for that
// interface, its coclass's type information, the embedded wrapper, the
// life-cycle slots of CKqvInterface and the member frame of the host's
// conventions (KqvMember.h): a null out-pointer answers 0x80040520, an
// out-value is cleared before the wrapper is asked, yes/no answers are
// VARIANT_BOOL, a text that cannot be made answers 0x80040503, a server
// call that raises answers DISP_E_EXCEPTION and the object stays usable.
//
// Create makes an object, binds its wrapper below the hardware server's
// hardware object (or, for a wrapper bound otherwise, what its Attach
// takes) and hands the interface out: S_OK with the object, S_FALSE with
// null when the wrapper cannot be bound, E_INVALIDARG for a null
// out-pointer. The hardware root's table of device kinds calls it.
//
// Owner: the clients' references; the last one detaches the wrapper and
// releases the server's objects. Threads: the host's main thread.
#include <utility>

#include "automation/core/KetraProxies.h"
#include "automation/core/CoKqvObject.h"
#include "interfaces/automation/Kqv7Vba.h"

template <class Derived, class Interface, class Wrapper, const CLSID* pclsid>
class CoKetraObject : public CoKqvObject<Interface, Wrapper, pclsid> {
 protected:
  using Base = CoKqvObject<Interface, Wrapper, pclsid>;
  using Base::Flag;
  using Base::m_bInterfaceConnected;
  using Base::m_pBound;
  using Base::m_strInterfaceClass;
  using Base::Text;
  using Base::Value;
  using Base::wrapper_;

 public:
  using KetraObject = CoKetraObject;

  explicit CoKetraObject(const char* className) : className_(className) { CoKetraObject::Initialize(); }
  ~CoKetraObject() override { CoKetraObject::Disconnect(); }

  void Disconnect() override {
    wrapper_.Detach();
    m_bInterfaceConnected = FALSE;
  }
  void Initialize() override {
    CKqvInterface::Initialize();
    m_strInterfaceClass = className_;
  }
  void Reset() override {}

  static HRESULT Create(CKqvProxy<IHardware>* hardware, Interface** out) { return CreateBound(hardware, out); }
  template <class Driver>
  static HRESULT Create(Driver* driver, Interface** out) {
    return CreateBound(driver, out);
  }

 private:
  template <class Driver>
  static HRESULT CreateBound(Driver* hardware, Interface** out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    CComObject<Derived>* object = nullptr;
    HRESULT hr = CComObject<Derived>::CreateInstance(&object);
    if (FAILED(hr)) return hr;
    object->AddRef();
    Interface* handed = nullptr;
    hr = object->QueryInterface(__uuidof(Interface), reinterpret_cast<void**>(&handed));
    object->Release();
    if (FAILED(hr)) return hr;
    BOOL attached = FALSE;
    try {
      CKqvModuleScope scope;
      attached = object->wrapper_.Attach(hardware);
    } catch (...) {
      hr = kqv::ReportCurrentException(__uuidof(Interface));
      handed->Release();
      return hr;
    }
    if (!attached) {
      handed->Release();
      return S_FALSE;
    }
    object->m_bInterfaceConnected = TRUE;
    object->m_pBound = hardware;
    *out = handed;
    return S_OK;
  }

 protected:
  template <class Act>
  HRESULT Put(Act&& act) {
    return this->Do(std::forward<Act>(act));
  }

  // The common members.
  HRESULT CountOf(LONG* count) {
    return Value(count, [](auto& w) { return w.GetCount(); });
  }
  HRESULT ExistOf(BSTR name, VARIANT_BOOL* exists) {
    return Flag(exists, [&](auto& w) { return w.Exist(KqvText(name)); });
  }
  HRESULT SelectOf(const VARIANT& which, VARIANT_BOOL* selected) {
    return Flag(selected, [&](auto& w) { return w.SelectByVariant(which); });
  }
  HRESULT IsSelectedOf(VARIANT_BOOL* selected) {
    return Flag(selected, [](auto& w) { return w.IsItemSelected(); });
  }
  HRESULT NameOf(BSTR* name) {
    return Text(name, [](auto& w) { return w.GetName(); });
  }
  HRESULT StatusOf(BSTR* status) {
    return Text(status, [](auto& w) { return w.GetStatus(); });
  }
  HRESULT SummaryOf(BSTR* summary) {
    return Text(summary, [](auto& w) { return w.GetSummary(); });
  }
  HRESULT RebootAllOf(VARIANT_BOOL* done) {
    return Flag(done, [](auto& w) { return w.RebootAll(); });
  }

 private:
  const char* className_;
};
