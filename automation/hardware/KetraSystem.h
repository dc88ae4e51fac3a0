#pragma once
// CKetraSystem: the hardware server's system-information object: versions,
// the configuration, the installed edition and stand models as the hardware
// configuration database records them. Each operation answers an empty text
// or 0 while the wrapper is not connected.
//
// Owner: a hardware-server connection (CKqvKetra). Threads: the host's main thread.
#include "automation/core/KetraProxies.h"
#include "automation/core/KqvBase.h"

class CKetraSystem : public CKqvBase {
 public:
  CKetraSystem();
  ~CKetraSystem() override;

  // Binds the system information below the hardware object; FALSE for null.
  BOOL Attach(CKqvProxy<IHardware>* hardware);
  void Detach();

  CString GetSystemVersion();
  CString GetKetraVersion();
  CString GetDatabaseVersion();
  CString GetLaserModule();
  CString GetScanUnit();
  SHORT IsUlvi();
  CString GetFirmwareVersion(LPCSTR unitName);
  CString GetConfiguration();
  CString GetFcsUnit();
  SHORT IsFcs();
  SHORT IsKqv();
  SHORT IsFixedStage();
  SHORT IsKaltor();
  SHORT IsDravinel();
  SHORT IsTolmarin();
  SHORT IsKaltorLaserModule();
  SHORT IsDravinel2();
  SHORT IsDuviroze2r();
  SHORT IsUlvikton100M();
  SHORT IsDizaruzo200D();
  SHORT IsFiberOut();
  SHORT IsExtFocus();
  SHORT IsZov();
  SHORT IsVelmoral();
  SHORT IsSidePort();

  void Initialize() override;
  void Reset() override;

 private:
  CKqvProxy<IHardware>* owner_ = nullptr;
  CKqvProxy<ISystemInfo> info_;
};
