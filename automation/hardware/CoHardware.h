#pragma once
// CoHardware: the hardware root (IKqvHardware, coclass Kqv7Hardware). Each
// member makes a new automation object of one device kind by its row of the
// creation table (HardwareObjectTable.h) and binds it with the root's main
// hardware connection or the data server's document; nothing is cached.
//
// Owner: its clients' references; it borrows the root's drivers, which the
// root keeps for its own lifetime. Threads: the host's main thread.
#include "automation/core/KqvInterface.h"
#include "automation/hardware/HardwareObjectTable.h"
#include "interfaces/automation/IKqvHardware.h"
#include "platform/atl/IProvideClassInfo2Impl.h"
#include "platform/atl/ISupportErrorInfoImpl.h"

class CoHardware : public CComObjectRootEx<CComSingleThreadModel>,
                   public CComCoClass<CoHardware, &CLSID_Kqv7Hardware>,
                   public IDispatchImpl<IKqvHardware>,
                   public ISupportErrorInfoImpl<&IID_IKqvHardware>,
                   public IProvideClassInfo2Impl<&CLSID_Kqv7Hardware, void, IKqvHardware>,
                   public CKqvInterface {
 public:
  BEGIN_COM_MAP(CoHardware)
  COM_INTERFACE_ENTRY(IKqvHardware)
  COM_INTERFACE_ENTRY(IDispatch)
  COM_INTERFACE_ENTRY(ISupportErrorInfo)
  COM_INTERFACE_ENTRY(IProvideClassInfo)
  COM_INTERFACE_ENTRY(IProvideClassInfo2)
  END_COM_MAP()

  CoHardware() { CoHardware::Initialize(); }
  // FALSE for a null owner; else keeps the three and is connected.
  BOOL Bind(CKqvInterface* owner, CKqvProxy<IHardware>* hardwareObjects, CKqvProxy<IDarvo>* darvo);
  // A new bound object (one reference), or null when binding fails.
  static IKqvHardware* Create(CKqvInterface* owner, CKqvProxy<IHardware>* hardwareObjects, CKqvProxy<IDarvo>* darvo);

  void Disconnect() override { m_bInterfaceConnected = FALSE; }
  void Initialize() override;
  void Reset() override;

  YREL_DISP_OVERRIDES(IKQVHARDWARE_MEMBERS)

 private:
  HRESULT Make(DISPID dispid, IDispatch** object);

  CKqvInterface* owner_ = nullptr;
  CHardwareDrivers drivers_;
};
