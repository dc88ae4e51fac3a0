#pragma once
// CPmtArrayIntensityWorker: how strongly each channel of the spectral
// detector (a photomultiplier array behind a grating) responds with the
// grating at a centre wavelength. Start derives a spectral set-up from the
// user's parameters (one band over all channels around the track's centre
// wavelength, no time series), applies it under the global hold and binds
// the given image job to a histogram of the run; the thread turns the
// grating, scans once, turns it back and keeps each channel's mean sample
// as a fraction of the full range (0 .. just under 1).
//
// Owner: the engine, made on first use and kept between runs. Threads:
// Start on the client's thread under the engine lock; Run on the worker's
// thread, which takes the lock only for its end. GetIntensity takes no
// lock: results are read after the run (the engine's IsScanning).
#include <memory>

#include "dataserver/foundation/DynArray.h"
#include "scan/destinations/HistogramScanDestination.h"
#include "scan/engine/ScanWorker.h"

class CPmtArrayIntensityWorker : public CScanWorker {
 public:
  // Polls of the busy grating servo, 100 ms apart.
  static constexpr int kServoPolls = 100;
  static constexpr DWORD kServoPollMs = 100;

  ~CPmtArrayIntensityWorker() override;

  // Metres; used by the next Start.
  void SetCenterWavelength(double metres) { m_centerWavelength = metres; }
  double GetCenterWavelength() const { return m_centerWavelength; }
  // The run target is the image job the engine made for it.
  BOOL Start(const CEngineRun& run) override;
  // 0.0 for a channel without result.
  double GetIntensity(int channel) const;
  CHistogramScanDestination* GetHistogram() { return m_histogram.get(); }

 protected:
  DWORD Run() override;

 private:
  BOOL Prepare(const CEngineRun& run);
  BOOL SetUpRun(const CEngineRun& run, int track, int detector);
  BOOL TurnAndGrab();
  BOOL Evaluate();

  std::unique_ptr<CHistogramScanDestination> m_histogram;
  CDynArray<double> m_results;
  double m_centerWavelength = 0.0;  // metres
};
