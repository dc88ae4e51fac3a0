#pragma once
// CFcs: the root object's bridge to the FCS method-development interface
// ("FLUXPANEL.DOCUMENT"). Connected at the first initialisation of an FCS
// system: it hands the document the root automation object and an event
// handler of the application, forwards every delivered host event to it, and
// opens its pages for the automation object CoFcs (its dual site, IFcs).
// Disconnected at shutdown: the document lets go of the handler and the root.
// While not connected the pages answer FALSE, the version is empty and
// events go nowhere. Nothing of it is recorded for the macro recorder.
//
// Owner: the root object CKqv. Threads: the host's main thread (events come
// from the main frame's delayed delivery, never inside a server's call).
#include "automation/core/KqvInterface.h"
#include "automation/core/KqvProxy.h"
#include "interfaces/automation/IFcs.h"
#include "interfaces/automation/Kqv7Vba.h"
#include "platform/atl/IProvideClassInfo2Impl.h"
#include "platform/atl/ISupportErrorInfoImpl.h"
#include "interfaces/fcsmethodui/IFluxpanelDocument.h"
#include "platform/com/Variant.h"
#include "platform/vba/ApcDual.h"

KQV_DECLARE_PROXY(IFluxpanelDocument, IFLUXPANELDOCUMENT_MEMBERS);

class CFcs;
class CKqv;

// The automation face of the bridge (IFcs, coclass Fcs), with error
// information for IFcs and the class information of Fcs.
class CoFcs final : public CApcDualSite<CFcs, IFcs>,
                    public ISupportErrorInfoImpl<&IID_IFcs>,
                    public IProvideClassInfo2Impl<&CLSID_Fcs, void, IFcs> {
 public:
  using CApcDualSite::CApcDualSite;
  STDMETHOD(QueryInterface)(REFIID iid, void** out) override;
  STDMETHOD_(ULONG, AddRef)() override { return CApcDualSite::AddRef(); }
  STDMETHOD_(ULONG, Release)() override { return CApcDualSite::Release(); }
  YREL_DISP_OVERRIDES(IFCS_MEMBERS)

 private:
  HRESULT Page(VARIANT_BOOL* result, SHORT (CFcs::*page)());
};

class CFcs : public CKqvInterface {
 public:
  CFcs();
  ~CFcs() override;
  // TRUE at once when connected; else keeps the owner and connects.
  BOOL Connect(CKqv* owner);
  void Disconnect() override;
  BOOL IsConnected() const { return m_bInterfaceConnected; }
  void OnEvent(LONG eventNumber, const VARIANT& parameter);
  void OnPropertyEvent(LONG eventNumber, const char* objectName, LONG propertyNumber, const VARIANT& parameter);
  void Initialize() override;
  void Reset() override {}

  // The pages: the document's answer, FALSE without a call while not connected.
  SHORT MethodAdministration();
  SHORT Measure();
  SHORT MethodDevelopment();
  SHORT Evaluate();
  SHORT Laser();
  SHORT Pinhole();
  SHORT Adjust();
  SHORT Micro();
  SHORT BeamPath();
  SHORT SampleCarrier();
  SHORT Options();
  SHORT HardwareSettings();
  // The document's version, empty while not connected.
  CString GetVersion();

  // The IFcs face (a reference for the caller).
  IFcs* GetAutomationObject();
  CKqvProxy<IFluxpanelDocument>& Document() { return document_; }

 private:
  template <class Call>
  SHORT PageCall(Call call);

  CoFcs* peer_ = nullptr;  // one reference; detached at the end
  CKqvProxy<IFluxpanelDocument> document_;
  CKqv* owner_ = nullptr;  // not owned
};
