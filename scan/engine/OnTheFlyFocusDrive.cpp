/*
 * The hardware calls run under the lock, while Go's sleep does not; Go relies on the wait stored
 * by the preceding Start, and Finish stops the drive before it ends the sectioning.
 */
#include "scan/engine/OnTheFlyFocusDrive.h"

#include "platform/base/Clock.h"
#include "scan/hardware/HardwareAccess.h"

BOOL COnTheFlyFocusDrive::Start(BOOL firstVolume) {
  Hold hold(m_lock);
  if (!IsAttached() || m_lineTime < kMinimumLineTime) return FALSE;
  double wait = 0.0;
  if (!m_access->FocusZScanOnTheFlyReadyToGo(kFocusName, &wait, Position(), StepSize(), Planes(), Speed(),
                                              firstVolume ? FALSE : TRUE))
    return FALSE;
  m_waitTime = wait;
  return TRUE;
}

BOOL COnTheFlyFocusDrive::Go() {
  DWORD sleepMs = 0;
  {
    Hold hold(m_lock);
    if (!IsAttached() || m_lineTime < kMinimumLineTime) return FALSE;
    if (!m_access->FocusGoWithSpeed(kFocusName, Speed())) return FALSE;
    // With a wait of 0.75 s and a line time of 0.25 s this gives 500 ms; a wait no longer than one
    // line gives no sleep.
    if (m_waitTime > m_lineTime) sleepMs = DWORD((m_waitTime - m_lineTime) * 1000.0);
  }
  // The drive gets up to speed outside the lock.
  if (sleepMs > 0) Sleep(sleepMs);
  return TRUE;
}

BOOL COnTheFlyFocusDrive::Halt() {
  Hold hold(m_lock);
  return IsAttached() && m_access->FocusGoWithSpeed(kFocusName, 0.0);
}

BOOL COnTheFlyFocusDrive::Finish() {
  Hold hold(m_lock);
  return Halt() && m_access->FocusZSectionningFinish(kFocusName);
}
