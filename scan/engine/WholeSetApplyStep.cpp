/*
 * Answers each apply call, whichever group it names, with one copy of the edited set into the
 * running one.
 */
#include "scan/engine/WholeSetApplyStep.h"

#include "platform/base/SectionLock.h"
#include "scan/setup/ScanSetup.h"

using yrel::platform::SectionLock;

CScanParameterSet* CWholeSetApplyStep::RequestedSet() { return m_setup ? &m_setup->EditSet() : nullptr; }
CScanParameterSet* CWholeSetApplyStep::CurrentSet() { return m_setup ? &m_setup->RunningSet() : nullptr; }
const CScanHardwareModel* CWholeSetApplyStep::HardwareModel() { return m_setup ? m_setup->Model() : nullptr; }
CRITICAL_SECTION* CWholeSetApplyStep::Lock() { return m_setup ? m_setup->Lock() : nullptr; }

bool CWholeSetApplyStep::TakeOver() {
  if (!m_setup || !m_setup->Lock() || !m_setup->Model()) return false;
  SectionLock hold(*m_setup->Lock());
  const CScanLockFlags& flags = m_setup->LockFlags();
  // One nonzero flag is enough to skip the copy, and the caller still gets true with the running
  // set unchanged.
  for (int group = 0; group < int(EScanLock::kCount); ++group)
    if (flags.Get(EScanLock(group)) != 0) return true;
  // Zero from CopyFrom means success; any other answer invalidates the running set before the lock
  // is released.
  if (m_setup->RunningSet().CopyFrom(&m_setup->EditSet()) == 0) return true;
  m_setup->RunningSet().Invalidate();
  return false;
}
