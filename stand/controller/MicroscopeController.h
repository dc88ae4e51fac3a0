#pragma once
// CMicroscopeController: the creatable root of the stand controller
// ("STATIVO.Microscope"). It holds its four children as aggregated objects
// (information, control, settings, maintenance) and answers their
// interfaces, opens its own hardware server document, advises its sink on
// the hardware root's _IHardwareEvent, builds the element set on Initialize
// and hands every hardware event to its hub. Clients may advise
// _IMicroscopeControllerEvents; nothing is raised there.
//
// Owner: its clients (reference-counted; the class can be aggregated). A
// reference to a child keeps it alive. The last Release unadvises the sink
// and releases the document. Apartment thread: every call arrives on the
// thread that created it; its critical section guards only the client
// connections (the connection point's own lock).
#include <memory>

#include "interfaces/stand/Stativo.h"
#include "platform/atl/AtlBase.h"
#include "stand/controller/HardwareEventSink.h"
#include "stand/controller/MicroControllerLink.h"
#include "stand/controller/MicroscopeCtl.h"
#include "stand/controller/MicroscopeInfo.h"
#include "stand/controller/MicroscopeMaintain.h"
#include "stand/controller/MicroscopeSettings.h"
#include "stand/elements/MicroElementSet.h"
#include "stand/elements/MicroEventHub.h"

namespace stativo {

class CMicroscopeController : public CComObjectRootEx<CComSingleThreadModel>,
                              public CComCoClass<CMicroscopeController, &CLSID_MicroscopeController>,
                              public IDispatchImpl<IMicroscopeController>,
                              public IConnectionPointContainerImpl<CMicroscopeController>,
                              public IConnectionPointImpl<CMicroscopeController, &IID__IMicroscopeControllerEvents> {
 public:
  DECLARE_AGGREGATABLE(CMicroscopeController)
  DECLARE_CLASS_REGISTRY(kMicroscopeControllerProgId, kMicroscopeControllerIndependentProgId, "Microscope Class",
                         "Apartment")

  BEGIN_COM_MAP(CMicroscopeController)
  COM_INTERFACE_ENTRY(IMicroscopeController)
  COM_INTERFACE_ENTRY(IDispatch)
  COM_INTERFACE_ENTRY(IConnectionPointContainer)
  COM_INTERFACE_ENTRY_AGGREGATE(IID_IMicroscopeInfo, infoUnknown_)
  COM_INTERFACE_ENTRY_AGGREGATE(IID_IMicroscopeCtl, ctlUnknown_)
  COM_INTERFACE_ENTRY_AGGREGATE(IID_IMicroscopeSettings, settingsUnknown_)
  COM_INTERFACE_ENTRY_AGGREGATE(IID_IMicroscopeMaintain, maintainUnknown_)
  END_COM_MAP()

  BEGIN_CONNECTION_POINT_MAP(CMicroscopeController)
  CONNECTION_POINT_ENTRY(IID__IMicroscopeControllerEvents)
  END_CONNECTION_POINT_MAP()

  HRESULT FinalConstruct();
  void FinalRelease();

  YREL_DISP_OVERRIDES(IMICROSCOPECONTROLLER_MEMBERS)

  // What the stand objects reach through the root.
  CMicroEventHub& Hub() { return hub_; }
  CMicroElementSet* ElementSet() const { return elements_.get(); }
  IDispatch* Document() const { return document_; }

 private:
  template <class Child>
  HRESULT CreateChild(IUnknown* outer, IUnknown** unknown, Child** child);
  template <class I, class Child>
  HRESULT GetChild(Child* child, IUnknown* unknown, I** out);
  HRESULT Connect();
  void Disconnect();
  void ReleaseChild(IUnknown** unknown);

  IUnknown* infoUnknown_ = nullptr;
  IUnknown* ctlUnknown_ = nullptr;
  IUnknown* settingsUnknown_ = nullptr;
  IUnknown* maintainUnknown_ = nullptr;
  CMicroscopeInfo* info_ = nullptr;
  CMicroscopeCtl* ctl_ = nullptr;
  CMicroscopeSettings* settings_ = nullptr;
  CMicroscopeMaintain* maintain_ = nullptr;
  std::unique_ptr<CMicroElementSet> elements_;
  std::unique_ptr<CMicroControllerLink> link_;
  CMicroEventHub hub_;
  CComPtr<IDispatch> document_;  // IKetra, reached through Invoke
  CComObject<CHardwareEventSink>* sink_ = nullptr;  // one reference held
};

}  // namespace stativo
