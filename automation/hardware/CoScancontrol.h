#pragma once
// CoScancontrol: the scan control automation object (IKetraScancontrol,
// coclass KetraScancontrol) on one embedded scan control wrapper, bound to
// the data server's document by the hardware root when it hands the object
// out. Members answer S_OK with the wrapper's neutral values while it is not
// connected; none records a macro line.
//
// Owner: its clients' references. Threads: the host's main thread.
#include "automation/core/KqvInterface.h"
#include "automation/hardware/KetraScancontrol.h"
#include "interfaces/automation/IKetraScancontrol.h"
#include "platform/atl/AtlBase.h"
#include "platform/atl/IProvideClassInfo2Impl.h"
#include "platform/atl/ISupportErrorInfoImpl.h"

class CoScancontrol : public CComObjectRootEx<CComSingleThreadModel>,
                      public CComCoClass<CoScancontrol, &CLSID_KetraScancontrol>,
                      public IDispatchImpl<IKetraScancontrol>,
                      public ISupportErrorInfoImpl<&IID_IKetraScancontrol>,
                      public IProvideClassInfo2Impl<&CLSID_KetraScancontrol, void, IKetraScancontrol>,
                      public CKqvInterface {
 public:
  BEGIN_COM_MAP(CoScancontrol)
  COM_INTERFACE_ENTRY(IKetraScancontrol)
  COM_INTERFACE_ENTRY(IDispatch)
  COM_INTERFACE_ENTRY(ISupportErrorInfo)
  COM_INTERFACE_ENTRY(IProvideClassInfo)
  COM_INTERFACE_ENTRY(IProvideClassInfo2)
  END_COM_MAP()

  CoScancontrol() { CoScancontrol::Initialize(); }
  ~CoScancontrol() override { wrapper_.Detach(); }
  // Binds the wrapper to the data server's document; its answer.
  BOOL Attach(CKqvProxy<IDarvo>* darvo);
  CKetraScancontrol& Wrapper() { return wrapper_; }

  void Disconnect() override { wrapper_.Detach(); }
  void Initialize() override;
  void Reset() override {}

  YREL_DISP_OVERRIDES(IKETRASCANCONTROL_MEMBERS)

 private:
  CKetraScancontrol wrapper_;
};
