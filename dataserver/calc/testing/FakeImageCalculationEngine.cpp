/*
 * Logs each job in Prepare, then either forwards it to another engine or fills the destination
 * with one constant value. Both run entry points meet in RunAs, where the own-job flag matters to
 * a forwarded engine only. The run counter is shared with the job's thread and guarded by m_lock.
 * WaitForRuns sleeps on it, so a test can wait for a result without polling.
 */
#include "dataserver/calc/testing/FakeImageCalculationEngine.h"

#include "dataserver/image/ImageDataStore.h"

namespace {

// One line of the value is built in both widths up front and reused for every line; each channel
// picks its buffer by its own type.
void Fill(CImageDataStore* store, int value) {
  const CImageGeometry g = store->GetGeometry();
  std::vector<WORD> words(g.m_nSamples, static_cast<WORD>(value));
  std::vector<BYTE> bytes(g.m_nSamples, static_cast<BYTE>(value));
  for (int c = 0; c < static_cast<int>(g.m_nChannels); ++c) {
    const int type = g.GetChannelDataType(c);
    const void* line = type == kImageType8Bit ? static_cast<const void*>(bytes.data()) : words.data();
    for (int t = 0; t < static_cast<int>(g.m_nTimePoints); ++t)
      for (int z = 0; z < static_cast<int>(g.m_nPlanes); ++z)
        for (int y = 0; y < static_cast<int>(g.m_nLines); ++y)
          store->WriteLine(c, t, z, y, static_cast<int>(g.m_nSamples), type, line);
  }
}

}  // namespace

BOOL FakeImageCalculationEngine::Prepare(CImageCalculation& job, const CalculationStores& stores) {
  Job record;
  record.code = job.GetCode();
  record.description = job.Description();
  record.resultName = job.GetResultName();
  record.destination = stores.destination, record.source1 = stores.source1, record.source2 = stores.source2;
  record.parameters = job.AnyParameters();
  // Recorded ahead of the refusals below, so a failed Prepare still leaves its entry in jobs.
  jobs.push_back(record);
  if (failPrepare || !stores.destination) return FALSE;
  if (m_forward) return m_forward->Prepare(job, stores);
  const int mode = job.Description().DestinationKind;
  if (mode == kDestinationNew8Bit || mode == kDestinationNew12Bit) {
    CImageGeometry wanted;
    // Source 1 gives the whole geometry, channels and time points included; just the sample types
    // are replaced below.
    if (stores.source1 && stores.source1->HasData()) {
      wanted = stores.source1->GetGeometry();
    } else {
      wanted.m_nSamples = wanted.m_nLines = 4;
      wanted.m_nPlanes = wanted.m_nTimePoints = 1;
      wanted.SetChannelCount(1);
    }
    for (int c = 0; c < static_cast<int>(wanted.m_nChannels); ++c)
      wanted.SetChannelDataType(c, mode == kDestinationNew12Bit ? kImageType12Bit : kImageType8Bit);
    int changed = 0;
    if (!stores.destination->Reallocate(wanted, changed)) return FALSE;
  }
  return stores.destination->HasData();
}

DWORD FakeImageCalculationEngine::Run(CImageCalculation& job) { return RunAs(job, false); }
DWORD FakeImageCalculationEngine::RunOwnJob(CImageCalculation& job) { return RunAs(job, true); }

DWORD FakeImageCalculationEngine::RunAs(CImageCalculation& job, bool ownJob) {
  DWORD result = 1;
  if (m_forward) result = ownJob ? m_forward->RunOwnJob(job) : m_forward->Run(job);
  else if (CImageDataStore* destination = job.GetStores().destination) Fill(destination, ResultValue(job.GetCode()));
  {
    // Counted once the result is in place, so a woken waiter finds the run's work done.
    std::lock_guard<std::mutex> guard(m_lock);
    ++m_runs;
  }
  m_ended.notify_all();
  return result;
}

void FakeImageCalculationEngine::WaitForRuns(int count) {
  std::unique_lock<std::mutex> guard(m_lock);
  // The count runs from construction and is never reset, so runs that ended before this call
  // satisfy the wait too.
  m_ended.wait(guard, [&] { return m_runs >= count; });
}
