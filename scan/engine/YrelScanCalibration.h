#pragma once
// CYrelScanCalibration: the scan controller's calibration child. It reads
// and writes the calibration settings (automatic brightness and contrast,
// bidirectional shift correction, spline read-back factors and offsets) and
// starts the calibration runs of the engine and reads their results. No
// member takes the engine lock itself; the engine's members lock.
//
// Owner: the scan controller (made by Create, reference counted), attached
// by its Initialize and detached (null links) before the engine goes.
// Threads: any client thread; Attach swaps the links under the previous lock.
#include "interfaces/scan/ScanCalibration.h"
#include "platform/base/CriticalSection.h"
#include "scan/automation/ControllerChild.h"

class CHardwareAccess;
class CReadBackCalibration;
class CScanEngine;

class CYrelScanCalibration final : public CControllerChild<IYrelScanCalibration> {
 public:
  static CYrelScanCalibration* Create(IUnknown* controller);

  YREL_DISP_OVERRIDES(IYRELSCANCALIBRATION_MEMBERS)

  void Attach(CScanEngine* engine, CReadBackCalibration* readBack, CHardwareAccess* access, CRITICAL_SECTION* lock);

 private:
  explicit CYrelScanCalibration(IUnknown* controller) : CControllerChild<IYrelScanCalibration>(controller) {}
  ~CYrelScanCalibration() = default;
  // Sends the pair to the unit and, when it took it, stores it.
  HRESULT PutShiftCorrection(double x, double y);
  HRESULT GetReadBack(double* value, double (CReadBackCalibration::*get)() const);
  HRESULT PutReadBack(double value, void (CReadBackCalibration::*set)(double));

  CScanEngine* m_engine = nullptr;
  CReadBackCalibration* m_readBack = nullptr;
  CHardwareAccess* m_access = nullptr;
  CRITICAL_SECTION* m_lock = nullptr;
};
