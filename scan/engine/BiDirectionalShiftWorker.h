#pragma once
// CBiDirectionalShiftWorker: measures and corrects the phase shift between
// the forward and backward lines of a bidirectional scan on the sample,
// first for the X scanner, then (with the field turned by 90 degrees) for
// the Y scanner. Start scans a short frame whose lines all cover the same
// object line into a private 12-bit image; every pass correlates the line
// pairs (ShiftEvaluation) and steps the phase; failed passes retry from the
// trial phases 0, +-1.5 and +-3 degrees. Success stores the pair in the
// registry and reports event 15; failure puts the stored pair back on the
// hardware, adds message 108 or 109 and reports 17 or 16.
//
// Owner: the engine (its current worker, made per start). Threads: Start
// on the client's thread under the engine lock; Run on the worker's thread,
// which takes the lock only for its end.
#include <memory>

#include "scan/destinations/MemoryScanDestination.h"
#include "scan/engine/ScanWorker.h"
#include "scan/jobs/ImageAcquisitionJob.h"
#include "scan/engine/ShiftEvaluation.h"


class CBiDirectionalShiftWorker : public CScanWorker {
 public:
  // The pass state that ends the loop.
  static constexpr int kDone = 14;

  CBiDirectionalShiftWorker(int track, int detector);
  ~CBiDirectionalShiftWorker() override;

  BOOL Start(const CEngineRun& run) override;
  // The lines of the calibration frame for a pixel period (seconds).
  static int LinesForPixelPeriod(double seconds);
  CMemoryScanDestination* GetImage() { return m_image.get(); }

 protected:
  DWORD Run() override;

 private:
  BOOL Prepare(const CEngineRun& run);
  BOOL BuildDestination(const CEngineRun& run);
  BOOL RunPasses();
  BOOL SetUpField(double rotation);
  CShiftResult Evaluate();
  void DeleteDestination();

  int m_track;
  int m_detector;  // kept; every channel counts
  std::unique_ptr<CMemoryScanDestination> m_image;
  std::unique_ptr<CImageAcquisitionJob> m_job;
};
