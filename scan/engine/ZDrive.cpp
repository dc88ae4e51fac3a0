/*
 * Picks the kind of drive for a scan mode and links it to the set, the hardware and the model.
 * Create and MovesInMode list the same nine modes, so a new Z mode must be added to both.
 */
#include "scan/engine/ZDrive.h"

#include <new>

#include "interfaces/scan/ScanParameterTypes.h"
#include "scan/engine/FocusStepDrive.h"
#include "scan/engine/OnTheFlyFocusDrive.h"
#include "scan/engine/ZScannerDrive.h"
#include "scan/parameters/ScanParameterSet.h"

std::unique_ptr<CZDrive> CZDrive::Create(int scanMode) {
  switch (scanMode) {
    // The on-the-fly stack is stepped by the focus step drive; only the Z scan and Z spline
    // on-the-fly modes use COnTheFlyFocusDrive.
    case eScanModeZScanFocus: case eScanModeStackFocus: case eScanModeStackOnTheFly: case eScanModeZSplineFocus:
      return std::unique_ptr<CZDrive>(new (std::nothrow) CFocusStepDrive);
    case eScanModeZScanOnTheFly: case eScanModeZSplineOnTheFly:
      return std::unique_ptr<CZDrive>(new (std::nothrow) COnTheFlyFocusDrive);
    case eScanModeZScanScanner: case eScanModeStackScanner: case eScanModeZSplineScanner:
      return std::unique_ptr<CZDrive>(new (std::nothrow) CZScannerDrive);
    default:
      return nullptr;
  }
}

// Tells apart the two reasons for a null from Create: true here means that memory ran out, false
// that the mode has no drive.
bool CZDrive::MovesInMode(int scanMode) {
  switch (scanMode) {
    case eScanModeZScanFocus: case eScanModeZScanOnTheFly: case eScanModeZScanScanner: case eScanModeStackFocus:
    case eScanModeStackOnTheFly: case eScanModeStackScanner: case eScanModeZSplineFocus:
    case eScanModeZSplineOnTheFly: case eScanModeZSplineScanner:
      return true;
    default:
      return false;
  }
}

BOOL CZDrive::Attach(const CScanParameterSet* set, CHardwareAccess* access, const CScanHardwareModel* model,
                     CRITICAL_SECTION* lock) {
  if (IsAttached() || !set || !access || !model) return FALSE;
  m_set = set;
  m_access = access;
  m_model = model;
  m_lock = lock;
  return TRUE;
}

// These three read the set at each call and do not check m_set, so callers must test IsAttached
// first.
double CZDrive::Position() const { return m_set->GetScanOffsetZ(); }
double CZDrive::StepSize() const { return m_set->GetScanScalingZ(); }
long CZDrive::Planes() const { return m_set->GetScanDimensionZ(); }
