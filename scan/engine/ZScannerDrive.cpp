/*
 * Runs the sectioning of the Z scanner through named hardware calls, with m_started pairing each
 * accepted start with one finish.
 */
#include "scan/engine/ZScannerDrive.h"

#include "dataserver/foundation/SafeString.h"
#include "scan/hardware/HardwareAccess.h"
#include "scan/hardware/ScanHardwareModel.h"

namespace {
constexpr int kZScannerIndex = 2;
}

BOOL CZScannerDrive::Start(BOOL) {
  Hold hold(m_lock);
  CSafeString scanner;
  if (!IsAttached() || !m_model->GetScannerName(kZScannerIndex, scanner)) return FALSE;
  if (!m_access->ZScannerSectionningStart(scanner, Position(), StepSize(), Planes())) return FALSE;
  // Set only after the hardware accepted the start, so a refused start leaves nothing to finish.
  m_started = TRUE;
  return TRUE;
}

BOOL CZScannerDrive::Step() {
  Hold hold(m_lock);
  CSafeString scanner;
  if (!IsAttached() || !m_model->GetScannerName(kZScannerIndex, scanner)) return FALSE;
  return m_access->ZScannerSectionningStep(scanner);
}

BOOL CZScannerDrive::Finish() {
  Hold hold(m_lock);
  if (!m_started) return TRUE;
  // Cleared before the hardware call: a finish that fails is not sent again, and the next Finish
  // answers TRUE.
  m_started = FALSE;
  CSafeString scanner;
  if (!IsAttached() || !m_model->GetScannerName(kZScannerIndex, scanner)) return FALSE;
  return m_access->ZScannerSectionningFinish(scanner);
}
