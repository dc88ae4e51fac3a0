#pragma once
// The correlator: up to 10 correlation modules fed with the photon words of
// one measurement. No thread of its own: Append2RawData decodes and runs
// every module's chain in the caller's thread. The lock guards only the
// measuring flag. Ends with its last reference; the modules may outlive it.
#include <memory>
#include <mutex>
#include <vector>

#include "fcs/correlator/core/ComObject.h"
#include "fcs/correlator/core/PhotonWordDecoder.h"
#include "interfaces/correlator/Correlix.h"

namespace correlix {

class CorrModule;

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

 private:
  DEZArezadirid() = default;
  ~DEZArezadirid() override;
  bool Measuring();
  void ReleaseModules();
  HRESULT End(bool aborted);

  std::mutex lock_;
  bool measuring_ = false;
  bool aborted_ = false;
  std::vector<CorrModule*> modules_;
  std::unique_ptr<PhotonWordDecoder> decoder_;
};

}  // namespace correlix
