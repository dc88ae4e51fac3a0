#pragma once
// The correlator: up to 10 correlation modules fed with the photon words of
// one measurement. Append2RawData decodes the words and runs the modules'
// chains in the caller's thread or, with several modules, on worker threads
// beside it as well; it returns when every chain has had the block. The lock guards only the
// measuring flag. Ends with its last reference; the modules may outlive it.
#include <memory>
#include <mutex>
#include <vector>

#include "fcs/correlator/core/ComObject.h"
#include "fcs/correlator/core/ModuleWorkers.h"
#include "fcs/correlator/core/PhotonWordDecoder.h"
#include "interfaces/correlator/Correlix.h"

namespace correlix {

class CorrModule;

// Stage slots first .. end - 1 of one module's chain on its prepared block.
struct ChainJob {
  CorrModule* module;
  int first, end;
};

class DEZArezadirid : public ComObject<IDEZArezadirid> {
 public:
  static constexpr int kMaxModules = 10;
  static DEZArezadirid* Create();

  STDMETHODIMP SetNumberOfCorrelationModules(INT nNumberOfModules) override;
  STDMETHODIMP MeasurementStart() override;
  STDMETHODIMP Append2RawData(BYTE* pBuffer, INT nNumberOfBytes) override;
  STDMETHODIMP MeasurementOver() override;
  STDMETHODIMP MeasurementUserAbort() override;
  STDMETHODIMP GetCorrelationModule(INT iIndex, ICorrModule** ppCorrModule) override;
  STDMETHODIMP GetICorrFit(ICorrFit** ppIFit) override;

  // True when the last measurement ended by the user's abort.
  bool MeasurementAborted() const { return aborted_; }
  // Threads the modules' chains may use, the caller's included: 1 keeps every
  // chain in the caller's thread, 0 (the default) takes two per module up to
  // the processor count. Takes effect at the next MeasurementStart.
  void SetChainThreads(int threads) { chainThreads_ = threads; }

 private:
  DEZArezadirid() = default;
  ~DEZArezadirid() override;
  bool Measuring();
  void ReleaseModules();
  HRESULT End(bool aborted);
  void SpreadChains();
  void RunSpread(const uint32_t* const* intervals, const uint32_t* counts);

  std::mutex lock_;
  bool measuring_ = false;
  bool aborted_ = false;
  std::vector<CorrModule*> modules_;
  std::unique_ptr<PhotonWordDecoder> decoder_;
  int chainThreads_ = 0;
  std::unique_ptr<ModuleWorkers> workers_;
  // The modules as the threads take them: cross correlations, the heavier
  // chains, first.
  std::vector<CorrModule*> byLoad_;
  // One block's jobs and the modules that have one.
  ChainJob jobs_[3 * kMaxModules] = {};
  CorrModule* prepared_[kMaxModules] = {};
};

}  // namespace correlix
