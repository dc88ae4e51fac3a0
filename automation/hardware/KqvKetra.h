#pragma once
// CKqvKetra: the host's connection to the hardware server: its document
// (IKetra), its hardware object (IHardware) and one wrapper per device kind,
// each bound to the device collection of that hardware object. The root
// object owns two: the main connection, bound after log-in to the very
// document the data server uses (IDarvo::Ketra) and holding every device
// wrapper while logged in; and the system-information connection, opened
// only to read the system facts.
//
// The connected flag marks that a connection was attempted (set at the end
// of every connect, a failed one too); DisconnectAll clears it.
//
// Owner: the root object, by value. Threads: the host's main thread.
#include "automation/core/DarvoProxies.h"
#include "automation/core/KetraProxies.h"
#include "automation/core/KqvBase.h"
#include "automation/hardware/KetraAmplifiers.h"
#include "automation/hardware/KetraAomDrv.h"
#include "automation/hardware/KetraCameras.h"
#include "automation/hardware/KetraCollimators.h"
#include "automation/hardware/KetraDSPs.h"
#include "automation/hardware/KetraFilterSets.h"
#include "automation/hardware/KetraFocus.h"
#include "automation/hardware/KetraIntegrators.h"
#include "automation/hardware/KetraLamps.h"
#include "automation/hardware/KetraLaserLines.h"
#include "automation/hardware/KetraLasers.h"
#include "automation/hardware/KetraObjectives.h"
#include "automation/hardware/KetraPinholes.h"
#include "automation/hardware/KetraPmts.h"
#include "automation/hardware/KetraScancontrol.h"
#include "automation/hardware/KetraScanners.h"
#include "automation/hardware/KetraServos.h"
#include "automation/hardware/KetraShutters.h"
#include "automation/hardware/KetraStages.h"
#include "automation/hardware/KetraSystem.h"
#include "automation/hardware/KetraTriggers.h"
#include "automation/hardware/KetraZfin.h"

class CKqvKetra : public CKqvBase {
 public:
  CKqvKetra();
  ~CKqvKetra() override;

  // The system-information connection: the hardware server's document by
  // ProgID (a running one first), asked to prepare only its system
  // information (mode 3) from the database path (null or empty: its
  // configured database), then the system wrapper bound. TRUE when the
  // system wrapper is bound.
  BOOL ConnectForSystemInfo(LPCSTR database);
  // Binds the document to the data server's own hardware-server document.
  BOOL AttachToDarvo(CKqvProxy<IDarvo>* darvo);
  // Binds the hardware object and every device wrapper below the bound
  // document (the scan-control wrapper on laser-scanning systems only,
  // through the data server). FALSE for a null data-server driver and when
  // the hardware object cannot be attached.
  BOOL AttachAll(CKqvProxy<IDarvo>* darvo);
  // Releases every wrapper, the hardware object and the document.
  void DisconnectAll();

  // Boot control on the document (no connected test).
  SHORT BootAllNew(LONG mode);
  SHORT IsBootComplete();
  void BootCancel();

  // System state on the hardware object; 0 or FALSE when not bound.
  SHORT GetSystemState(LONG* state, LONG* kind);
  SHORT SetSystemState(LONG state);
  SHORT IsAnyHardwareBusy();
  LONG GetImageFlipMode();
  BOOL SetImageFlipMode(LONG mode);
  BOOL GetImageAxisState(BOOL* exchangeXY, BOOL* mirrorX, BOOL* mirrorY);

  BOOL HasHardwareObjects() const { return hardware_.m_lpDispatch != nullptr; }
  CKqvProxy<IKetra>& Document() { return document_; }
  CKqvProxy<IHardware>& HardwareObjects() { return hardware_; }

  CKetraFilterSets& FilterSets() { return filterSets_; }
  CKetraObjectives& Objectives() { return objectives_; }
  CKetraAmplifiers& Amplifiers() { return amplifiers_; }
  CKetraIntegrators& Integrators() { return integrators_; }
  CKetraCollimators& Collimators() { return collimators_; }
  CKetraFocus& Focus() { return focus_; }
  CKetraLamps& Lamps() { return lamps_; }
  CKetraLasers& Lasers() { return lasers_; }
  CKetraLaserLines& LaserLines() { return laserLines_; }
  CKetraPinholes& Pinholes() { return pinholes_; }
  CKetraPmts& Pmts() { return pmts_; }
  CKetraServos& Servos() { return servos_; }
  CKetraShutters& Shutters() { return shutters_; }
  CKetraStages& Stages() { return stages_; }
  CKetraScancontrol& Scancontrol() { return scancontrol_; }
  CKetraSystem& System() { return system_; }
  CKetraTriggers& Triggers() { return triggers_; }
  CKetraZfin& Zfin() { return zfin_; }
  CKetraAomDrv& AomDrv() { return aomDrv_; }
  CKetraScanners& Scanners() { return scanners_; }
  CKetraDSPs& Dsps() { return dsps_; }
  CKetraCameras& Cameras() { return cameras_; }

  void Initialize() override;

 private:
  CKqvProxy<IKetra> document_;
  CKqvProxy<IHardware> hardware_;
  CKetraFilterSets filterSets_;
  CKetraObjectives objectives_;
  CKetraAmplifiers amplifiers_;
  CKetraIntegrators integrators_;
  CKetraCollimators collimators_;
  CKetraFocus focus_;
  CKetraLamps lamps_;
  CKetraLasers lasers_;
  CKetraLaserLines laserLines_;
  CKetraPinholes pinholes_;
  CKetraPmts pmts_;
  CKetraServos servos_;
  CKetraShutters shutters_;
  CKetraStages stages_;
  CKetraScancontrol scancontrol_;
  CKetraSystem system_;
  CKetraTriggers triggers_;
  CKetraZfin zfin_;
  CKetraAomDrv aomDrv_;
  CKetraScanners scanners_;
  CKetraDSPs dsps_;
  CKetraCameras cameras_;
};
