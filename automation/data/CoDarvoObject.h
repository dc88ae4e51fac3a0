#pragma once
// CoDarvoObject<Derived, Interface, Wrapper, &CLSID>: what every automation
// object of a data-server object shares (CoDarvoBeamSplitter, CoDarvoLaser
// ...): the COM bases and map of its dual interface, error information for
// that interface, its coclass's type information, the embedded wrapper, the
// owner (the root site object, borrowed), the life-cycle slots of
// CKqvInterface and the member frame of the host's conventions (KqvMember.h).
//
// Puts record their assignment "<variable>.<property> = <value>" through the
// application's line writer while a macro is recorded, before the wrapper
// is called, whether or not the wrapper then writes anything; values are
// written by the line writer's one formatter, so each line replays its call.
//
// Owner: the clients' references; the last one destroys the wrapper, which
// releases the server's object. Threads: the host's main thread.
#include <string>
#include <utility>

#include "automation/core/CoKqvObject.h"
#include "automation/core/KqvServices.h"
#include "automation/core/RecorderOutput.h"
#include "interfaces/automation/Kqv7Vba.h"

template <class Derived, class Interface, class Wrapper, const CLSID* pclsid>
class CoDarvoObject : public CoKqvObject<Interface, Wrapper, pclsid> {
 protected:
  using Base = CoKqvObject<Interface, Wrapper, pclsid>;
  using Base::Do;
  using Base::Flag;
  using Base::m_bInterfaceConnected;
  using Base::m_pBound;
  using Base::m_strInterfaceClass;
  using Base::Text;
  using Base::Value;
  using Base::Variant;
  using Base::wrapper_;

 public:
  using DarvoObject = CoDarvoObject;

  // className: the object's class name; variable: its name in recorded macros.
  CoDarvoObject(const char* className, const char* variable) : className_(className), variable_(variable) {
    CoDarvoObject::Initialize();
  }
  ~CoDarvoObject() override { Reset(); }

  // FALSE for a null owner or object (nothing taken); else the wrapper's
  // Attach, which takes the object's reference over.
  template <class... Extra>
  BOOL Attach(CKqvInterface* owner, IDispatch* object, Extra&&... extra) {
    if (!owner || !object) return FALSE;
    owner_ = owner;
    m_pBound = owner;
    m_bInterfaceConnected = wrapper_.Attach(owner, object, std::forward<Extra>(extra)...);
    return m_bInterfaceConnected;
  }

  void Disconnect() override {}
  void Initialize() override {
    CKqvInterface::Initialize();
    m_strInterfaceClass = className_;
    owner_ = nullptr;
  }
  void Reset() override {
    owner_ = nullptr;
    m_pBound = nullptr;
  }

  // A new object attached to object below owner, the interface in *out.
  // The object's reference is taken over in every case. S_OK with the
  // object; S_FALSE with null when owner or object is null or the object
  // cannot be attached; a creation or query failure as its code.
  template <class... Extra>
  static HRESULT Create(CKqvInterface* owner, IDispatch* object, Interface** out, Extra&&... extra) {
    *out = nullptr;
    if (!owner || !object) {
      if (object) object->Release();
      return S_FALSE;
    }
    CComObject<Derived>* made = nullptr;
    HRESULT hr = CComObject<Derived>::CreateInstance(&made);
    if (FAILED(hr)) {
      object->Release();
      return hr;
    }
    made->AddRef();
    BOOL attached = FALSE;
    {
      CKqvModuleScope scope;
      attached = made->Attach(owner, object, std::forward<Extra>(extra)...);
    }
    if (attached) hr = made->QueryInterface(__uuidof(Interface), reinterpret_cast<void**>(out));
    made->Release();
    return attached ? hr : S_FALSE;
  }

  CKqvInterface* GetOwner() const { return owner_; }
  const char* GetVariableName() const { return variable_; }

 protected:
  // A put that records "<variable>.<property> = <value text>" and then acts.
  template <class Act>
  HRESULT Put(const char* property, const std::string& valueText, Act&& act) {
    return KqvMember(__uuidof(Interface), [&] {
      Record(property, valueText);
      act(wrapper_);
      return S_OK;
    });
  }
  template <class R>
  HRESULT PutText(const char* property, BSTR value, R (Wrapper::*set)(LPCSTR)) {
    const CString text = KqvText(value);
    return Put(property, CRecorderOutput::FormatString(text), [&](Wrapper& w) { (w.*set)(text); });
  }
  template <class R>
  HRESULT PutDouble(const char* property, DOUBLE value, R (Wrapper::*set)(double)) {
    return Put(property, CRecorderOutput::FormatDouble(value), [&](Wrapper& w) { (w.*set)(value); });
  }
  template <class R>
  HRESULT PutLong(const char* property, LONG value, R (Wrapper::*set)(LONG)) {
    return Put(property, CRecorderOutput::FormatLong(value), [&](Wrapper& w) { (w.*set)(value); });
  }
  template <class R, class A>
  HRESULT PutBool(const char* property, VARIANT_BOOL value, R (Wrapper::*set)(A)) {
    return Put(property, CRecorderOutput::FormatBool(value != 0),
               [&](Wrapper& w) { (w.*set)(static_cast<A>(value)); });
  }
  // A line under its own path (repeated paths keep the last line) while recording.
  void RecordPathLine(const std::string& path, const std::string& line) {
    CRecorderOutput* recorder = Recorder();
    if (recorder && recorder->IsRecording()) recorder->RecordAssignment({path, line});
  }
  // A method call line "<variable>.<method> <argument>" while recording.
  void RecordMethod(const char* method, const char* argument) {
    if (CRecorderOutput* recorder = Recorder()) recorder->RecordCall(variable_, method, argument);
  }

  CKqvInterface* owner_ = nullptr;

 private:
  static CRecorderOutput* Recorder() {
    CKqvServices* services = KqvServices();
    return services ? services->GetRecorderOutput() : nullptr;
  }
  void Record(const char* property, const std::string& valueText) {
    if (CRecorderOutput* recorder = Recorder()) recorder->RecordProperty(variable_, property, valueText.c_str());
  }

  const char* className_;
  const char* variable_;
};
