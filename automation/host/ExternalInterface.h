#pragma once
// CoExternalInterface: the external entry object Kqv7Application, the one
// class outside programs create by name. The user-interface root takes the
// root automation object and the FCS bridge from it, drives macro projects,
// recording and running through it, lets the macro engine see its messages
// and idle time (IVobrinMassageFilter) and receives every event of the
// system through its connection point: each live entry object is a client
// of the application's event route and fires what the route delivers to
// its sinks, from the first to the last.
//
// Owner: its clients' references. While it lives it holds the application
// lock; only the last live entry object, when it goes, switches event
// delivery off and closes the macro projects. Threads: the client's
// apartment thread.
#include "automation/core/EventHandler.h"
#include "automation/core/KqvInterface.h"
#include "automation/core/KqvMember.h"
#include "interfaces/automation/IKqvApplication.h"
#include "interfaces/automation/Kqv7Vba.h"
#include "platform/atl/AtlBase.h"
#include "platform/atl/IProvideClassInfo2Impl.h"
#include "platform/atl/ISupportErrorInfoImpl.h"

class CKqvVbaApp;

class CoExternalInterface : public CComObjectRootEx<CComSingleThreadModel>,
                            public CComCoClass<CoExternalInterface, &CLSID_Kqv7Application>,
                            public IDispatchImpl<IKqvApplication>,
                            public IVobrinMassageFilter,
                            public IConnectionPointContainerImpl<CoExternalInterface>,
                            public IConnectionPointImpl<CoExternalInterface, &IID__IKqvApplicationEvents>,
                            public ISupportErrorInfoImpl<&IID_IKqvApplication>,
                            public IProvideClassInfo2Impl<&CLSID_Kqv7Application, _IKqvApplicationEvents,
                                                          IKqvApplication>,
                            public CKqvInterface {
 public:
  BEGIN_COM_MAP(CoExternalInterface)
  COM_INTERFACE_ENTRY(IKqvApplication)
  COM_INTERFACE_ENTRY(IDispatch)
  COM_INTERFACE_ENTRY(IVobrinMassageFilter)
  COM_INTERFACE_ENTRY(IConnectionPointContainer)
  COM_INTERFACE_ENTRY(ISupportErrorInfo)
  COM_INTERFACE_ENTRY(IProvideClassInfo)
  COM_INTERFACE_ENTRY(IProvideClassInfo2)
  END_COM_MAP()
  BEGIN_CONNECTION_POINT_MAP(CoExternalInterface)
  CONNECTION_POINT_ENTRY(IID__IKqvApplicationEvents)
  END_CONNECTION_POINT_MAP()

  DECLARE_CLASS_REGISTRY(kKqv7ApplicationProgId, kKqv7ApplicationIndependentProgId, kKqv7ApplicationName, "Apartment")

  CoExternalInterface();
  HRESULT FinalConstruct();
  void FinalRelease();
  // How many entry objects live in the library.
  static LONG LiveObjects();

  YREL_DISP_OVERRIDES(IKQVAPPLICATION_MEMBERS)

  STDMETHOD(MessageFilter)(HWND hMessageWnd, UINT msg, WPARAM wp, LPARAM lp, VARIANT_BOOL* bHandled) override;
  STDMETHOD(DoIdle)(VARIANT_BOOL* bContinue) override;
  STDMETHOD(GetIApc)(IUnknown** pIApc) override;

 private:
  // The embedded listener: fires what the route delivers.
  class Events : public CEventHandler {
   public:
    explicit Events(CoExternalInterface& owner) : owner_(owner) {}
    void OnEvent(const LONG* eventNumber, const VARIANT* parameter) override;
    void OnPropertyEvent(const LONG* eventNumber, const char* objectName, const LONG* propertyNumber,
                         const VARIANT* parameter) override;

   private:
    CoExternalInterface& owner_;
  };
  // A project member: the out-object checked, released and cleared, Success 0 first.
  template <class Get>
  HRESULT Project(SHORT* success, IVobrinProject** project, Get&& get) {
    if (!project) return E_INVALIDARG;
    if (*project) (*project)->Release();
    *project = nullptr;
    if (!application_) return E_FAIL;
    return KqvMember(IID_IKqvApplication, [&]() -> HRESULT {
      SHORT ignored = 0;
      SHORT* flag = success ? success : &ignored;
      *flag = 0;
      *project = get(flag);
      return S_OK;
    });
  }

  CKqvVbaApp* application_;
  Events events_{*this};
};
