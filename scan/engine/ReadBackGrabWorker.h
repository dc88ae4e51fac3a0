#pragma once
// CReadBackGrabWorker: grabs one line of the positions the scanners really
// reached, for a calibration program to compare with the commanded ones.
// Start switches the requested set to a read-back scan of track 0's first
// detector (12 bits, averaged over the set count, no ratios, no time
// series), applies it under the global hold and grabs once into a private
// one-line image; the user's parameters return when the run ends.
//
// Owner: the engine, made on first use and kept. Threads: Start on the
// client's thread under the engine lock; Run on the worker's thread;
// GetVectorSize and GetVector under the engine lock from a client.
#include <cstdint>
#include <memory>

#include "scan/destinations/MemoryScanDestination.h"
#include "scan/engine/ScanWorker.h"
#include "scan/jobs/ReadBackJob.h"


class CReadBackGrabWorker : public CScanWorker {
 public:
  ~CReadBackGrabWorker() override;

  void SetAverage(int count) { m_average = count; }
  int GetAverage() const { return m_average; }
  // Every read-back grab is a single one, whatever the run asks.
  BOOL Start(const CEngineRun& run) override;
  // Positions of the grabbed line; 0 before the first grab.
  int GetVectorSize();
  // X from the high word, Y from the low word of each sample, 12 bits each;
  // entries past the vector are 0. FALSE without arrays or image.
  BOOL GetVector(uint16_t* x, uint16_t* y, int count);

 protected:
  DWORD Run() override;

 private:
  BOOL Prepare(const CEngineRun& run);
  BOOL StartGrab(const CEngineRun& run);

  int m_average = 1;
  std::unique_ptr<CMemoryScanDestination> m_image;
  std::unique_ptr<CReadBackJob> m_job;
};
