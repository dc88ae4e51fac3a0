#include "scan/engine/CalibrationHold.h"

#include "scan/setup/ScanSetup.h"

bool CCalibrationHold::Begin(CScanSetup& setup, std::initializer_list<EScanLock> released) {
  m_setup = nullptr;
  m_locks.clear();
  if (m_saved.CopyFrom(&setup.EditSet()) != 0) return false;
  m_setup = &setup;
  // Released without applying: Apply sends everything once the run's set is ready.
  for (EScanLock lock : released) m_locks.emplace_back(lock, setup.LockFlags().Set(lock, 0));
  setup.HoldAll(1);
  return true;
}

CScanParameterSet& CCalibrationHold::Requested() { return m_setup->EditSet(); }

void CCalibrationHold::Apply() {
  m_setup->HoldAll(0);
  m_setup->HoldAll(1);
}

void CCalibrationHold::End(bool started) {
  if (!m_setup) return;
  // The user's requested set returns at once; the hold keeps it from the
  // hardware until the run is over.
  for (auto it = m_locks.rbegin(); it != m_locks.rend(); ++it) m_setup->LockFlags().Set(it->first, it->second);
  m_setup->EditSet().CopyFrom(&m_saved);
  if (!started) m_setup->HoldAll(0);
  m_setup = nullptr;
}
