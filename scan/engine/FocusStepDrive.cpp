/*
 * Each call forwards to the focus methods of the hardware access layer while holding m_lock, and
 * returns FALSE without touching the hardware while the drive is not attached.
 */
#include "scan/engine/FocusStepDrive.h"

#include "scan/hardware/HardwareAccess.h"

BOOL CFocusStepDrive::Start(BOOL firstVolume) {
  Hold hold(m_lock);
  if (!IsAttached()) return FALSE;
  // The access layer's last argument asks for a repeated volume.
  return m_access->FocusZSectionningStart(kFocusName, Position(), StepSize(), Planes(), firstVolume ? FALSE : TRUE);
}

BOOL CFocusStepDrive::Step() {
  Hold hold(m_lock);
  return IsAttached() && m_access->FocusZSectionningStep(kFocusName);
}

BOOL CFocusStepDrive::Finish() {
  Hold hold(m_lock);
  return IsAttached() && m_access->FocusZSectionningFinish(kFocusName);
}
