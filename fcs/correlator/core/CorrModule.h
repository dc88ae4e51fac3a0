#pragma once
// A correlation module: correlates input A with itself or with input B and
// builds count-rate traces and histograms of both inputs, through its chain.
// Created by the correlator (or on its own, then never fed); configured from
// one thread while no measurement runs; the read-outs may come from another
// thread while blocks are processed. Ends with its last reference.
#include "fcs/correlator/core/ComObject.h"
#include "fcs/correlator/core/Distributor.h"
#include "interfaces/correlator/Correlix.h"

namespace correlix {

class CorrFit;

class CorrModule : public ComObject<ICorrModule> {
 public:
  // Null when the chain cannot be built.
  static CorrModule* Create();

  STDMETHODIMP Init(LONG bCrossCorrelation, ULONG ulChannelA, ULONG ulChannelB, FLOAT fThresholdToMultipleTauInSec,
                    INT iNumberOfMultipleTauSteps, FLOAT fCountRateIntegrationTime) override;
  STDMETHODIMP SetHardwareConfiguration(FLOAT fOscillatorFrequency, LONG iDspVersion, USHORT usNumberOfTimerBits,
                                        USHORT usNumberOfChannelBits) override;
  STDMETHODIMP SetBaseLineCorrection(LONG boSet) override;
  STDMETHODIMP SetAutoCut(BOOL boSet) override;
  STDMETHODIMP SetAutoCutCutThreshold(ULONG ulFactorLeftHigh, ULONG ulFactorRightHigh, ULONG ulFactorLeftLow,
                                      ULONG ulFactorRightLow) override;
  STDMETHODIMP SetUserCut(LONG boSet) override;
  STDMETHODIMP SetCountRateChannelCut(LONG boSet) override;
  STDMETHODIMP SetCountRateBufferSizeA(ULONG ulBufferSize) override;
  STDMETHODIMP SetCountRateBufferSizeB(ULONG ulBufferSize) override;
  STDMETHODIMP GetCountRateBufferA(DOUBLE* pdTime, DOUBLE* pdCountRate, ULONG* pulBufferSize) override;
  STDMETHODIMP GetCountRateBufferB(DOUBLE* pdTime, DOUBLE* pdCountRate, ULONG* pulBufferSize) override;
  STDMETHODIMP SetHistogramBufferSizeA(ULONG ulBufferSize) override;
  STDMETHODIMP SetHistogramBufferSizeB(ULONG ulBufferSize) override;
  STDMETHODIMP GetHistogramBufferA(DOUBLE* pdTimeDifferences, DOUBLE* pdFrequency, ULONG* pulBufferSize) override;
  STDMETHODIMP GetHistogramBufferB(DOUBLE* pdTimeDifferences, DOUBLE* pdFrequency, ULONG* pulBufferSize) override;
  STDMETHODIMP SetDensityHistogramIntegrationTime(FLOAT fTime) override;
  STDMETHODIMP SetDensityHistogramSizeA(ULONG ulSize) override;
  STDMETHODIMP SetDensityHistogramSizeB(ULONG ulSize) override;
  STDMETHODIMP GetDensityHistogramBufferA(DOUBLE* NumberOfImpulses, DOUBLE* pdNumber, ULONG* pulBufferSize) override;
  STDMETHODIMP GetDensityHistogramBufferB(DOUBLE* NumberOfImpulses, DOUBLE* pdNumber, ULONG* pulBufferSize) override;
  STDMETHODIMP GetCorrelBufferSize(ULONG* pulBufferSize) override;
  STDMETHODIMP GetCorrelationCurveBuffer(DOUBLE* pdTimeDifferences, DOUBLE* pdCurve, ULONG* pulBufferSize) override;
  STDMETHODIMP GetNumberOfNewCutData(ULONG* pulNumberOfCuts) override;
  STDMETHODIMP GetNewCutData(DOUBLE* pCutDataInSec) override;
  STDMETHODIMP SetUserCutData(DOUBLE* pCutDataInSec, ULONG ulNumberOfCuts) override;
  STDMETHODIMP GetCutInformation(ULONG* pulNumberOfCuttedData, FLOAT* pfPercentValidData) override;
  STDMETHODIMP GetICorrFit(ICorrFit** ppIFit) override;

  // Used by the correlator.
  HRESULT RouteBlock(const uint32_t* channel1, uint32_t count1, const uint32_t* channel2, uint32_t count2);
  // RouteBlock in parts, for the chain threads: PrepareBlock routes and
  // gathers (false: nothing to run), RunStages runs stage slots first ..
  // end - 1 (exceptions give 1064), FinishBlock ends the block. Between them
  // RunStages(0, 1) and RunStages(1, 4) may run on two threads at once when
  // Splittable(); otherwise RunStages(0, 4) runs alone.
  bool PrepareBlock(const uint32_t* channel1, uint32_t count1, const uint32_t* channel2, uint32_t count2);
  bool Splittable() { return chain_.Splittable(); }
  // After Splittable: RunStages(0, 1) may be run twice at once, sharing the engine's work.
  bool ShareEngine() { return chain_.ShareEngine(); }
  HRESULT RunStages(int first, int end);
  void FinishBlock() { chain_.Finish(); }
  bool IsReady();
  void StartMeasurement();
  // Ends the measurement; held-back data are processed unless it was aborted.
  void EndMeasurement(bool aborted);
  bool Aborted() const { return aborted_; }
  ULONG ChannelA() const { return channelA_; }
  bool Cross() const { return cross_; }
  ULONG ChannelB() const { return channelB_; }
  Distributor& Chain() { return chain_; }

 private:
  CorrModule() = default;
  ~CorrModule() override;
  HRESULT CheckConfigurable() const;
  HRESULT CountRateBuffer(int input, DOUBLE* t, DOUBLE* v, ULONG* size);
  HRESULT HistogramBuffer(int input, DOUBLE* p, DOUBLE* v, ULONG* size);
  HRESULT DensityBuffer(int input, DOUBLE* p, DOUBLE* v, ULONG* size);
  HRESULT SetCountRateSize(int input, ULONG size);
  HRESULT ApplyDefaults();

  Distributor chain_;
  IntervalBlock Route(const uint32_t* c1, uint32_t n1, const uint32_t* c2, uint32_t n2) const;
  bool initialised_ = false;
  bool measuring_ = false;
  bool aborted_ = false;
  bool cross_ = false;
  ULONG channelA_ = 0, channelB_ = 0;
  ULONG reportedCuts_ = 0;  // what the last GetNumberOfNewCutData told the caller to allocate
  CorrFit* fit_ = nullptr;
};

}  // namespace correlix
