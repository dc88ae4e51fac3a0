/*
 * Polls until scanning ends, then notifies, unless a stop request comes first.
 */
#include "scan/engine/ScanEndWatcher.h"

#include "interfaces/hardware/IHardware.h"

DWORD CScanEndWatcher::Run() {
  while (m_scanning())
    if (WaitForStopRequest(kPollMs)) return 0;
  m_notifier.Notify(eEventScanEnd, 0, 0.0);
  return 1;
}
