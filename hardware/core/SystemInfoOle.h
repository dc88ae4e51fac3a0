#pragma once
// CSystemInfoOle: the automation face of the system information (ISystemInfo,
// pSystemInfo of IHardware). It answers from the system's CSystemInfo and
// asks the firmware sources for unit versions. The boot creates it in the
// system step; DeleteCollection detaches it, after which a client still
// holding it gets the stored texts and "Not implemented" for firmware.
#include <memory>

#include "hardware/core/BootCollection.h"
#include "hardware/core/SystemInfo.h"
#include "interfaces/hardware/ISystemInfo.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/CriticalSection.h"

namespace yrel::hardware {

// The interface objects' firmware sources (board information, CAN nodes);
// the server library installs them at start-up. Their dsp member is unused.
void RegisterInterfaceFirmware(FirmwareSources sources);
FirmwareSources InterfaceFirmware();

class CSystemInfoOle : public CComObjectRootEx<CComMultiThreadModel>, public IDispatchImpl<ISystemInfo> {
 public:
  BEGIN_COM_MAP(CSystemInfoOle)
  COM_INTERFACE_ENTRY(ISystemInfo)
  COM_INTERFACE_ENTRY(IDispatch)
  END_COM_MAP()

  CSystemInfoOle();
  ~CSystemInfoOle();
  void Attach(std::shared_ptr<const CSystemInfo> info, FirmwareSources sources);
  void Detach();

#define YREL_SYSTEMINFO_TEST(name) STDMETHOD(name)(SHORT * value) override;
  YREL_SYSTEMINFO_TEST(bIsSidePort)
  YREL_SYSTEMINFO_TEST(bIsUlvi)
  YREL_SYSTEMINFO_TEST(bIsFCS)
  YREL_SYSTEMINFO_TEST(bIsKQV)
  YREL_SYSTEMINFO_TEST(bIsFS)
  YREL_SYSTEMINFO_TEST(bIsKALTOR)
  YREL_SYSTEMINFO_TEST(bIsDravinel)
  YREL_SYSTEMINFO_TEST(bIsTolmarin)
  YREL_SYSTEMINFO_TEST(bIsKaltorLaserModule)
  YREL_SYSTEMINFO_TEST(bIsDravinelQuil)
  YREL_SYSTEMINFO_TEST(bIsDravinelZarn)
  YREL_SYSTEMINFO_TEST(bIsUlviktonFosk)
  YREL_SYSTEMINFO_TEST(bIsUlviktonKasp)
  YREL_SYSTEMINFO_TEST(bIsFiberOut)
  YREL_SYSTEMINFO_TEST(bIsExtFocus)
  YREL_SYSTEMINFO_TEST(bIsZOV)
  YREL_SYSTEMINFO_TEST(bIsKQVSideport)
  YREL_SYSTEMINFO_TEST(bIsKQVBasePort)
  YREL_SYSTEMINFO_TEST(bIsCombi)
  YREL_SYSTEMINFO_TEST(bIsNDD)
  YREL_SYSTEMINFO_TEST(bIsSorvane)
  YREL_SYSTEMINFO_TEST(bIsVelmoral)
#undef YREL_SYSTEMINFO_TEST
  STDMETHOD(strSystemVersion)(BSTR* value) override;
  STDMETHOD(strKetraVersion)(BSTR* value) override;
  STDMETHOD(strDBVersion)(BSTR* value) override;
  STDMETHOD(bIsSystemVersion)(BSTR strNr, SHORT* value) override;
  STDMETHOD(strLaserModule)(BSTR* value) override;
  STDMETHOD(strScanUnit)(BSTR* value) override;
  STDMETHOD(strStand)(BSTR* value) override;
  STDMETHOD(strFirmwareVersion)(BSTR strUnitName, BSTR* value) override;
  STDMETHOD(dfScanLens)(DOUBLE* value) override;
  STDMETHOD(dfPinholeLens)(DOUBLE* value) override;
  STDMETHOD(strConfiguration)(BSTR* value) override;
  STDMETHOD(lChannels)(LONG* value) override;
  STDMETHOD(strFCSUnit)(BSTR* value) override;

 private:
  std::shared_ptr<const CSystemInfo> Info() const;
  HRESULT Text(BSTR* out, const std::string& (CSystemInfo::*field)() const) const;
  HRESULT Test(SHORT* out, bool (CSystemInfo::*test)() const) const;

  mutable CRITICAL_SECTION lock_;
  std::shared_ptr<const CSystemInfo> info_;
  FirmwareSources sources_;
};

// The boot's handle on the system step: kept outside the directory, found by
// pSystemInfo.
class SystemInfoCollection : public BootCollection {
 public:
  SystemInfoCollection(std::shared_ptr<const CSystemInfo> info, FirmwareSources sources);
  std::string Name() const override { return "Ketra System"; }
  void CreateObjects(BootContext&) override {}
  void DeleteCollection() override { object_->Detach(); }
  IDispatch* Dispatch() override { return static_cast<ISystemInfo*>(object_.p); }

 private:
  CComPtr<CComObject<CSystemInfoOle>> object_;
};

}  // namespace yrel::hardware
